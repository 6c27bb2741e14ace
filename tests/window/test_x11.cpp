// Real X11 key events on a private Xvfb: a held arrow must reach the game
// as repeated presses and one release at the real release, whatever pairs
// of release and press X11's auto-repeat makes of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <filesystem>

#include "engine/sprdata.h"
#include "engine/sprtache.h"
#include "layer/gow.h"
#include "layer/wow.h"
#include "layer/prive/wowslots.h"
#include "mainwin/tuiwin.h"
#include "support/monde.h"
#include "x11.h"

namespace {

std::vector<int> vus;  // key codes seen: pressed as themselves, released negated

template <int N>
int32_t Note(HFEN) {
  vus.push_back(N);
  return 0;
}

const WOW_EVNTFONCTION TableTouches[] = {
    {WOW_TOUCHE_PRESSEE,   4098,  Note<4098>},   // left
    {WOW_TOUCHE_RELACHEE,  4098,  Note<-4098>},  // left up
    {WOW_TOUCHE_PRESSEE,   80,    Note<80>},     // P
    {WOW_TOUCHE_RELACHEE,  80,    Note<-80>},    // P up
    {WOW_TOUCHE_PRESSEE,   112,   Note<112>},    // F1
    {WOW_TOUCHE_RELACHEE,  112,   Note<-112>},   // F1 up
};

void Pendant(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void Xdotool(const std::string &args) {
  std::string c = "xdotool " + args;
  ASSERT_EQ(std::system(c.c_str()), 0) << c;
}

class ToucheX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!X11Present) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    WowSystemeInit();
    ASSERT_EQ(WowFenetreTableReponse(100, 6, TableTouches, nullptr), 0);
    HFEN h;
    WowFenetreStandardCree(100, "touches", &h, 2);
    fen = qobject_cast<QMainWindow *>(WOWFENETREEVNT[h].hwnd);
    ASSERT_NE(fen, nullptr);
    Pendant(300);
    // No window manager runs: the input focus is given to the window itself.
    Xdotool("windowfocus --sync " + std::to_string(fen->winId()));
    fen->activateWindow();
    Pendant(200);
    vus.clear();
  }
  void TearDown() override {
    Wow_FenetresFin();
    QCoreApplication::processEvents();
  }
  QMainWindow *fen = nullptr;
};

TEST_F(ToucheX11, HeldArrowRepeatsPressesAndReleasesOnceAtTheEnd) {
  Xdotool("keydown Left");
  Pendant(1000);
  Xdotool("keyup Left");
  Pendant(300);
  ASSERT_FALSE(vus.empty());
  int presses = 0, releases = 0;
  for (int v : vus) (v == 4098 ? presses : releases)++;
  // 1000 ms held, repeats after 250 ms every 33 ms: about 23 presses.
  EXPECT_GE(presses, 10);
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(vus.back(), -4098);
}

TEST_F(ToucheX11, TappedKeysGiveTheirCodes) {
  Xdotool("key p");
  Xdotool("key shift+p");
  Xdotool("key F1");
  Pendant(300);
  EXPECT_EQ(vus, (std::vector<int>{80, -80, 80, -80, 112, -112}));
}

// The game itself: holding the left arrow on the real X11 server keeps the
// paddle's step growing until the key is let go.
TEST(JeuX11, HeldLeftArrowKeepsThePaddlesStepGrowing) {
  if (!X11Present) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  std::string d = DossierTemporaire();
  std::filesystem::create_directories(d + "/config");
  setenv("XDG_CONFIG_HOME", (d + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (d + "/data").c_str(), 1);  // recorded games
  std::filesystem::current_path(d);
  EcritFichierNiveaux("VEZODAZO.DEC", {"1111111111111111111\n"});
  SprDonneesInit();
  GowSystemeInit();
  WowSystemeInit();
  // The About dialog of every start is closed with its OK button as it shows.
  QTimer ferme;
  ferme.setInterval(30);
  QObject::connect(&ferme, &QTimer::timeout, [] {
    if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
      if (auto *ok = d->findChild<QAbstractButton *>("32")) ok->click();
  });
  ferme.start();
  WowAppliInit();
  QMainWindow *fen = qobject_cast<QMainWindow *>(WOWFENETREEVNT[DHHFEN].hwnd);
  ASSERT_NE(fen, nullptr);
  QElapsedTimer t;
  t.start();
  while (SprMotSeg.phase != PHASE_EN_PAUSE && t.elapsed() < 3000) Pendant(10);
  ASSERT_EQ(SprMotSeg.phase, PHASE_EN_PAUSE);
  Xdotool("windowfocus --sync " + std::to_string(fen->winId()));
  Pendant(100);
  Xdotool("keydown Left");
  int32_t pas_max = 0;
  bool tenue = true;
  t.restart();
  while (t.elapsed() < 800) {
    Pendant(5);
    pas_max = std::max(pas_max, LuPendantLeJeu(SpriteTab[SPR_RAQUETTE].pasx));
    if (t.elapsed() > 100) tenue = tenue && SprMotSeg.direction == DIR_GAUCHE;
  }
  Xdotool("keyup Left");
  Pendant(200);
  EXPECT_TRUE(tenue);
  EXPECT_GE(pas_max, 12);  // about 80 ticks held: 4, then one more every 5 ticks
  EXPECT_EQ(SprMotSeg.direction, 0);
  delete fen;  // its destroy handler stops the engine and frees the surfaces
  Wow_FenetresFin();
}

// The real program on the X11 server: the About dialog of the start closes
// with Return, and Game, Quit chosen from the keyboard ends the program
// normally with the settings stored.
TEST(JeuX11, GameQuitFromTheMenuEndsTheProgramAndStoresTheSettings) {
  if (!X11Present) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  std::string d = DossierTemporaire() + "/quitte";
  std::filesystem::create_directories(d + "/config");
  EcritFichierNiveaux(d + "/VEZODAZO.DEC", {"1111111111111111111\n"});
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert("XDG_CONFIG_HOME", QString::fromStdString(d + "/config"));
  env.insert("XDG_DATA_HOME", QString::fromStdString(d + "/data"));  // recorded games
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(QString::fromStdString(d));
  p.start(TUILERONDO_EXE, {});
  ASSERT_TRUE(p.waitForStarted(5000));
  auto focus = [](const char *titre) {
    std::string c = std::string("for w in $(xdotool search --sync --name '") + titre +
                    "'); do xdotool windowfocus --sync $w 2>/dev/null && exit 0; done; exit 1";
    return std::system(c.c_str()) == 0;
  };
  ASSERT_TRUE(focus("^About"));
  Xdotool("key Return");
  ASSERT_TRUE(focus("^Tuilerondo$"));
  Xdotool("key alt+g");
  Pendant(300);
  Xdotool("key q");
  ASSERT_TRUE(p.waitForFinished(5000));
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 0);
  EXPECT_TRUE(std::filesystem::exists(d + "/config/Quintavell/TUILROND.ini"));
}

}  // namespace
