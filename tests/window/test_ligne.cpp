// The real program's command line: help, version and usage errors with no
// display at all (no DISPLAY, no QT_QPA_PLATFORM), and the standard-error
// lines of a level file that cannot be found.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include "support/monde.h"

namespace {

namespace fs = std::filesystem;

struct Fin {
  bool normale;  // ended by itself, not by a signal or a crash
  int code;
  std::string sortie, erreurs;
};

// Runs the program with args and no display of any kind, to its end.
Fin LanceSansEcran(const std::vector<std::string> &args) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char *v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(v);
  env.insert("XDG_CONFIG_HOME", QString::fromStdString(DossierTemporaire() + "/config"));
  QProcess p;
  p.setProcessEnvironment(env);
  QStringList a;
  for (const std::string &s : args) a << QString::fromStdString(s);
  p.start(TUILERONDO_EXE, a);
  bool fini = p.waitForStarted(30000) && p.waitForFinished(60000);
  if (!fini) p.kill(), p.waitForFinished(5000);
  return {fini && p.exitStatus() == QProcess::NormalExit, p.exitCode(),
          p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
}

const char *const USAGE = "Usage: tuilerondo [options]\n";
const char *const OPTIONS[] = {"--zoom <N>",      "--fullscreen",    "--levels <FILE>",
                               "-h, --help",      "-v, --version",   "--mute",
                               "--replay <FILE>", "--verify <FILE>", "--start-level <N>"};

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
  // Starts it with args (and QT_QPA_PLATFORM unless told not to).
  void Lance(const QStringList &args, bool plateforme = true) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    if (plateforme) env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(racine + "/config"));
    env.insert("XDG_DATA_HOME", QString::fromStdString(racine + "/donnees"));
    env.insert("XDG_DATA_DIRS", QString::fromStdString(racine + "/a:" + racine + "/b"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QString::fromStdString(racine + "/jeu"));
    p.setReadChannel(QProcess::StandardError);
    p.start(QString::fromStdString(exe), args);
    ASSERT_TRUE(p.waitForStarted(30000));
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
      racine + "/donnees/tuilerondo" + absent,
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

}  // namespace
