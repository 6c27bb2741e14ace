// The real program on private X servers: a finished game's score is kept
// however the program ends afterwards (a hang-up signal, the X server
// gone), two copies sharing one settings file keep each other's scores, and
// a level file removed or replaced during play is read as it stands at the
// next level start. Games are played as a careless player would: an arrow
// pressed now and then, the paddle run to the left wall, so that every ball
// is lost; each step waits for what the settings file or the program shows.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <QProcess>

#include "support/disque.h"
#include "support/lanceur.h"
#include "support/monde.h"
#include "window/x11.h"

namespace {

namespace fs = std::filesystem;

// A level the served ball breaks into at once and that a paddle kept at the
// left wall never saves a ball on: no capsule gives a life back.
const char *const NIVEAU = "1234567X.X.X.X.X6..\n\n\n.....555555555.....\n";
// A level with nothing to break.
const char *const MURS = "XXXXXXXXXXXXXXXXXXX\n";

// Waits, up to ms, for pred; polls it every 100 ms.
bool AttendQue(const std::function<bool()> &pred, int ms) {
  auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    if (pred()) return true;
    if (std::chrono::steady_clock::now() > fin) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

// An X server of its own, for a test that kills it or runs a second copy.
struct Serveur {
  ServeurX x;
  std::string ecran;
  bool Demarre() {
    if (!ServeurXDemarre(x, "800x600x24")) return false;
    ecran = x.ecran;
    return true;
  }
  void Arrete() { ServeurXArrete(x); }
  ~Serveur() { Arrete(); }
};

// One copy of the game, on display ecran, with the settings and the program
// folder of the test.
struct Copie {
  QProcess p;
  std::string ecran;

  // Starts the copy from the program's folder; both copies of a test share
  // its folder and so its settings (racine/config). The level file is looked
  // for in the program's folder and nowhere else.
  bool Lance(const std::string &exe, const std::string &racine, const std::string &sur,
             const std::string &precharge = "") {
    ecran = sur;
    Lancement l;
    l.exe = exe;
    l.racine = racine;
    l.dossier = fs::path(exe).parent_path().string();
    l.ecran = ecran;
    l.precharge = precharge;
    return ::Lance(p, l);
  }
  std::string Xdotool(const std::string &args) const {
    return "DISPLAY=" + ecran + " timeout 10 xdotool " + args;
  }
  // The visible window of this copy whose name matches, "" while there is
  // none (other programs may show windows on the same display).
  std::string Fenetre(const std::string &nom) const { return FenetreDe(p, ecran, nom); }
  // Gives the focus to the window named nom, once it shows, and sends it keys.
  // Tried again until the window is there and takes the focus (a window
  // just mapped may not take it yet).
  bool Touches(const std::string &nom, const std::string &touches) const {
    return AttendQue(
        [&] {
          std::string id = Fenetre(nom);
          if (id.empty()) return false;
          if (std::system((Xdotool("windowfocus --sync " + id) + " 2>/dev/null").c_str()) != 0) return false;
          return std::system(Xdotool(touches).c_str()) == 0;
        },
        60000);
  }
  // Closes the About dialog of the start, once it shows (however long a
  // loaded machine takes to start the copy).
  bool FermeAPropos() {
    return !AttendFenetre(p, ecran, "^About").empty() && Touches("^About", "key Return");
  }
  // Plays until fini holds: an arrow pressed again and again serves each
  // ball and keeps the paddle at the left wall, so every ball is lost.
  // Stops early when the copy has ended (waitForFinished(0) takes in an end
  // that no event loop has told).
  bool JoueJusqua(const std::function<bool()> &fini, int ms = 180000) {
    AttendQue(
        [&] {
          if (fini() || p.waitForFinished(0)) return true;
          Touches("^Tuilerondo$", "keyup Left keydown Left");
          return fini();
        },
        ms);
    return fini();
  }
  bool Signal(int s) {
    return p.state() == QProcess::Running && kill(static_cast<pid_t>(p.processId()), s) == 0;
  }
  std::string Erreurs() { return p.readAllStandardError().toStdString(); }
  // What a failed start shows: whether the copy runs, the windows on its
  // display, and what it wrote.
  std::string Pourquoi() {
    p.waitForFinished(1000);  // takes in its end and its output: no event loop runs here
    std::string etat = p.state() == QProcess::Running ? "running"
                       : p.exitStatus() == QProcess::CrashExit
                           ? "ended by signal " + std::to_string(p.exitCode())
                           : "ended with status " + std::to_string(p.exitCode());
    return etat + "; the display's windows:\n" +
           Sortie("DISPLAY=" + ecran + " timeout 10 xwininfo -root -children 2>&1") + Erreurs();
  }
};

class Meilleurs : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!X11Present) GTEST_SKIP() << "no Xvfb";
    racine = DossierTemporaire() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(racine + "/config/Quintavell");
    fs::create_directories(racine + "/bin");
    // A copy of the program alone in its folder, with the test's level file.
    exe = racine + "/bin/tuilerondo";
    fs::copy_file(TUILERONDO_EXE, exe, fs::copy_options::overwrite_existing);
    EcritFichierNiveaux(Niveaux(), {NIVEAU});
    ecran = std::getenv("DISPLAY");
  }
  std::string Niveaux() const { return racine + "/bin/VEZODAZO.DEC"; }
  std::string Config() const { return racine + "/config"; }
  std::string Ini() const {
    std::ifstream in(Config() + "/Quintavell/TUILROND.ini");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The stored value nom, "" when missing.
  std::string Valeur(const std::string &nom) const {
    std::string ini = Ini();
    size_t i = ini.find("\n" + nom + "=");
    if (i == std::string::npos) return "";
    i += nom.size() + 2;
    return ini.substr(i, ini.find('\n', i) - i);
  }
  // How many entries of the stored table hold a game played at level n.
  int Parties(const std::string &niveau) const {
    int n = 0;
    for (int i = 0; i < 3; i++) n += Valeur("BSTLVL" + std::to_string(i)) == niveau;
    return n;
  }
  bool Fini(Copie &c, int ms = 30000) { return c.p.waitForFinished(ms); }
  std::string racine, exe, ecran;
};

