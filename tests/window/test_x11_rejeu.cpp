// A whole game on the real X11 server with real keys (serve, moves, a pause,
// a capsule, lives lost, the game over), its replay saved by the game; then
// the real program checks it (--verify) to the same score, level and lives,
// and the replay watched in the window (--replay) shows the same panel at
// the same passes. A hand-edited replay fails the check; a replay made on
// another level file is refused.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <QTimer>

#include "engine/sprdata.h"
#include "engine/sprjournal.h"
#include "fermeapropos.h"
#include "layer/gow.h"
#include "layer/prive/wowargs.h"
#include "layer/prive/wowslots.h"
#include "layer/wow.h"
#include "mainwin/tuiwin.h"
#include "support/attente.h"
#include "support/monde.h"
#include "support/points.h"
#include "x11.h"

namespace {

namespace fs = std::filesystem;

// Bombs and points over the serve: capsules come soon, and a caught bomb
// costs a life.
const std::vector<std::string> kNiveau = {
    "\n\n\n\n\n\n\n\n\n\n\n\nBBBBBBBBBBBBBBBBBBB\nPPPPPPPPPPPPPPPPPPP\n",
};

void Xdotool(const std::string &args) {
  std::string c = "xdotool " + args;
  ASSERT_EQ(std::system(c.c_str()), 0) << c;
}

// The panel as the window shows it.
struct Releve {
  int32_t de, a;  // the passes it was read between
  ValeursPanneau v;
};

ValeursPanneau Panneau() {
  return LitValeursPanneau(ImageSurface(SprMotSeg.iddessin), ImageSprite(SprMotSeg.idsprite, 107, 6, 6));
}

std::string Texte(const ValeursPanneau &v) {
  return "score " + v.score + " lives " + v.vies + " level " + v.niveau;
}

std::string Lit(const std::string &chemin) {
  std::ifstream in(chemin, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The game's main window, started in-process as main does.
QMainWindow *Demarre() {
  SprDonneesInit();
  SprJournalRaz();
  GowSystemeInit();
  WowSystemeInit();
  WowAppliInit();
  return qobject_cast<QMainWindow *>(WOWFENETREEVNT[DHHFEN].hwnd);
}

// The real program offscreen from dossier, with the test's folders under
// racine, run to its end: its exit status and what it printed.
int Programme(const std::string &exe, const std::string &racine, const std::string &dossier,
              const QStringList &args, std::string *sortie) {
  QProcess p;
  Lancement l;
  l.exe = exe;
  l.racine = racine;
  l.dossier = dossier;
  l.args = args;
  if (!Lance(p, l) || !AttendFin(p, 60000)) return -1;
  *sortie = (p.readAllStandardOutput() + p.readAllStandardError()).toStdString();
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// What the stages hand on: the test's folders, the panel read at still
// moments of the game, and the game's end as the window showed it.
struct Partie {
  std::string d, exe;           // the test's folder, the program copied into it
  std::string dossier;          // where the game saves its replays
  std::vector<Releve> releves;  // still moments of the game
  std::string rejeu;            // the replay the game saved
  ValeursPanneau fin;           // the panel at the game over
  int32_t score = 0, niveau = 0;
};

// The game's folders, its level file, and the program in a folder of its
// own, so it plays this level file (and not the one a build puts beside
// it), under its own name.
void Prepare(Partie &g) {
  g.d = DossierTemporaire() + "/rejeu";
  fs::create_directories(g.d + "/config");
  fs::create_directories(g.d + "/bin");
  setenv("XDG_CONFIG_HOME", (g.d + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (g.d + "/data").c_str(), 1);
  fs::current_path(g.d);
  EcritFichierNiveaux("VEZODAZO.DEC", kNiveau);
  g.exe = g.d + "/bin/tuilerondo";
  fs::copy_file(TUILERONDO_EXE, g.exe, fs::copy_options::overwrite_existing);
  g.dossier = g.d + "/data/tuilerondo/replays";
}

// The keys held down, one at a time.
struct Tenue {
  std::string cle;
  void Tiens(const std::string &c) {
    if (c == cle) return;
    if (!cle.empty()) Xdotool("keyup " + cle);
    if (!c.empty()) Xdotool("keydown " + c);
    cle = c;
  }
};

// A still moment of the game: the panel read between two passes, 150 passes apart.
void Note(std::vector<Releve> &releves) {
  Releve r;
  r.de = SprJournalPasseCourante();
  r.v = Panneau();
  int32_t phase = SprMotSeg.phase;
  AttendQt([&] { return SprJournalPasseCourante() >= r.de + 150; }, 10000);
  r.a = SprJournalPasseCourante();
  if (phase == SprMotSeg.phase) releves.push_back(r);
}

// The whole game, played with real keys in the window: each serve after a
// still moment noted, a pause with P, the paddle under each falling capsule,
// the ball left to itself, until the game over.
void JoueLaPartie(QMainWindow *fen, Partie &g) {
  ASSERT_TRUE(AttendQt([] { return SprMotSeg.phase == PHASE_EN_PAUSE; }, 10000));
  Xdotool("windowfocus --sync " + std::to_string(fen->winId()));
  PendantQt(100);
  bool pause_faite = false, capsule_vue = false;
  int serves = 0;
  Tenue t;
  QElapsedTimer partie;
  partie.start();
  while (SprMotSeg.phase != PHASE_FIN_DE_PARTIE && partie.elapsed() < 150000) {
    int32_t phase = SprMotSeg.phase;
    if (phase == PHASE_EN_PAUSE) {
      t.Tiens("");
      Note(g.releves);
      t.Tiens("Right");  // the serve, or the end of the pause
      AttendQt([] { return SprMotSeg.phase != PHASE_EN_PAUSE; }, 5000);
      serves++;
      continue;
    }
    if (phase != PHASE_JEU) {
      t.Tiens("");
      PendantQt(5);
      continue;
    }
    if (!pause_faite && partie.elapsed() > 1500) {
      t.Tiens("");
      Xdotool("key p");
      ASSERT_TRUE(AttendQt([] { return SprMotSeg.phase != PHASE_JEU; }, 5000));
      pause_faite = SprMotSeg.phase == PHASE_EN_PAUSE;
      continue;
    }
    // Under a falling capsule; the ball is left to itself.
    const int32_t bonus_etat = LuPendantLeJeu(SpriteTab[SPR_BONUS].etat);
    if (bonus_etat & 1) {
      capsule_vue = true;
      int32_t cible = LuPendantLeJeu(SpriteTab[SPR_BONUS].posx) + 10;
      int32_t milieu = LuPendantLeJeu(SpriteTab[SPR_RAQUETTE].posx) + 16;
      t.Tiens(cible < milieu - 6 ? "Left" : cible > milieu + 6 ? "Right" : "");
    } else {
      t.Tiens(partie.elapsed() % 2000 < 1000 ? "Left" : "");
    }
    PendantQt(5);
  }
  t.Tiens("");
  ASSERT_EQ(SprMotSeg.phase, PHASE_FIN_DE_PARTIE) << "the game did not end";
  EXPECT_TRUE(pause_faite);
  EXPECT_TRUE(capsule_vue);
  EXPECT_GE(serves, 3);
  EXPECT_EQ(SprMotSeg.nbvie, 0);
}

// The game over: the replay saved, named after the score the panel shows.
void PrendLeRejeu(QMainWindow *fen, Partie &g) {
  ASSERT_TRUE(AttendQt([&] { return fs::exists(g.dossier) && !fs::is_empty(g.dossier); }, 10000));
  PendantQt(200);
  g.fin = Panneau();
  g.score = SprMotSeg.score;
  g.niveau = SprMotSeg.itableau + 1;
  delete fen;  // its destroy handler stops the engine and frees the surfaces
  Wow_FenetresFin();
  ASSERT_EQ(std::stoi(g.fin.score), g.score);
  std::vector<fs::path> sauves;
  for (const auto &e : fs::directory_iterator(g.dossier)) sauves.push_back(e.path());
  ASSERT_EQ(sauves.size(), 1u);
  g.rejeu = sauves[0].string();
  EXPECT_NE(g.rejeu.find("-score-" + std::to_string(g.score) + ".replay"), std::string::npos) << g.rejeu;
}

// Checked by the real program, headless: the replay as saved matches its
// result; a serve moved by one pass does not; another level file is refused.
void VerifieSansFenetre(const Partie &g) {
  const std::string &d = g.d;
  std::string sortie;
  EXPECT_EQ(Programme(g.exe, d, d, {"--verify", QString::fromStdString(g.rejeu)}, &sortie), 0) << sortie;
  char attendu[96];
  std::snprintf(attendu, sizeof attendu, "score %d level %d lives 0 ", g.score, g.niveau);
  EXPECT_EQ(sortie.rfind(attendu, 0), 0u) << sortie;
  EXPECT_NE(sortie.find("matches the recorded result"), std::string::npos) << sortie;

  // A serve moved by one pass: the check fails.
  std::string texte = Lit(g.rejeu);
  size_t i = texte.find(" phase 9\n");
  ASSERT_NE(i, std::string::npos);
  size_t debut = texte.rfind('\n', i) + 1;
  int passe = std::stoi(texte.substr(debut, i - debut));
  texte.replace(debut, i - debut, std::to_string(passe + 1));
  std::ofstream(d + "/edite.replay") << texte;
  EXPECT_EQ(Programme(g.exe, d, d, {"--verify", "edite.replay"}, &sortie), 1) << sortie;
  EXPECT_NE(sortie.find("does not match the recorded result"), std::string::npos) << sortie;

  // Another level file: refused.
  fs::create_directories(d + "/autre");
  EcritFichierNiveaux(d + "/autre/VEZODAZO.DEC", {"1111111111111111111\n"});
  EXPECT_EQ(Programme(g.exe, d, d + "/autre", {"--verify", QString::fromStdString(g.rejeu)}, &sortie), 2)
      << sortie;
  EXPECT_NE(sortie.find("recorded against another level file"), std::string::npos) << sortie;
}

// Watching a replay that cannot be shown here: refused on standard error
// (and in an alert), and the program ends with a failure. Its settings go
// under a folder of their own.
void Refuse(const Partie &g, const std::string &dossier, const std::string &fichier, const std::string &dit) {
  QProcess p;
  Lancement l;
  l.exe = g.exe;
  l.racine = g.d + "/autre";
  l.dossier = dossier;
  l.args = {"--replay", QString::fromStdString(fichier)};
  ASSERT_TRUE(Lance(p, l));
  std::string err;
  AttendQt(
      [&] {
        p.waitForReadyRead(20);
        err += p.readAllStandardError().toStdString();
        return err.find("replay refused") != std::string::npos || p.state() == QProcess::NotRunning;
      },
      30000);
  EXPECT_NE(err.find("replay refused: " + dit), std::string::npos) << err;
  if (p.state() != QProcess::NotRunning) p.terminate();  // the alert is up
  ASSERT_TRUE(p.waitForFinished(10000));
  EXPECT_NE(p.exitCode(), 0);
}

// One still moment of the game, seen again: the viewing reaches it, the
// viewer's pause holds the engine still between two passes, the panel shows
// what it showed then, no pass runs while paused, an arrow is ignored (only
// P and Escape act on a replay), and P lets the viewing go on.
void RevoitLeMoment(const Releve &r) {
  ASSERT_TRUE(AttendQt(
      [&] {
        int32_t q = SprJournalPasseCourante();
        return q >= r.de && q < r.a - 100;
      },
      120000))
      << "the replay did not reach pass " << r.de << " (at " << SprJournalPasseCourante() << ")";
  Xdotool("key p");
  ASSERT_TRUE(AttendQt([] { return SprJournalVisionnageArrete(); }, 5000));
  int32_t q = -1;
  ASSERT_TRUE(AttendQt(
      [&] {
        int32_t avant = SprJournalPasseCourante();
        PendantQt(60);
        return (q = SprJournalPasseCourante()) == avant;
      },
      10000));
  ValeursPanneau v = Panneau();
  EXPECT_GE(q, r.de);
  EXPECT_LE(q, r.a);
  EXPECT_EQ(Texte(v), Texte(r.v)) << "at pass " << q;
  PendantQt(100);
  EXPECT_EQ(SprJournalPasseCourante(), q) << "a pass ran while the viewing was paused";
  Xdotool("key Left");
  Xdotool("key p");
  ASSERT_TRUE(AttendQt([&] { return SprJournalPasseCourante() > q; }, 5000));
}

// Watched in the window, at the recorded pace: at each still moment of the
// game the viewer's pause holds the engine between two passes and the panel
// shows what it showed then; the end shows the game's end. The game played
// above stored its score at its game over: the viewing starts from an empty
// table, so a score the replay entered would show. Escape ends the viewing;
// nothing is stored, no replay is saved.
void RegardeDansLaFenetre(const Partie &g) {
  const std::string &d = g.d;
  fs::remove(d + "/config/Quintavell/TUILROND.ini");
  fs::current_path(d);
  Wow_Args.rejoue = g.rejeu;
  QMainWindow *fen = Demarre();
  ASSERT_NE(fen, nullptr);
  EXPECT_TRUE(AttendQt([&] { return fen->windowTitle().contains("replay"); }, 10000))
      << fen->windowTitle().toStdString();
  // The settings file as the start left it: watching must not write it again.
  const std::string ini = d + "/config/Quintavell/TUILROND.ini";
  struct stat avant {};
  stat(ini.c_str(), &avant);
  Xdotool("windowfocus --sync " + std::to_string(fen->winId()));
  for (const Releve &r : g.releves) ASSERT_NO_FATAL_FAILURE(RevoitLeMoment(r));
  ASSERT_TRUE(AttendQt([] { return SprJournalRejeuTermine(); }, 120000));
  PendantQt(200);
  EXPECT_EQ(Texte(Panneau()), Texte(g.fin));
  EXPECT_EQ(SprJournalHorsPiste(), -1);
  EXPECT_EQ(SprMotSeg.bstscr[0], 0) << "a replay entered a best score";
  Xdotool("key Escape");
  PendantQt(200);
  WowAppliTermine();
  struct stat apres {};
  stat(ini.c_str(), &apres);
  EXPECT_EQ(apres.st_ino, avant.st_ino) << "the settings were written";
  EXPECT_EQ(apres.st_mtim.tv_nsec, avant.st_mtim.tv_nsec) << "the settings were written";
  size_t n = 0;
  for (const auto &e : fs::directory_iterator(g.dossier)) n += e.is_regular_file();
  EXPECT_EQ(n, 1u);
  Wow_Args.rejoue.clear();
  delete fen;
  Wow_FenetresFin();
}

TEST(RejeuX11, AGamePlayedWithRealKeysChecksAndReplaysToTheSamePanel) {
  if (!X11Present) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  Partie g;
  Prepare(g);
  FermeApropos ferme;  // the About dialog of the start

  QMainWindow *fen = Demarre();
  ASSERT_NE(fen, nullptr);
  ASSERT_NO_FATAL_FAILURE(JoueLaPartie(fen, g));
  ASSERT_NO_FATAL_FAILURE(PrendLeRejeu(fen, g));
  ASSERT_NO_FATAL_FAILURE(VerifieSansFenetre(g));
  ASSERT_NO_FATAL_FAILURE(
      Refuse(g, g.d + "/autre", g.rejeu, "this replay was recorded against another level file"));
  // The edited one is checked before it is shown, and never shown going wrong.
  ASSERT_NO_FATAL_FAILURE(Refuse(g, g.d, "edite.replay", "does not match the recorded result"));
  ASSERT_NO_FATAL_FAILURE(RegardeDansLaFenetre(g));
  ferme.Arrete();
}

}  // namespace
