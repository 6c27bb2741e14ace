// The real program under Wayland: weston's X11 back end runs inside the
// private Xvfb (so that xdotool types into it and the screen can be read
// back), and the game runs on weston through Qt's Wayland plugin. It draws
// its first level as under X11, takes an arrow and P, goes to full screen
// and back with its picture intact, and ends with status 0 on the close
// request. Skipped, with the reason, where weston or Qt's Wayland plugin
// cannot start.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include <QFile>
#include <QImage>
#include <QLibraryInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>

#include "support/monde.h"
#include "x11.h"

namespace {

namespace fs = std::filesystem;

// weston's output, in the 800 x 600 Xvfb. Its cursor is kept on its panel
// at the top, which no window covers, so that it is never drawn over the
// game's picture (in full screen it lies over the menu bar).
const int WESTON_L = 760, WESTON_H = 560;
const int CHAMP_L = 380, SURFACE_L = 580, SURFACE_H = 384;
// The still part of the first level's picture: the bricks and the panel,
// not the paddle and the ball waiting at the bottom of the field.
const QRect IMMOBILE(0, 0, SURFACE_L, 300);

// Waits for a state, up to a generous time, with a short pause between
// looks; true once it holds.
bool Attend(const std::function<bool()> &etat, int ms = 60000) {
  auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!etat()) {
    if (std::chrono::steady_clock::now() > limite) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

// What the X server shows, or of window id.
QImage Capture(const std::string &id = "root") {
  std::string f = DossierTemporaire() + "/capture.png";
  std::system(("import -window " + id + " png:" + f + " 2>/dev/null").c_str());
  return QImage(QString::fromStdString(f)).convertToFormat(QImage::Format_RGB32);
}

// Where zone of motif lies, pixel for pixel, in image; false if nowhere.
bool Trouve(const QImage &image, const QImage &motif, const QRect &zone, QPoint *ou) {
  if (image.isNull() || motif.isNull()) return false;
  for (int y = 0; y + zone.height() <= image.height(); y++)
    for (int x = 0; x + zone.width() <= image.width(); x++) {
      bool pareil = true;
      for (int j = 0; pareil && j < zone.height(); j++) {
        const QRgb *a = reinterpret_cast<const QRgb *>(image.constScanLine(y + j)) + x;
        const QRgb *b = reinterpret_cast<const QRgb *>(motif.constScanLine(zone.top() + j)) + zone.left();
        for (int i = 0; i < zone.width(); i++)
          if ((a[i] ^ b[i]) & 0xffffff) {
            pareil = false;
            break;
          }
      }
      if (pareil) {
        *ou = QPoint(x, y);
        return true;
      }
    }
  return false;
}

bool Xdotool(const std::string &args) { return std::system(("xdotool " + args).c_str()) == 0; }

// A program of the test, ended with it.
struct Processus {
  QProcess p;
  ~Processus() {
    if (p.state() != QProcess::NotRunning) {
      p.kill();
      p.waitForFinished(10000);
    }
  }
};

class Wayland : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!X11Present) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    for (const char *outil : {"weston", "import"})
      if (Sortie(std::string("command -v ") + outil).empty()) GTEST_SKIP() << outil << " is not installed";
    QString greffon = QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms/libqwayland-generic.so";
    if (!QFile::exists(greffon))
      GTEST_SKIP() << "Qt's Wayland plugin is not installed (" << greffon.toStdString() << ")";
    dossier = DossierTemporaire() + "/wayland";
    fs::create_directories(dossier + "/config");
    fs::create_directories(dossier + "/run");
    chmod((dossier + "/run").c_str(), 0700);
    env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(dossier + "/run"));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(dossier + "/config"));
  }

  // The game on the display given, from the test's folder.
  void Jeu(Processus &jeu, bool wayland) {
    QProcessEnvironment e = env;
    if (wayland) {
      e.remove("DISPLAY");
      e.insert("QT_QPA_PLATFORM", "wayland");
      e.insert("WAYLAND_DISPLAY", "tuilerondo-test");
    } else {
      e.insert("QT_QPA_PLATFORM", "xcb");
    }
    jeu.p.setProcessEnvironment(e);
    jeu.p.setWorkingDirectory(QString::fromStdString(dossier));
    jeu.p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    jeu.p.start(TUILERONDO_EXE, {"--mute"});
    ASSERT_TRUE(jeu.p.waitForStarted(30000));
  }

  // The close request (as a session's logout sends it): the game ends by
  // itself with status 0.
  void Ferme(Processus &jeu) {
    kill(static_cast<pid_t>(jeu.p.processId()), SIGTERM);
    ASSERT_TRUE(jeu.p.waitForFinished(60000));
    EXPECT_EQ(jeu.p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(jeu.p.exitCode(), 0);
  }

  std::string dossier;
  QProcessEnvironment env;
};

