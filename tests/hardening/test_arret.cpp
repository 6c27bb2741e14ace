// The real program, on a private X server, closed at any moment: by Game,
// Quit, by its close box or by a termination signal, at start-up while the
// first level loads, in the serve pause, in play, paused, during the
// life-loss animation, at game over, and with each dialog open. Each moment
// is waited for as the window shows it. Each time the program must end by
// itself once closed, with status 0, with no sanitizer finding, and with the
// best scores and the speed stored as they were. Each case is a test of its
// own with its own X server, so they run side by side.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <QElapsedTimer>
#include <QProcess>

#include "support/monde.h"
#include "support/points.h"
#include "window/x11.h"

// The window's close box: the close request a window manager sends.
bool EnvoieFermeture(unsigned long fenetre);
// The window's pixels as 0xRRGGBB, rows from the top.
bool CaptureFenetre(unsigned long fenetre, int *tx, int *ty, unsigned *px, int max);

namespace {

namespace fs = std::filesystem;
using Horloge = std::chrono::steady_clock;

enum Fermeture { QUITTER, CASE_FERMETURE, SIGNAL };

// What the player waits to see after a step's keys. Each wait is for a state
// the window shows, a minute at most: a busy machine only makes it longer.
enum Attente {
  RIEN,           // nothing: the program is closed at once
  A_PROPOS,       // the About dialog of the start is shown
  SERVICE,        // the About dialog is gone and the field stands still
  EN_JEU,         // the field moves
  IMMOBILE,       // the field stands still (paused)
  ESSAIE_ENCORE,  // "TRY AGAIN" is written: the life-loss animation runs
  FIN_DE_PARTIE,  // every serve played until "GAME OVER" is written
  DIALOGUE,       // the dialog named titre is shown (How to play is
                  // captioned as About is)
};

// One step of the player before the program is closed: keys for xdotool,
// then the state to wait for.
struct Pas {
  const char *touches;  // xdotool's key command arguments, or nullptr
  Attente attente;
  const char *titre = nullptr;  // DIALOGUE: the dialog's title (a pattern)
};

struct Cas {
  const char *nom;
  std::vector<Pas> pas;
  Fermeture fermeture;
};

// The About dialog of every start goes with Return (its Ok). FEN and ABOUT
// stand for focusing the main window and the About dialog, which then take
// the keys (there is no window manager to give them the focus).
const Pas SERT = {"ABOUT key Return", SERVICE};
const Pas JOUE = {"FEN keydown Left", EN_JEU};  // an arrow serves; held, the paddle runs to the wall
// The ball served from a paddle held at the left wall comes down away from it.
const Pas ATTEND_PERTE = {nullptr, ESSAIE_ENCORE};

const std::vector<Cas> CAS = {
    {"StartUpWhileTheFirstLevelLoads", {}, SIGNAL},
    {"AboutDialogOfTheStart", {{nullptr, A_PROPOS}}, SIGNAL},
    {"ServePauseByQuit", {SERT}, QUITTER},
    {"ServePauseByCloseBox", {SERT}, CASE_FERMETURE},
    {"ServePauseBySignal", {SERT}, SIGNAL},
    {"PlayByQuit", {SERT, JOUE}, QUITTER},
    {"PlayByCloseBox", {SERT, JOUE}, CASE_FERMETURE},
    {"PlayBySignal", {SERT, JOUE}, SIGNAL},
    {"PausedByQuit", {SERT, JOUE, {"keyup Left key p", IMMOBILE}}, QUITTER},
    {"PausedBySignal", {SERT, JOUE, {"keyup Left key p", IMMOBILE}}, SIGNAL},
    {"LifeLossAnimationByCloseBox", {SERT, JOUE, ATTEND_PERTE}, CASE_FERMETURE},
    {"LifeLossAnimationBySignal", {SERT, JOUE, ATTEND_PERTE}, SIGNAL},
    {"LevelLoadOfANewGameBySignal", {SERT, {"FEN key alt+g n", RIEN}}, SIGNAL},
    {"GameOverByQuit", {SERT, JOUE, {nullptr, FIN_DE_PARTIE}}, QUITTER},
    {"OptionsDialogBySignal", {SERT, {"FEN key alt+o", DIALOGUE, "^Options$"}}, SIGNAL},
    {"BestScoreDialogBySignal", {SERT, {"FEN key alt+i b", DIALOGUE, "^Best score$"}}, SIGNAL},
    {"AboutDialogFromTheMenuBySignal", {SERT, {"FEN key alt+i a", DIALOGUE, "^About"}}, SIGNAL},
    {"HowToPlayDialogBySignal", {SERT, {"FEN key alt+i p", DIALOGUE, "^About"}}, SIGNAL},
};

// The first visible window whose name matches, "" when there is none.
std::string Fenetre(const std::string &nom) {
  std::string id =
      Sortie("timeout 20 xdotool search --onlyvisible --name '" + nom + "' 2>/dev/null | head -1");
  while (!id.empty() && id.back() == '\n') id.pop_back();
  return id;
}

// Polls pred until it holds, a minute at most.
template <class P>
bool AttendQue(P pred) {
  auto fin = Horloge::now() + std::chrono::seconds(60);
  while (!pred()) {
    if (Horloge::now() > fin) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// Gives the focus to the visible window whose name matches, once it is there
// and can take it, then sends it the keys (xdotool's key commands).
bool Focalise(const std::string &nom, const std::string &touches) {
  std::string id;
  bool pret = AttendQue([&] {
    id = Fenetre(nom);
    return !id.empty() &&
           std::system(("timeout 20 xdotool windowfocus --sync " + id + " 2>/dev/null").c_str()) == 0;
  });
  return pret && std::system(("timeout 20 xdotool " + touches).c_str()) == 0;
}

// The main window's client area as it shows, with the dot picture its panel
// is drawn with. The panel's bottom-left border cell is that picture; the
// area's place below the menu bar is where the panel's first label reads.
struct Ecran {
  Image champ;  // the 580 x 384 client area, rows from the top
  Image point;  // the lit dot
  bool Lit(const char *texte, int x, int bas) const {
    return LitTexte(champ, point, x, bas, static_cast<int>(std::strlen(texte))) == texte;
  }
};

bool Capture(unsigned long fenetre, Ecran *e) {
  static std::vector<unsigned> px(2000 * 2000);
  int tx = 0, ty = 0;
  if (!CaptureFenetre(fenetre, &tx, &ty, px.data(), static_cast<int>(px.size())) || tx < 580 || ty < 384)
    return false;
  auto Bloc = [&](int x0, int y0, int w, int h) {
    Image i;
    i.tx = w;
    i.ty = h;
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) i.px.push_back(px[(y0 + y) * tx + x0 + x]);
    return i;
  };
  for (int haut = 0; haut + 384 <= ty; haut++) {
    e->point = Bloc(380, haut + 378, 6, 6);
    e->champ = Bloc(0, haut, 580, 384);
    if (e->Lit("SCORE", 410, 384 / 7)) return true;
  }
  return false;
}

// Whether the play field differs between two captures.
bool ChampChange(const Ecran &a, const Ecran &b) {
  for (int y = 0; y < 384; y++)
    for (int x = 0; x < 380; x++)
      if (a.champ.At(x, y) != b.champ.At(x, y)) return true;
  return false;
}

// The field moves: captured again and again until one capture differs
// from the first, a minute at most.
bool AttendMouvement(unsigned long fenetre) {
  Ecran premiere;
  if (!AttendQue([&] { return Capture(fenetre, &premiere); })) return false;
  return AttendQue([&] {
    Ecran e;
    return Capture(fenetre, &e) && ChampChange(premiere, e);
  });
}

// The field stands still: captured again and again until it has stayed the
// same over a second and at least five captures (a ball moves every 10 ms
// of play; a late repaint only makes the wait longer), a minute at most.
bool AttendImmobile(unsigned long fenetre) {
  Ecran reference;
  Horloge::time_point depuis{};
  int pareilles = 0;
  return AttendQue([&] {
    Ecran e;
    if (!Capture(fenetre, &e)) return false;
    if (pareilles == 0 || ChampChange(reference, e)) {
      reference = std::move(e);
      depuis = Horloge::now();
      pareilles = 1;
      return false;
    }
    return ++pareilles >= 5 && Horloge::now() - depuis >= std::chrono::seconds(1);
  });
}

// Where the game writes "TRY AGAIN" and "GAME OVER".
const int MESSAGE_X = 95, MESSAGE_Y = 192;

bool Ecrit(unsigned long fenetre, const char *texte) {
  Ecran e;
  return Capture(fenetre, &e) && e.Lit(texte, MESSAGE_X, MESSAGE_Y);
}

// Serves each ball again once its life-loss animation is over, until the
// game is over.
bool JoueJusquAuBout(unsigned long fenetre) {
  bool perte = false;
  auto fin = Horloge::now() + std::chrono::seconds(180);
  while (Horloge::now() < fin) {
    Ecran e;
    if (!Capture(fenetre, &e)) continue;
    if (e.Lit("GAME OVER", MESSAGE_X, MESSAGE_Y)) return true;
    bool encore = e.Lit("TRY AGAIN", MESSAGE_X, MESSAGE_Y);
    if (perte && !encore && !Focalise("^Tuilerondo$", "keyup Left key Left keydown Left")) return false;
    perte = encore;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

bool Attend(const Pas &pas, unsigned long fenetre) {
  switch (pas.attente) {
    case RIEN: return true;
    case A_PROPOS: return AttendQue([] { return !Fenetre("^About").empty(); });
    case SERVICE: return AttendQue([] { return Fenetre("^About").empty(); }) && AttendImmobile(fenetre);
    case EN_JEU: return AttendMouvement(fenetre);
    case IMMOBILE: return AttendImmobile(fenetre);
    case ESSAIE_ENCORE: return AttendQue([&] { return Ecrit(fenetre, "TRY AGAIN"); });
    case FIN_DE_PARTIE: return JoueJusquAuBout(fenetre);
    case DIALOGUE: return AttendQue([&] { return !Fenetre(pas.titre).empty(); });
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
        << "[General]\nBSTSCR0=54321\nBSTSCR1=43210\nBSTSCR2=32100\nBSTLVL0=7\nBSTLVL1=3\nBSTLVL2=1\nSPEED="
           "2\n";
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
  Lancement l;
  l.exe = TUILERONDO_EXE;
  l.racine = racine;
  l.ecran = std::getenv("DISPLAY");
  ASSERT_TRUE(Lance(p, l));
  // The main window, once it is shown.
  std::string id = AttendFenetre(p, l.ecran, "^Tuilerondo$");
  ASSERT_FALSE(id.empty()) << p.readAllStandardError().toStdString();
  unsigned long fenetre = std::stoul(id);
  for (const Pas &pas : c.pas) {
    if (pas.touches) {
      std::string t = pas.touches;
      if (t.rfind("ABOUT", 0) == 0) ASSERT_TRUE(Focalise("^About", t.substr(5)));
      else if (t.rfind("FEN", 0) == 0) ASSERT_TRUE(Focalise("^Tuilerondo$", t.substr(3)));
      else ASSERT_EQ(std::system(("timeout 20 xdotool " + t).c_str()), 0) << t;
    }
    ASSERT_TRUE(Attend(pas, fenetre)) << "waiting after " << (pas.touches ? pas.touches : "the start") << ": "
                                      << p.readAllStandardError().toStdString();
  }
  ASSERT_EQ(p.state(), QProcess::Running)
      << "ended before it was closed: " << p.readAllStandardError().toStdString();
  QElapsedTimer t;
  t.start();
  switch (c.fermeture) {
    case QUITTER: ASSERT_TRUE(Focalise("^Tuilerondo$", "keyup Left key alt+g q")); break;
    case CASE_FERMETURE: ASSERT_TRUE(EnvoieFermeture(fenetre)); break;
    case SIGNAL: p.terminate(); break;
  }
  // It ends because it was closed: running up to the close, ended after it
  // by itself (a minute allows any load), never killed.
  ASSERT_TRUE(p.waitForFinished(60000)) << "still running a minute after it was closed";
  std::string erreurs = p.readAllStandardError().toStdString();
  std::printf("%s: closed, ended %lld ms later\n", c.nom, static_cast<long long>(t.elapsed()));
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << erreurs;
  EXPECT_EQ(p.exitCode(), 0) << erreurs;
  for (const char *trace : {"Sanitizer", "runtime error"})
    EXPECT_EQ(erreurs.find(trace), std::string::npos) << erreurs;
  std::string r = Reglages();
  for (const char *valeur :
       {"BSTSCR0=54321", "BSTSCR1=43210", "BSTSCR2=32100", "BSTLVL0=7", "BSTLVL1=3", "BSTLVL2=1", "SPEED=2"})
    EXPECT_NE(r.find(valeur), std::string::npos) << valeur << " missing from\n" << r;
}

INSTANTIATE_TEST_SUITE_P(Moments, Arret, ::testing::ValuesIn(CAS),
                         [](const ::testing::TestParamInfo<Cas> &i) { return std::string(i.param.nom); });

}  // namespace
