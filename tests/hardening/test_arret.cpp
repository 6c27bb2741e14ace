// The real program, on a private X server, closed at any moment: by Game,
// Quit, by its close box or by a termination signal, at start-up while the
// first level loads, in the serve pause, in play, paused, during the
// life-loss animation, at game over, and with each dialog open. Each time it
// must end at once, with status 0, with no sanitizer finding, and with the
// best scores and the speed stored as they were.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include "support/monde.h"
#include "window/x11.h"

// The window's close box: the close request a window manager sends.
bool EnvoieFermeture(unsigned long fenetre);

namespace {

namespace fs = std::filesystem;

enum Fermeture { QUITTER, CASE_FERMETURE, SIGNAL };

// One step of the player before the program is closed: keys for xdotool, or
// a wait in milliseconds.
struct Pas {
  const char *touches;  // xdotool's key command arguments, or nullptr
  int ms;
};

struct Cas {
  const char *nom;
  std::vector<Pas> pas;
  Fermeture fermeture;
};

// The About dialog of every start goes with Return (its Ok). FEN and ABOUT
// stand for focusing the main window and the About dialog, which then take
// the keys (there is no window manager to give them the focus).
const Pas SERT = {"ABOUT key Return", 300};
const Pas JOUE = {"FEN keydown Left", 600};  // an arrow serves; held, the paddle runs to the wall
// The ball served from a paddle held at the left wall comes down away from
// it about three seconds later; the explosion then lasts over two seconds.
const Pas ATTEND_PERTE = {nullptr, 4200};

const std::vector<Cas> CAS = {
    {"StartUpWhileTheFirstLevelLoads",       {},                                                    SIGNAL},
    {"AboutDialogOfTheStart",                {{nullptr, 400}},                                      SIGNAL},
    {"ServePauseByQuit",                     {SERT},                                                QUITTER},
    {"ServePauseByCloseBox",                 {SERT},                                                CASE_FERMETURE},
    {"ServePauseBySignal",                   {SERT},                                                SIGNAL},
    {"PlayByQuit",                           {SERT, JOUE},                                          QUITTER},
    {"PlayByCloseBox",                       {SERT, JOUE},                                          CASE_FERMETURE},
    {"PlayBySignal",                         {SERT, JOUE},                                          SIGNAL},
    {"PausedByQuit",                         {SERT, JOUE, {"keyup Left key p", 200}},               QUITTER},
    {"PausedBySignal",                       {SERT, JOUE, {"keyup Left key p", 200}},               SIGNAL},
    {"LifeLossAnimationByCloseBox",          {SERT, JOUE, ATTEND_PERTE},                            CASE_FERMETURE},
    {"LifeLossAnimationBySignal",            {SERT, JOUE, ATTEND_PERTE},                            SIGNAL},
    {"LevelLoadOfANewGameBySignal",          {SERT, {"FEN key alt+g n", 20}},                               SIGNAL},
    {"GameOverByQuit",                       {SERT, JOUE, {nullptr, 5000}, {"keyup Left key Left keydown Left", 5600},
                                              {"keyup Left key Left keydown Left", 6500}},          QUITTER},
    {"OptionsDialogBySignal",                {SERT, {"FEN key alt+o", 400}},                                SIGNAL},
    {"BestScoreDialogBySignal",              {SERT, {"FEN key alt+i b", 400}},                              SIGNAL},
    {"AboutDialogFromTheMenuBySignal",       {SERT, {"FEN key alt+i a", 400}},                              SIGNAL},
    {"HowToPlayDialogBySignal",              {SERT, {"FEN key alt+i p", 400}},                              SIGNAL},
};

std::string Sortie(const std::string &commande) {
  std::string texte;
  FILE *p = popen(commande.c_str(), "r");
  if (!p) return texte;
  char tampon[256];
  while (fgets(tampon, sizeof tampon, p)) texte += tampon;
  pclose(p);
  return texte;
}

// Gives the focus to the visible window whose name matches, once it is there
// and can take it, then sends it the keys (xdotool's key commands).
bool Focalise(const std::string &nom, const std::string &touches) {
  for (int essai = 0; essai < 50; essai++) {
    std::string id = Sortie("timeout 5 xdotool search --onlyvisible --name '" + nom + "' 2>/dev/null | head -1");
    while (!id.empty() && id.back() == '\n') id.pop_back();
    if (!id.empty() && std::system(("timeout 5 xdotool windowfocus --sync " + id + " 2>/dev/null").c_str()) == 0)
      return std::system(("timeout 10 xdotool " + touches).c_str()) == 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

class Arret : public ::testing::TestWithParam<Cas> {
 protected:
  void SetUp() override {
    if (!X11Present) GTEST_SKIP() << "no Xvfb";
    racine = DossierTemporaire() + "/" + GetParam().nom;
    fs::create_directories(racine + "/config/Quintavell");
    // Best scores and a speed already stored: they must come back unchanged
    // (a game played here scores far less than the third).
    std::ofstream(racine + "/config/Quintavell/TUILROND.ini")
        << "[General]\nBSTSCR0=54321\nBSTSCR1=43210\nBSTSCR2=32100\nBSTLVL0=7\nBSTLVL1=3\nBSTLVL2=1\nSPEED=2\n";
  }
  std::string Reglages() {
    std::ifstream in(racine + "/config/Quintavell/TUILROND.ini");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string racine;
};

TEST_P(Arret, EndsAtOnceWithStatusZeroAndTheSettingsStored) {
  const Cas &c = GetParam();
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert("XDG_CONFIG_HOME", QString::fromStdString(racine + "/config"));
  env.insert("XDG_DATA_HOME", QString::fromStdString(racine + "/data"));  // recorded games
  p.setProcessEnvironment(env);
  p.start(QString::fromStdString(TUILERONDO_EXE), {});
  ASSERT_TRUE(p.waitForStarted(5000));
  // The main window, once it is shown.
  std::string id = Sortie("timeout 10 xdotool search --sync --onlyvisible --name '^Tuilerondo$' 2>/dev/null | head -1");
  while (!id.empty() && id.back() == '\n') id.pop_back();
  ASSERT_FALSE(id.empty()) << p.readAllStandardError().toStdString();
  unsigned long fenetre = std::stoul(id);
  for (const Pas &pas : c.pas) {
    if (pas.touches) {
      std::string t = pas.touches;
      if (t.rfind("ABOUT", 0) == 0) ASSERT_TRUE(Focalise("^About", t.substr(5)));
      else if (t.rfind("FEN", 0) == 0) ASSERT_TRUE(Focalise("^Tuilerondo$", t.substr(3)));
      else ASSERT_EQ(std::system(("timeout 10 xdotool " + t).c_str()), 0) << t;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(pas.ms));
  }
  ASSERT_EQ(p.state(), QProcess::Running) << "ended before it was closed: " << p.readAllStandardError().toStdString();
  QElapsedTimer t;
  t.start();
  switch (c.fermeture) {
    case QUITTER:
      ASSERT_TRUE(Focalise("^Tuilerondo$", "keyup Left key alt+g q"));
      break;
    case CASE_FERMETURE:
      ASSERT_TRUE(EnvoieFermeture(fenetre));
      break;
    case SIGNAL:
      p.terminate();
      break;
  }
  ASSERT_TRUE(p.waitForFinished(5000)) << "still running 5 s after it was closed";
  qint64 ms = t.elapsed();
  std::string erreurs = p.readAllStandardError().toStdString();
  EXPECT_LT(ms, 1500) << "it took this long to end";
  std::printf("%s: closed, ended %lld ms later\n", c.nom, static_cast<long long>(ms));
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << erreurs;
  EXPECT_EQ(p.exitCode(), 0) << erreurs;
  for (const char *trace : {"Sanitizer", "runtime error"}) EXPECT_EQ(erreurs.find(trace), std::string::npos) << erreurs;
  std::string r = Reglages();
  for (const char *valeur : {"BSTSCR0=54321", "BSTSCR1=43210", "BSTSCR2=32100", "BSTLVL0=7", "BSTLVL1=3", "BSTLVL2=1", "SPEED=2"})
    EXPECT_NE(r.find(valeur), std::string::npos) << valeur << " missing from\n" << r;
}

INSTANTIATE_TEST_SUITE_P(Moments, Arret, ::testing::ValuesIn(CAS),
                         [](const ::testing::TestParamInfo<Cas> &i) { return std::string(i.param.nom); });

}  // namespace
