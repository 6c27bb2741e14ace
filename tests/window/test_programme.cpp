// The real program, started offscreen: a termination signal ends it as the
// close box does, with the settings stored; a missing level file ends it
// with a failure status.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <QProcess>

#include "support/lanceur.h"
#include "support/monde.h"

namespace {

namespace fs = std::filesystem;

class Programme : public ::testing::Test {
 protected:
  void SetUp() override {
    racine = DossierTemporaire() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(racine + "/config");
    fs::create_directories(racine + "/jeu");
  }
  // Starts the program offscreen from jeu/ and waits until it runs its loop
  // (or has ended); true once it runs it.
  bool Demarre(const std::string &exe) {
    Lancement l;
    l.exe = exe;
    l.racine = racine;
    l.dossier = racine + "/jeu";
    l.pret = true;
    EXPECT_TRUE(Lance(p, l));
    return AttendPret(p);
  }
  std::string Ini() {
    std::ifstream in(racine + "/config/Quintavell/TUILROND.ini");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string racine;
  QProcess p;
};

TEST_F(Programme, TerminationSignalEndsItNormallyAndStoresTheSettings) {
  EcritFichierNiveaux(racine + "/jeu/VEZODAZO.DEC", {"1111111111111111111\n"});
  ASSERT_TRUE(Demarre(TUILERONDO_EXE)) << p.readAllStandardError().toStdString();
  ASSERT_EQ(p.state(), QProcess::Running) << p.readAllStandardError().toStdString();
  p.terminate();                          // SIGTERM
  ASSERT_TRUE(p.waitForFinished(60000));  // a minute allows any load
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 0);
  std::string ini = Ini();
  EXPECT_NE(ini.find("SPEED"), std::string::npos) << ini;
  EXPECT_NE(ini.find("BSTSCR0"), std::string::npos) << ini;
}

TEST_F(Programme, MissingLevelFileEndsItWithAFailureStatus) {
  // A copy of the program in a folder of its own, so that the level file a
  // build puts beside the program is not found either.
  std::string exe = racine + "/bin/tuilerondo";
  fs::create_directories(racine + "/bin");
  fs::copy_file(TUILERONDO_EXE, exe);
  Demarre(exe);  // the alert's loop runs, or it has already ended
  if (p.state() != QProcess::NotRunning) {
    p.terminate();                          // the alert may still be up
    ASSERT_TRUE(p.waitForFinished(60000));  // a minute allows any load
  }
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_NE(p.exitCode(), 0);
}

}  // namespace