// The first level's picture under X11 (no window manager): the client area
// of the main window, once the About dialog of the start is closed.
QImage ReferenceX11(Processus &jeu) {
  std::string about = Sortie("timeout 60 xdotool search --sync --onlyvisible --name '^About' | head -n1");
  about.erase(about.find_last_not_of('\n') + 1);
  if (about.empty() || !Xdotool("windowfocus --sync " + about + " key Return")) return {};
  std::string id = Sortie("timeout 60 xdotool search --sync --onlyvisible --name '^Tuilerondo$' | head -n1");
  id.erase(id.find_last_not_of('\n') + 1);
  QImage fen;
  // The window's picture once the dialog is gone from it: its bottom rows
  // hold the surface, unchanged from one look to the next.
  bool stable = Attend([&] {
    if (!Sortie("xdotool search --onlyvisible --name '^About'").empty()) return false;
    QImage a = Capture(id), b = Capture(id);
    fen = a;
    return !a.isNull() && a == b && a.height() >= SURFACE_H;
  });
  if (!stable) return {};
  return fen.copy(0, fen.height() - SURFACE_H, SURFACE_L, SURFACE_H);
}

TEST_F(Wayland, FirstLevelKeysFullScreenAndBackThenTheCloseRequest) {
  QImage reference;
  {
    Processus x11;
    ASSERT_NO_FATAL_FAILURE(Jeu(x11, false));
    reference = ReferenceX11(x11);
    ASSERT_FALSE(reference.isNull()) << "no picture of the game under X11";
    ASSERT_NO_FATAL_FAILURE(Ferme(x11));
  }

  Processus weston;
  weston.p.setProcessEnvironment(env);
  weston.p.setProcessChannelMode(QProcess::MergedChannels);
  weston.p.start("weston", {"--backend=x11-backend.so", "--use-pixman", "--socket=tuilerondo-test",
                            "--idle-time=0", "--width=" + QString::number(WESTON_L),
                            "--height=" + QString::number(WESTON_H), "--no-config"});
  bool pret = weston.p.waitForStarted(30000) && Attend([&] {
                return weston.p.state() == QProcess::Running &&
                       fs::exists(dossier + "/run/tuilerondo-test") &&
                       Sortie("xwininfo -root -tree").find("Weston Compositor") != std::string::npos;
              });
  if (!pret) GTEST_SKIP() << "weston cannot start here:\n" << weston.p.readAll().toStdString();
  std::string compositeur = Sortie("xdotool search --class '^Weston Compositor$' | head -n1");
  compositeur.erase(compositeur.find_last_not_of('\n') + 1);
  ASSERT_FALSE(compositeur.empty());
  ASSERT_TRUE(Xdotool("mousemove 400 8"));
  ASSERT_TRUE(Xdotool("windowfocus " + compositeur));

  Processus jeu;
  ASSERT_NO_FATAL_FAILURE(Jeu(jeu, true));
  // The first level shows as under X11, once Return has closed the About
  // dialog of the start over it (asked again until the dialog has the
  // keyboard; the dialog may also come a moment after the level shows).
  QPoint ou;
  ASSERT_TRUE(Attend([&] {
    if (Trouve(Capture(), reference, IMMOBILE, &ou)) return true;
    Xdotool("key Return");
    return false;
  })) << "the first level under Wayland is not the one drawn under X11";
  const QPoint fenetre = ou;
  const QRect surface(fenetre, QSize(SURFACE_L, SURFACE_H));

  // An arrow serves, and the picture moves; asked again after a Return
  // while a late About dialog still takes the keys.
  bool servi = Attend([&] {
    Xdotool("key Return");
    Xdotool("keydown Right");
    bool bouge = Attend([&] { return Capture().copy(surface) != reference; }, 3000);
    Xdotool("keyup Right");
    return bouge;
  });
  ASSERT_TRUE(servi) << "the arrow did not serve";
  // P: the picture stops still.
  ASSERT_TRUE(Xdotool("key p"));
  QImage arrete;
  ASSERT_TRUE(Attend([&] {
    QImage a = Capture().copy(surface);
    bool fixe = a == arrete;
    arrete = a;
    return fixe;
  })) << "P did not pause the game";

  // Full screen: the paused picture at the centre of the output, at zoom 1
  // (the largest that fits 800 x 600), then back in its window, whole.
  ASSERT_TRUE(Xdotool("key F11"));
  const QRect tout(0, 0, SURFACE_L, SURFACE_H);
  EXPECT_TRUE(Attend([&] {
    return Trouve(Capture(), arrete, tout, &ou) && ou.x() == (WESTON_L - SURFACE_L) / 2;
  })) << "no full-screen picture";
  const QPoint plein = ou;
  ASSERT_TRUE(Xdotool("key F11"));
  EXPECT_TRUE(Attend([&] { return Trouve(Capture(), arrete, tout, &ou) && ou != plein; }))
      << "the window's picture is not whole after full screen";

  ASSERT_NO_FATAL_FAILURE(Ferme(jeu));
}

}  // namespace