// SIGHUP, sent when the terminal closes, ends the game as SIGTERM does: a
// normal end with status 0 and the settings stored (a first start has no
// values until then), and after a game over its score is there.
TEST_F(Meilleurs, AHangUpEndsTheGameNormallyWithItsSettingsAndScoresStored) {
  {
    Copie c;
    ASSERT_TRUE(c.Lance(exe, racine, ecran));
    ASSERT_TRUE(c.FermeAPropos()) << c.Pourquoi();
    ASSERT_TRUE(c.Signal(SIGHUP));
    ASSERT_TRUE(Fini(c)) << "still running after SIGHUP";
    EXPECT_EQ(c.p.exitStatus(), QProcess::NormalExit) << c.Erreurs();
    EXPECT_EQ(c.p.exitCode(), 0);
    EXPECT_EQ(Valeur("SPEED"), "1") << Ini();
    EXPECT_EQ(Valeur("BSTSCR0"), "0") << Ini();
  }
  Copie c;
  ASSERT_TRUE(c.Lance(exe, racine, ecran));
  ASSERT_TRUE(c.FermeAPropos()) << c.Pourquoi();
  ASSERT_TRUE(c.JoueJusqua([&] { return Parties("1") == 1; })) << Ini() << c.Pourquoi();
  std::string score = Valeur("BSTSCR0");
  ASSERT_TRUE(c.Signal(SIGHUP));
  ASSERT_TRUE(Fini(c)) << "still running after SIGHUP";
  EXPECT_EQ(c.p.exitStatus(), QProcess::NormalExit) << c.Erreurs();
  EXPECT_EQ(c.p.exitCode(), 0);
  EXPECT_EQ(Valeur("BSTSCR0"), score) << Ini();
  EXPECT_EQ(Valeur("BSTLVL0"), "1") << Ini();
}

