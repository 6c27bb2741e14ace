// The real program with bad files: a level file that is missing, empty, cut
// short or announcing no level, and a settings file that is garbage,
// unreadable or a folder. Each gives the alert and the end, or the default
// values, never a crash, and never loses the stored best scores.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <QProcess>

#include "support/lanceur.h"
#include "support/monde.h"

namespace {

namespace fs = std::filesystem;

const char *const TABLE =
    "[General]\nBSTSCR0=4321\nBSTSCR1=321\nBSTSCR2=21\nBSTLVL0=7\nBSTLVL1=3\nBSTLVL2=1\nSPEED=2\n";
const char *const VALEURS[] = {"BSTSCR0=4321", "BSTSCR1=321", "BSTSCR2=21", "BSTLVL0=7",
                               "BSTLVL1=3",    "BSTLVL2=1",   "SPEED=2"};

class Fichiers : public ::testing::Test {
 protected:
  void SetUp() override {
    racine = DossierTemporaire() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(racine + "/config/Quintavell");
    fs::create_directories(racine + "/bin");
    // A copy of the program alone in its folder: the level file it finds is
    // the one each test puts there.
    exe = racine + "/bin/tuilerondo";
    fs::copy_file(TUILERONDO_EXE, exe, fs::copy_options::overwrite_existing);
  }
  std::string Ini() const { return racine + "/config/Quintavell/TUILROND.ini"; }
  std::string Lit(const std::string &chemin) const {
    std::ifstream in(chemin);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Ecrit(const std::string &chemin, const std::string &octets) const {
    std::ofstream(chemin, std::ios::binary | std::ios::trunc) << octets;
  }
  // Starts the program, lets it run its start-up, ends it as a player would
  // when it is still there (an alert may be up), and returns how it ended.
  void Lance() {
    ASSERT_TRUE(LanceHorsEcran(p, exe, racine, racine + "/bin"));
    encore_la = p.state() == QProcess::Running;
    if (encore_la) {
      p.terminate();
      ASSERT_TRUE(p.waitForFinished(60000));  // a minute allows any load
    }
    erreurs = p.readAllStandardError().toStdString();
    ASSERT_EQ(p.exitStatus(), QProcess::NormalExit) << erreurs;  // no crash
    for (const char *trace : {"Sanitizer", "runtime error"}) EXPECT_EQ(erreurs.find(trace), std::string::npos) << erreurs;
  }
  std::string racine, exe, erreurs;
  bool encore_la = false;
  QProcess p;
};

// Level files the game cannot play: the alert, then the end with a failure
// status; the stored table is still there afterwards.
struct Niveaux {
  const char *nom;
  bool present;
  std::string octets;
};

TEST_F(Fichiers, LevelFilesThatCannotBePlayedEndItAfterTheAlertAndKeepTheTable) {
  std::string un = OctetsFichierNiveaux({"1111\n"});
  std::string zero = un;
  zero[30] = zero[31] = 0;
  const Niveaux cas[] = {
      {"missing",           false, ""},
      {"empty",             true,  ""},
      {"header cut short",  true,  un.substr(0, 20)},
      {"announcing 0",      true,  zero},
  };
  for (const Niveaux &c : cas) {
    SCOPED_TRACE(c.nom);
    Ecrit(Ini(), TABLE);
    fs::remove(racine + "/bin/VEZODAZO.DEC");
    if (c.present) Ecrit(racine + "/bin/VEZODAZO.DEC", c.octets);
    Lance();
    EXPECT_NE(p.exitCode(), 0);
    std::string ini = Lit(Ini());
    for (const char *v : VALEURS) EXPECT_NE(ini.find(v), std::string::npos) << v << " lost from\n" << ini;
  }
}

TEST_F(Fichiers, ALevelFileCutInsideItsRecordsStillPlaysAndEndsNormally) {
  std::string f = OctetsFichierNiveaux({"1234567\n7777777\n", "XXX\n111\n", "2\n"});
  f[30] = 9;                                  // more levels announced than held
  Ecrit(racine + "/bin/VEZODAZO.DEC", f.substr(0, f.size() - 3));  // and the last one cut
  Ecrit(Ini(), TABLE);
  Lance();
  EXPECT_TRUE(encore_la) << "it ended by itself: " << erreurs;
  EXPECT_EQ(p.exitCode(), 0);
  std::string ini = Lit(Ini());
  for (const char *v : VALEURS) EXPECT_NE(ini.find(v), std::string::npos) << v << " lost from\n" << ini;
}

// Settings that cannot be used: the game starts with the defaults and ends
// normally, and what it can keep of the file it keeps.
TEST_F(Fichiers, GarbageSettingsGiveTheDefaultsAndKeepTheValuesThatCanBeRead) {
  Ecrit(racine + "/bin/VEZODAZO.DEC", OctetsFichierNiveaux({"1111\n"}));
  Ecrit(Ini(), std::string("\x00\xff\xfe garbage [[[\n=\n", 17) + "[General]\nBSTSCR0=4321\nSPEED=banana\n");
  Lance();
  EXPECT_TRUE(encore_la) << erreurs;
  EXPECT_EQ(p.exitCode(), 0);
  std::string ini = Lit(Ini());
  EXPECT_NE(ini.find("BSTSCR0=4321"), std::string::npos) << ini;
  EXPECT_NE(ini.find("SPEED=0"), std::string::npos) << ini;  // "banana" reads as 0, Slow
}

TEST_F(Fichiers, SettingsThatAreAFolderOrUnreadableGiveTheDefaultsAndStayAsTheyWere) {
  Ecrit(racine + "/bin/VEZODAZO.DEC", OctetsFichierNiveaux({"1111\n"}));
  fs::create_directories(Ini());
  Lance();
  EXPECT_TRUE(encore_la) << erreurs;
  EXPECT_EQ(p.exitCode(), 0);
  EXPECT_TRUE(fs::is_directory(Ini()));
  fs::remove_all(Ini());

  Ecrit(Ini(), TABLE);
  chmod(Ini().c_str(), 0);
  bool lisible = access(Ini().c_str(), R_OK) == 0;  // root reads whatever the mode says
  Lance();
  EXPECT_TRUE(encore_la) << erreurs;
  EXPECT_EQ(p.exitCode(), 0);
  chmod(Ini().c_str(), 0600);
  if (!lisible) {
    std::string ini = Lit(Ini());
    for (const char *v : VALEURS) EXPECT_NE(ini.find(v), std::string::npos) << v << " lost from\n" << ini;
  }
}

}  // namespace
