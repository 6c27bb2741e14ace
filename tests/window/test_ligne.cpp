// The real program's command line: help, version and usage errors with no
// display at all (no DISPLAY, no QT_QPA_PLATFORM), and the standard-error
// lines of a level file that cannot be found.
#include <gtest/gtest.h>
#include <signal.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <QProcess>
#include <QStringList>

#include "playfield/cblitdec.h"
#include "support/lanceur.h"
#include "support/monde.h"

namespace {

namespace fs = std::filesystem;

struct Fin {
  bool normale;  // ended by itself, not by a signal or a crash
  int code;
  std::string sortie, erreurs;
};

// Runs the program with args and no display of any kind (or only the X
// display given, which nothing serves), to its end.
Fin LanceSansEcran(const std::vector<std::string> &args, const char *affichage = nullptr) {
  Lancement l;
  l.exe = TUILERONDO_EXE;
  l.racine = DossierTemporaire();
  l.sansAffichage = affichage == nullptr;
  if (affichage) l.ecran = affichage;
  for (const std::string &s : args) l.args << QString::fromStdString(s);
  QProcess p;
  bool fini = Lance(p, l) && AttendFin(p, 60000);
  return {fini && p.exitStatus() == QProcess::NormalExit, p.exitCode(),
          p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
}

const char *const USAGE = "Usage: tuilerondo [options]\n";
const char *const OPTIONS[] = {"--zoom <N>",        "--fullscreen", "--levels <FILE>", "-h, --help",
                               "-v, --version",     "--mute",       "--replay <FILE>", "--verify <FILE>",
                               "--start-level <N>", "--test-ready"};

// Command lines that end the program before any window: where their text
// goes and the status.
TEST(LigneDeCommande, HelpVersionAndUsageErrorsNeedNoDisplay) {
  struct Cas {
    std::vector<std::string> args;
    int code;
    const char *sortie;   // in standard output ("" none at all)
    const char *erreurs;  // in standard error ("" none at all)
  };
  const std::string version = std::string("tuilerondo ") + TUILERONDO_VERSION + "\n";
  // clang-format off
  const Cas cas[] = {
    {{"--help"},                          0, USAGE,           ""},
    {{"-h"},                              0, USAGE,           ""},
    {{"--zoom", "3", "--help"},           0, USAGE,           ""},
    {{"--version"},                       0, version.c_str(), ""},
    {{"-v"},                              0, version.c_str(), ""},
    {{"-platform", "xcb", "--version"},   0, version.c_str(), ""},  // Qt's own option, left to Qt
    {{"--bogus"},                         2, "",              "tuilerondo: Unknown option 'bogus'.\n"},
    {{"-q"},                              2, "",              "tuilerondo: Unknown option 'q'.\n"},
    {{"--zoom", "9"},                     2, "",              "tuilerondo: --zoom takes a whole number from 1 to 4, not '9'\n"},
    {{"--zoom", "x"},                     2, "",              "tuilerondo: --zoom takes a whole number from 1 to 4, not 'x'\n"},
    {{"--levels"},                        2, "",              "tuilerondo: Missing value after '--levels'.\n"},
    {{"--levels", ""},                    2, "",              "tuilerondo: --levels needs a file name\n"},
    {{"extra"},                           2, "",              "tuilerondo: unexpected argument 'extra'\n"},
    {{"--replay", "a", "--verify", "b"},  2, "",              "tuilerondo: --replay and --verify cannot be given together\n"},
  };
  // clang-format on
  for (const Cas &c : cas) {
    std::string trace;
    for (const std::string &a : c.args) trace += a + " ";
    SCOPED_TRACE(trace);
    Fin f = LanceSansEcran(c.args);
    ASSERT_TRUE(f.normale) << f.erreurs;
    EXPECT_EQ(f.code, c.code) << f.erreurs;
    if (*c.sortie) EXPECT_EQ(f.sortie.rfind(c.sortie, 0), 0u) << f.sortie;
    else EXPECT_EQ(f.sortie, "");
    if (*c.erreurs) {
      EXPECT_EQ(f.erreurs.rfind(c.erreurs, 0), 0u) << f.erreurs;
      EXPECT_NE(f.erreurs.find(USAGE), std::string::npos) << "no usage after the error:\n" << f.erreurs;
    } else {
      EXPECT_EQ(f.erreurs, "");
    }
  }
  // The help names every option.
  std::string aide = LanceSansEcran({"--help"}).sortie;
  for (const char *o : OPTIONS) EXPECT_NE(aide.find(o), std::string::npos) << o << " not in\n" << aide;
}

// Any command line that needs a window, with no display to open: one line
// that says so and status 1, not Qt's advice and an abort.
TEST(LigneDeCommande, WithoutADisplayTheProgramSaysSoAndFails) {
  const std::vector<std::string> lignes[] = {
      {}, {"--mute"}, {"--zoom", "2", "--fullscreen"}, {"--replay", "r.replay"}};
  for (const char *affichage : {static_cast<const char *>(nullptr), ":97"}) {
    for (const std::vector<std::string> &args : lignes) {
      SCOPED_TRACE(std::string(affichage ? affichage : "no DISPLAY") + " " + (args.empty() ? "" : args[0]));
      Fin f = LanceSansEcran(args, affichage);
      ASSERT_TRUE(f.normale) << f.erreurs;
      EXPECT_EQ(f.code, 1) << f.erreurs;
      EXPECT_NE(f.erreurs.find("tuilerondo: no display could be opened"), std::string::npos) << f.erreurs;
      EXPECT_EQ(f.erreurs.find("Reinstalling"), std::string::npos) << f.erreurs;
      EXPECT_EQ(f.sortie, "");
    }
  }
}

// The program's standard error for argv given as bytes, run in folder
// dossier to its end; its status in *code.
std::string ErreursOctets(const std::string &dossier, const std::vector<std::string> &args, int *code) {
  std::string journal = dossier + "/erreurs.txt";
  pid_t pid = fork();
  if (pid == 0) {
    int f = open(journal.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (f < 0 || chdir(dossier.c_str()) != 0) _exit(127);
    dup2(f, 2);
    std::vector<char *> argv{const_cast<char *>(TUILERONDO_EXE)};
    for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    execv(TUILERONDO_EXE, argv.data());
    _exit(127);
  }
  int statut = 0;
  waitpid(pid, &statut, 0);
  *code = WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
  std::ifstream in(journal);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A file name that is not UTF-8 is opened as given: the same unreadable
// replay is refused for the same reason under a plain name and under one in
// Latin-1, which is named back byte for byte.
TEST(LigneDeCommande, FileNamesAreTakenAsBytes) {
  std::string d = DossierTemporaire() + "/octets";
  fs::create_directories(d);
  const std::string latin = "\xe9t\xe9.replay", simple = "ete.replay";
  for (const std::string &n : {latin, simple}) std::ofstream(d + "/" + n) << "not a recorded game\n";
  int code_latin = -1, code_simple = -1;
  std::string e_latin = ErreursOctets(d, {"--verify", latin}, &code_latin);
  std::string e_simple = ErreursOctets(d, {"--verify", simple}, &code_simple);
  EXPECT_EQ(code_simple, 2) << e_simple;
  EXPECT_EQ(code_latin, code_simple) << e_latin;
  ASSERT_EQ(e_simple.rfind("tuilerondo: " + simple + ": ", 0), 0u) << e_simple;
  EXPECT_EQ(e_simple.find("No such file"), std::string::npos) << e_simple;
  EXPECT_EQ(e_latin, "tuilerondo: " + latin + e_simple.substr(12 + simple.size()));
}

// The program started offscreen from folder jeu/, alone in bin/ with no
// level file anywhere it looks.
class SansNiveaux : public ::testing::Test {
 protected:
  void SetUp() override {
    racine = DossierTemporaire() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (const char *d : {"/bin", "/jeu", "/config"}) fs::create_directories(racine + d);
    exe = racine + "/bin/tuilerondo";
    fs::copy_file(TUILERONDO_EXE, exe, fs::copy_options::overwrite_existing);
  }
  void TearDown() override {
    if (p.state() != QProcess::NotRunning) {
      p.kill();
      p.waitForFinished(5000);
    }
  }
  // Starts it with args, offscreen unless the display is left to them.
  void Lance(const QStringList &args, bool plateforme = true) {
    Lancement l;
    l.exe = exe;
    l.racine = racine;
    l.dossier = racine + "/jeu";
    l.args = args;
    l.donnees = racine + "/a:" + racine + "/b";
    l.sansAffichage = !plateforme;
    ASSERT_TRUE(::Lance(p, l));
    p.setReadChannel(QProcess::StandardError);
  }
  // Waits until standard error holds texte, or the program has ended, or a
  // minute has gone; gives what standard error held.
  std::string AttendErreurs(const std::string &texte) {
    auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (erreurs.find(texte) == std::string::npos && std::chrono::steady_clock::now() < limite) {
      if (p.state() == QProcess::NotRunning) {
        erreurs += p.readAllStandardError().toStdString();
        break;
      }
      p.waitForReadyRead(1000);
      erreurs += p.readAllStandardError().toStdString();
    }
    return erreurs;
  }
  std::string racine, exe, erreurs;
  QProcess p;
};

// One line per folder searched, in the search's order, each saying why the
// file was not taken there; the alert is still up (the program runs).
TEST_F(SansNiveaux, StandardErrorSaysWhereTheLevelFileWasLookedFor) {
  Lance({});
  const std::string absent = "/VEZODAZO.DEC: No such file or directory\n";
  const std::string lignes[] = {
      racine + "/bin" + absent,
      racine + "/jeu" + absent,
      racine + "/bin/../share/tuilerondo" + absent,
      racine + "/data/tuilerondo" + absent,
      racine + "/a/tuilerondo" + absent,
      racine + "/b/tuilerondo" + absent,
  };
  std::string e = AttendErreurs(lignes[5]);
  size_t depuis = 0;
  for (const std::string &l : lignes) {
    size_t ou = e.find("tuilerondo: " + l, depuis);
    EXPECT_NE(ou, std::string::npos) << l << "missing or out of order in\n" << e;
    if (ou != std::string::npos) depuis = ou + l.size();
  }
  EXPECT_EQ(p.state(), QProcess::Running) << "the alert waits for the player";
}

// Qt's own options still reach Qt: the platform named on the command line
// alone lets the program start, up to the same lines.
TEST_F(SansNiveaux, QtsOwnPlatformOptionIsLeftToQt) {
  Lance({"-platform", "offscreen"}, false);
  std::string ligne = "tuilerondo: " + racine + "/b/tuilerondo/VEZODAZO.DEC: No such file or directory\n";
  EXPECT_NE(AttendErreurs(ligne).find(ligne), std::string::npos) << erreurs;
  EXPECT_EQ(p.state(), QProcess::Running) << erreurs;
}

// --levels with a file that is not there: only that file is named, even with
// a good level file beside the program, which is not fallen back on.
TEST_F(SansNiveaux, ALevelsFileThatIsNotThereIsTheOneNamed) {
  EcritFichierNiveaux(racine + "/bin/VEZODAZO.DEC", {"1111\n"});
  Lance({"--levels", "perdu.DEC"});
  const std::string ligne = "tuilerondo: perdu.DEC: No such file or directory\n";
  std::string e = AttendErreurs(ligne);
  EXPECT_NE(e.find(ligne), std::string::npos) << e;
  EXPECT_EQ(e.find("VEZODAZO.DEC"), std::string::npos) << e;
  EXPECT_EQ(p.state(), QProcess::Running) << "the alert waits for the player";
}

// Polls pred until it holds or ms have gone; whether it held.
template <class P>
bool Jusqua(P pred, int ms) {
  const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > fin) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// The program with a level file beside it and a replay of a game on it that
// lasts the most passes a record holds, paused after its serve: its check
// takes a good part of a second, long enough to catch its process.
class AvecRejeu : public SansNiveaux {
 protected:
  void SetUp() override {
    SansNiveaux::SetUp();
    EcritFichierNiveaux(racine + "/bin/VEZODAZO.DEC", {"1111\n"});
    uint32_t taille = 0, somme = 0;
    ASSERT_EQ(KbIdentiteDec((racine + "/bin/VEZODAZO.DEC").c_str(), &taille, &somme), 0);
    char niveaux[64];
    std::snprintf(niveaux, sizeof niveaux, "levels size %u checksum %08x\n", taille, somme);
    std::ofstream(racine + "/jeu/long.replay")
        << "tuilerondo-replay 2\nversion 1.0\nrules 1\n"
        << niveaux
        << "recordable yes\nresult score 0 level 1 lives 3 passes 4194304\n"
           "changes\n12 phase 9\n13 phase 5\nend\n";
  }
  // The check's process: the viewer's child, 0 until it is there.
  pid_t Controle() {
    std::error_code ec;  // processes come and go while the folder is read
    for (const auto &e : fs::directory_iterator("/proc", ec)) {
      std::ifstream stat(e.path() / "stat");
      std::string pid, nom, etat;
      long parent = 0;
      if (stat >> pid >> nom >> etat >> parent && parent == p.processId() && nom == "(tuilerondo)")
        return static_cast<pid_t>(std::stol(pid));
    }
    return 0;
  }
  // Whether that process has ended (gone, or dead and not yet reaped).
  static bool Fini(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string id, nom, etat;
    return !(stat >> id >> nom >> etat) || etat == "Z";
  }
};

// The check of a replay that never answers (its process stopped): the
// window still takes the end it is asked for, and the check ends with the
// viewer, whether the viewer quits or is killed outright.
TEST_F(AvecRejeu, TheCheckNeverHoldsTheViewerAndEndsWithIt) {
  for (bool tue : {false, true}) {
    SCOPED_TRACE(tue ? "the viewer killed" : "the viewer asked to end");
    Lance({"--replay", "long.replay"});
    pid_t c = 0;
    ASSERT_TRUE(Jusqua([&] { return (c = Controle()) != 0; }, 30000)) << "no check started";
    ASSERT_EQ(::kill(c, SIGSTOP), 0);
    if (!tue) {
      p.terminate();
      ASSERT_TRUE(p.waitForFinished(30000)) << "the viewer waits on its check";
      EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
      EXPECT_EQ(p.exitCode(), 0);
    } else {
      p.kill();
      ASSERT_TRUE(p.waitForFinished(30000));
      ::kill(c, SIGCONT);  // a check stopped before it tied itself to the viewer ends on its own
    }
    EXPECT_TRUE(Jusqua([&] { return Fini(c); }, 30000)) << "the check " << c << " outlived its viewer";
  }
}

}  // namespace