// The X server goes away after a game over (the session ended, a remote
// display dropped): the program cannot store anything then, but the game
// was stored when it ended, and the program ends without a crash.
TEST_F(Meilleurs, TheXServerGoneAfterAGameOverKeepsItsScore) {
  Serveur x;
  ASSERT_TRUE(x.Demarre());
  Copie c;
  ASSERT_TRUE(c.Lance(exe, racine, x.ecran));
  ASSERT_TRUE(c.FermeAPropos()) << c.Pourquoi();
  ASSERT_TRUE(c.JoueJusqua([&] { return Parties("1") == 1; })) << Ini() << c.Pourquoi();
  std::string score = Valeur("BSTSCR0");
  x.Arrete();
  ASSERT_TRUE(Fini(c)) << "still running without its X server";
  EXPECT_EQ(c.p.exitStatus(), QProcess::NormalExit) << c.Erreurs();  // no abort at its end
  EXPECT_EQ(Valeur("BSTSCR0"), score) << Ini();
  EXPECT_EQ(Valeur("BSTLVL0"), "1") << Ini();
}

// The X server goes away after a game over whose table could not be
// written then (a folder stood at the settings file's name, gone since):
// the program's end on the lost connection still stores the game.
TEST_F(Meilleurs, TheXServerGoneBeforeTheTableCouldBeStoredStillStoresIt) {
  Serveur x;
  ASSERT_TRUE(x.Demarre());
  const std::string ini = Config() + "/Quintavell/TUILROND.ini";
  fs::create_directories(ini);
  Copie c;
  ASSERT_TRUE(c.Lance(exe, racine, x.ecran));
  ASSERT_TRUE(c.FermeAPropos()) << c.Pourquoi();
  // The replay is saved after the table's write was tried: the game is over.
  const std::string rejeux = racine + "/data/tuilerondo/replays";
  auto fini = [&] {
    std::error_code ec;
    return fs::exists(rejeux, ec) && !fs::is_empty(rejeux, ec);
  };
  ASSERT_TRUE(c.JoueJusqua(fini)) << c.Pourquoi();
  ASSERT_TRUE(fs::is_directory(ini));
  fs::remove(ini);
  x.Arrete();
  ASSERT_TRUE(Fini(c)) << "still running without its X server";
  const std::string erreurs = c.Erreurs();
  EXPECT_EQ(c.p.exitStatus(), QProcess::NormalExit) << erreurs;
  EXPECT_EQ(Parties("1"), 1) << Ini() << erreurs;
  for (const char *trace : {"Sanitizer", "runtime error"})
    EXPECT_EQ(erreurs.find(trace), std::string::npos) << erreurs;
}

// The X server goes away in play while the program writes to it (each of
// its writes slowed, as on a slow link, so that one is on its way): the
// write fails, and the program ends as when it sees the connection broken,
// normally and with its settings stored (a first start has none before).
TEST_F(Meilleurs, TheXServerGoneDuringAWriteEndsTheProgramWithItsSettingsStored) {
  Serveur x;
  ASSERT_TRUE(x.Demarre());
  Copie c;
  ASSERT_TRUE(c.Lance(exe, racine, x.ecran, ECRITURE_LENTE));
  ASSERT_TRUE(c.FermeAPropos()) << c.Pourquoi();
  // The ball served and the paddle on its way: the window is drawn anew at
  // every refresh when the server goes.
  ASSERT_TRUE(c.Touches("^Tuilerondo$", "keydown Right"));
  x.Arrete();
  ASSERT_TRUE(Fini(c)) << "still running without its X server";
  EXPECT_EQ(c.p.exitStatus(), QProcess::NormalExit) << c.Erreurs();
  EXPECT_EQ(Valeur("SPEED"), "1") << Ini() << c.Erreurs();
}

