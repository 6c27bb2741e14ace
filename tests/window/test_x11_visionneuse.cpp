// The real program watching a replay on the X server, as a player starts
// it: the window's title follows the game, 8 watches it eight times as fast,
// and the panel it shows at the end is the recorded result.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>

#include "engine/sprdata.h"
#include "engine/sprjournal.h"
#include "layer/gow.h"
#include "support/attente.h"
#include "support/monde.h"
#include "support/points.h"
#include "x11.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> NIVEAUX = {
    "\n\n\n\n1111111111111111111\n2222222222222222222\n",
};

std::string Ligne(const std::string &commande) {
  std::string s = Sortie(commande);
  while (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

// The client area of X window id (the bottom 580 x 384 of the window, below
// its menu bar) as the game's surfaces hold pixels, 0x00BBGGRR.
Image Client(const std::string &id) {
  Image image;
  QScreen *ecran = QGuiApplication::primaryScreen();
  if (!ecran) return image;
  QImage q = ecran->grabWindow(std::stoul(id)).toImage().convertToFormat(QImage::Format_RGB32);
  if (q.width() < 580 || q.height() < 384) return image;
  image.tx = 580;
  image.ty = 384;
  image.px.resize(580 * 384);
  for (int l = 0; l < 384; l++)
    for (int x = 0; x < 580; x++) {
      QRgb c = q.pixel(x, q.height() - 384 + l);
      image.px[static_cast<size_t>(l) * 580 + x] =
          static_cast<uint32_t>(qRed(c) | qGreen(c) << 8 | qBlue(c) << 16);
    }
  return image;
}

TEST(VisionneuseX11, TheRealProgramWatchesAReplayToItsRecordedEndAtEightTimes) {
  if (!X11Present) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  const std::string texte = PartieEnregistree(NIVEAUX);
  ASSERT_FALSE(texte.empty()) << "the recorded game did not end";
  // The result the record states, and the dot picture the panel is read with.
  MondeDebut(NIVEAUX);
  const Image point = ImageSprite(SprMotSeg.idsprite, 107, 6, 6);
  MondeFin();
  const size_t r = texte.find("\nresult score ");
  ASSERT_NE(r, std::string::npos) << texte;
  int score = -1, niveau = -1, vies = -1;
  ASSERT_EQ(std::sscanf(texte.c_str() + r, "\nresult score %d level %d lives %d", &score, &niveau, &vies), 3);

  // The program in a folder of its own, so it plays this level file.
  std::string d = DossierTemporaire() + "/visionneuse-x11";
  fs::create_directories(d + "/bin");
  const std::string exe = d + "/bin/tuilerondo";
  fs::copy_file(TUILERONDO_EXE, exe, fs::copy_options::overwrite_existing);
  EcritFichierNiveaux(d + "/VEZODAZO.DEC", NIVEAUX);
  std::ofstream(d + "/partie.replay") << texte;

  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert("XDG_CONFIG_HOME", QString::fromStdString(d + "/config"));
  env.insert("XDG_DATA_HOME", QString::fromStdString(d + "/data"));
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(QString::fromStdString(d));
  p.start(QString::fromStdString(exe), {"--zoom", "1", "--replay", "partie.replay"});
  ASSERT_TRUE(p.waitForStarted(30000));
  const std::string id =
      Ligne("timeout 60 xdotool search --sync --onlyvisible --name 'replay of partie.replay' | head -n1");
  ASSERT_FALSE(id.empty()) << "the viewer's window never showed";
  auto Titre = [&id] { return Ligne("xdotool getwindowname " + id); };
  EXPECT_NE(Titre().find(" - 1x"), std::string::npos) << Titre();
  ASSERT_EQ(std::system(("xdotool windowfocus --sync " + id + " key 8").c_str()), 0);
  EXPECT_TRUE(AttendQt([&] { return Titre().find(" - 8x") != std::string::npos; }, 30000)) << Titre();

  // The game over the record states, on the panel the window shows.
  char attendu[64];
  std::snprintf(attendu, sizeof attendu, "score %05d lives %03d level %03d", score, vies, niveau);
  std::string vu;
  AttendQt(
      [&] {
        ValeursPanneau v = LitValeursPanneau(Client(id), point);
        vu = "score " + v.score + " lives " + v.vies + " level " + v.niveau;
        return vu == attendu;
      },
      180000);
  EXPECT_EQ(vu, attendu) << Titre();
  // The title catches up at its next refresh.
  EXPECT_TRUE(AttendQt([&] { return Titre().find("(100%) - 8x") != std::string::npos; }, 30000)) << Titre();

  p.terminate();  // the close request, as the close box
  EXPECT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 0);
}

}  // namespace
