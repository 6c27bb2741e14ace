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

struct Lancement {
  std::string exe;      // the program to start
  std::string dossier;  // its current folder
  bool niveaux;         // a level file in that folder
};

class Programme : public ::testing::Test {
 protected:
  void SetUp() override {
    racine = DossierTemporaire() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(racine + "/config");
    fs::create_directories(racine + "/jeu");
  }
  // Starts the program and waits until it runs its loop (or has ended).
  void Lance(const std::string &exe) { ASSERT_TRUE(LanceHorsEcran(p, exe, racine, racine + "/jeu")); }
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
  Lance(TUILERONDO_EXE);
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
  Lance(exe);
  if (p.state() != QProcess::NotRunning) {
    p.terminate();                          // the alert may still be up
    ASSERT_TRUE(p.waitForFinished(60000));  // a minute allows any load
  }
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_NE(p.exitCode(), 0);
}

}  // namespace