// B starts, A starts, plays a game and quits; B quits last: A's game stays.
TEST_F(Meilleurs, TheCopyThatQuitsLastKeepsTheOthersScore) {
  Serveur x;
  ASSERT_TRUE(x.Demarre());
  Copie b, a;
  ASSERT_TRUE(b.Lance(exe, racine, x.ecran));
  ASSERT_TRUE(b.FermeAPropos()) << b.Pourquoi();
  ASSERT_TRUE(a.Lance(exe, racine, ecran));
  ASSERT_TRUE(a.FermeAPropos()) << a.Pourquoi();
  ASSERT_TRUE(a.JoueJusqua([&] { return Parties("1") == 1; })) << Ini() << a.Pourquoi();
  std::string score = Valeur("BSTSCR0");
  ASSERT_TRUE(a.Signal(SIGTERM));
  ASSERT_TRUE(Fini(a));
  ASSERT_TRUE(b.Signal(SIGTERM));
  ASSERT_TRUE(Fini(b));
  EXPECT_EQ(b.p.exitCode(), 0) << b.Erreurs();
  EXPECT_EQ(Valeur("BSTSCR0"), score) << Ini();
  EXPECT_EQ(Valeur("BSTLVL0"), "1") << Ini();
}

// Both copies play a game, then both quit at the same moment: the table
// keeps both games.
TEST_F(Meilleurs, TwoCopiesQuittingAtOnceKeepBothGames) {
  Serveur x;
  ASSERT_TRUE(x.Demarre());
  Copie a, b;
  ASSERT_TRUE(a.Lance(exe, racine, ecran));
  ASSERT_TRUE(b.Lance(exe, racine, x.ecran));
  ASSERT_TRUE(a.FermeAPropos()) << a.Pourquoi();
  ASSERT_TRUE(b.FermeAPropos()) << b.Pourquoi();
  // The two games are played side by side, a key to each in turn.
  bool fini = AttendQue(
      [&] {
        for (Copie *c : {&a, &b}) c->Touches("^Tuilerondo$", "keyup Left keydown Left");
        return Parties("1") == 2;
      },
      240000);
  ASSERT_TRUE(fini) << Ini() << a.Erreurs() << b.Erreurs();
  const std::string s0 = Valeur("BSTSCR0"), s1 = Valeur("BSTSCR1");
  ASSERT_TRUE(a.Signal(SIGTERM));
  ASSERT_TRUE(b.Signal(SIGTERM));
  ASSERT_TRUE(Fini(a));
  ASSERT_TRUE(Fini(b));
  EXPECT_EQ(a.p.exitCode(), 0) << a.Erreurs();
  EXPECT_EQ(b.p.exitCode(), 0) << b.Erreurs();
  EXPECT_EQ(Parties("1"), 2) << Ini();
  EXPECT_EQ(Valeur("BSTSCR0"), s0) << Ini();
  EXPECT_EQ(Valeur("BSTSCR1"), s1) << Ini();
}

// The level file removed during play: the next level start (a new game)
// ends the program as a missing file at start-up does, with the alert and
// a failure status, and the table is kept.
TEST_F(Meilleurs, ALevelFileRemovedDuringPlayEndsTheGameAtTheNextLevelStart) {
  Copie c;
  ASSERT_TRUE(c.Lance(exe, racine, ecran));
  ASSERT_TRUE(c.FermeAPropos()) << c.Pourquoi();
  ASSERT_TRUE(c.JoueJusqua([&] { return Parties("1") == 1; })) << Ini() << c.Pourquoi();
  std::string score = Valeur("BSTSCR0");
  fs::remove(Niveaux());
  ASSERT_TRUE(c.Touches("^Tuilerondo$", "keyup Left key alt+g n"));
  ASSERT_TRUE(c.Touches("^Erreur$", "key Return")) << "no alert";
  ASSERT_TRUE(Fini(c)) << "still running after the alert";
  EXPECT_EQ(c.p.exitStatus(), QProcess::NormalExit) << c.Erreurs();
  EXPECT_EQ(c.p.exitCode(), 1);
  EXPECT_EQ(Valeur("BSTSCR0"), score) << Ini();
}

// The level file replaced during play, as the level tool does, by one whose
// first level has nothing to break: the next game starts at its second
// level (the first is passed over) and its game over stores level 2.
TEST_F(Meilleurs, ALevelFileReplacedDuringPlayIsReadAsItStandsAtTheNextLevelStart) {
  Copie c;
  ASSERT_TRUE(c.Lance(exe, racine, ecran));
  ASSERT_TRUE(c.FermeAPropos()) << c.Pourquoi();
  ASSERT_TRUE(c.JoueJusqua([&] { return Parties("1") == 1; })) << Ini() << c.Pourquoi();
  std::string nouveau = Niveaux() + ".nouveau";
  EcritFichierNiveaux(nouveau, {MURS, NIVEAU});
  fs::rename(nouveau, Niveaux());
  ASSERT_TRUE(c.Touches("^Tuilerondo$", "keyup Left key alt+g n"));
  ASSERT_TRUE(c.JoueJusqua([&] { return Parties("2") == 1; })) << Ini() << c.Pourquoi();
  ASSERT_TRUE(c.Signal(SIGTERM));
  ASSERT_TRUE(Fini(c));
  EXPECT_EQ(c.p.exitCode(), 0) << c.Erreurs();
  EXPECT_EQ(Parties("1"), 1) << Ini();
  EXPECT_EQ(Parties("2"), 1) << Ini();
}

}  // namespace

namespace {

// The settings folder read-only for the first game (a bind mount, which
// holds for root too): its game over says on standard error which file
// could not be written and why, and the player sees the alert once. Once
// the folder is writable again, the next game over stores both games of the
// run, in the same run.
TEST_F(Meilleurs, AReadOnlySettingsFolderIsToldAndTheScoresStoredOnceWritable) {
  const std::string dossier = Config() + "/Quintavell";
  Copie c;
  ASSERT_TRUE(c.Lance(exe, racine, ecran));
  ASSERT_TRUE(c.FermeAPropos()) << c.Pourquoi();
  Montage montage;
  if (std::string r = montage.LectureSeule(dossier); !r.empty()) GTEST_SKIP() << r << " (needs root)";
  const std::string avant = Ini();
  ASSERT_TRUE(c.JoueJusqua([&] { return !c.Fenetre("^Erreur$").empty(); })) << "no alert" << c.Erreurs();
  const std::string ligne = "tuilerondo: " + dossier + "/TUILROND.ini: cannot write: Read-only file system\n";
  std::string dit;
  auto lit = [&] {  // standard error as far as the program has written it
    c.p.setReadChannel(QProcess::StandardError);
    c.p.waitForReadyRead(200);
    dit += c.Erreurs();
    return dit.find(ligne) != std::string::npos;
  };
  EXPECT_TRUE(AttendQue(lit, 30000)) << dit;
  EXPECT_EQ(Ini(), avant);
  ASSERT_TRUE(c.Touches("^Erreur$", "key Return"));

  ASSERT_EQ(montage.Ecrivable(), "");
  ASSERT_TRUE(c.Touches("^Tuilerondo$", "keyup Left key alt+g n"));
  ASSERT_TRUE(c.JoueJusqua([&] { return Parties("1") == 2; })) << Ini() << c.Pourquoi();
  ASSERT_TRUE(c.Signal(SIGTERM));
  ASSERT_TRUE(Fini(c));
  lit();
  EXPECT_EQ(c.p.exitCode(), 0) << dit;
  EXPECT_EQ(Parties("1"), 2) << Ini();
  EXPECT_EQ(dit.find(ligne), dit.rfind(ligne)) << "told more than once: " << dit;
}

}  // namespace
