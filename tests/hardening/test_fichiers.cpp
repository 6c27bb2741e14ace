// The real program with bad files: a level file that is missing, empty, cut
// short, announcing no level or a FIFO, and a settings file that is garbage,
// unreadable, a folder or a FIFO. Each gives the alert and the end, or the default
// values, never a crash, and never loses the stored best scores.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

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
  // How the program is started: offscreen, from bin/.
  Lancement Comment(bool pret) const {
    Lancement l;
    l.exe = exe;
    l.racine = racine;
    l.dossier = racine + "/bin";
    l.pret = pret;
    return l;
  }
  // Starts the program, waits until its loop runs (an alert's, maybe) or it
  // has ended, ends it as a player would when it is still there, and
  // returns how it ended.
  void Lance() {
    ASSERT_TRUE(::Lance(p, Comment(true)));
    AttendPret(p);
    encore_la = p.state() == QProcess::Running;
    if (encore_la) {
      p.terminate();
      ASSERT_TRUE(p.waitForFinished(60000));  // a minute allows any load
    }
    erreurs = p.readAllStandardError().toStdString();
    ASSERT_EQ(p.exitStatus(), QProcess::NormalExit) << erreurs;  // no crash
    for (const char *trace : {"Sanitizer", "runtime error"})
      EXPECT_EQ(erreurs.find(trace), std::string::npos) << erreurs;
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
  bool fifo = false;  // a FIFO at the name, which no one ever writes
};

TEST_F(Fichiers, LevelFilesThatCannotBePlayedEndItAfterTheAlertAndKeepTheTable) {
  std::string un = OctetsFichierNiveaux({"1111\n"});
  std::string zero = un;
  zero[30] = zero[31] = 0;
  const Niveaux cas[] = {
      {"missing", false, ""},       {"empty", true, ""},         {"header cut short", true, un.substr(0, 20)},
      {"announcing 0", true, zero}, {"a FIFO", false, "", true},
  };
  for (const Niveaux &c : cas) {
    SCOPED_TRACE(c.nom);
    Ecrit(Ini(), TABLE);
    fs::remove(racine + "/bin/VEZODAZO.DEC");
    if (c.present) Ecrit(racine + "/bin/VEZODAZO.DEC", c.octets);
    if (c.fifo) {
      ASSERT_EQ(mkfifo((racine + "/bin/VEZODAZO.DEC").c_str(), 0600), 0);
    }
    Lance();
    EXPECT_NE(p.exitCode(), 0);
    std::string ini = Lit(Ini());
    for (const char *v : VALEURS) EXPECT_NE(ini.find(v), std::string::npos) << v << " lost from\n" << ini;
  }
}

TEST_F(Fichiers, ALevelFileCutInsideItsRecordsStillPlaysAndEndsNormally) {
  std::string f = OctetsFichierNiveaux({"1234567\n7777777\n", "XXX\n111\n", "2\n"});
  f[30] = 9;                                                       // more levels announced than held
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
  fs::remove(Ini());

  // A FIFO that no one writes: read without waiting, never replaced.
  ASSERT_EQ(mkfifo(Ini().c_str(), 0600), 0);
  Lance();
  EXPECT_TRUE(encore_la) << erreurs;
  EXPECT_EQ(p.exitCode(), 0);
  EXPECT_TRUE(fs::is_fifo(Ini()));
}

// Waits, up to ms, for the program to have read the settings file (closed
// after reading): it has then set up its signal handling, so a termination
// signal makes it store its settings.
bool AttendLecture(int inotif, int ms) {
  auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < fin) {
    pollfd pf = {inotif, POLLIN, 0};
    if (poll(&pf, 1, 100) <= 0) continue;
    alignas(inotify_event) char tampon[4096];
    ssize_t n = read(inotif, tampon, sizeof tampon);
    for (ssize_t i = 0; i < n;) {
      const auto *e = reinterpret_cast<const inotify_event *>(tampon + i);
      if (e->mask & IN_CLOSE_NOWRITE) return true;
      i += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
  }
  return false;
}

// The settings file killed at many moments of the write at exit: it holds
// the old table or the new one, whole, never a mix of the two. The stored
// numbers are written with leading zeros, which the program's write drops,
// so each value shows which file it comes from.
TEST_F(Fichiers, AKillAtAnyMomentOfTheWriteLeavesTheOldTableOrTheNewWhole) {
  Ecrit(racine + "/bin/VEZODAZO.DEC", OctetsFichierNiveaux({"1111\n"}));
  const std::string ancien =
      "[General]\nBSTLVL0=09\nBSTLVL1=07\nBSTLVL2=02\nBSTSCR0=0500\nBSTSCR1=0300\nBSTSCR2=0100\nSPEED=02\n";
  const std::string nouveau =
      "[General]\nBSTLVL0=9\nBSTLVL1=7\nBSTLVL2=2\nBSTSCR0=500\nBSTSCR1=300\nBSTSCR2=100\nSPEED=2\n";
  // One round: started, terminated once it has read its settings, and
  // killed delai microseconds later (never, for -1). How long it took from
  // the termination signal to its end.
  auto tour = [&](long delai, std::string &fichier) -> long {
    Ecrit(Ini(), ancien);
    int inotif = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    EXPECT_GE(inotif, 0);
    inotify_add_watch(inotif, Ini().c_str(), IN_CLOSE_NOWRITE);
    QProcess q;
    bool pret = ::Lance(q, Comment(false)) && AttendLecture(inotif, 30000);
    close(inotif);
    EXPECT_TRUE(pret) << "the settings were never read";
    auto debut = std::chrono::steady_clock::now();
    const pid_t pid = static_cast<pid_t>(q.processId());
    kill(pid, SIGTERM);
    if (delai >= 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(delai));  // the moment of the kill
      kill(pid, SIGKILL);
    }
    EXPECT_TRUE(q.waitForFinished(30000));
    long us = static_cast<long>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - debut)
            .count());
    fichier = Lit(Ini());
    return us;
  };
  std::string fichier;
  const long duree = tour(-1, fichier);
  ASSERT_EQ(fichier, nouveau) << "the write at exit did not take place";
  // Kill moments spread from at once to past the end of a whole exit.
  const int kTours = 40;
  int anciens = 0, nouveaux = 0;
  for (int i = 0; i < kTours; i++) {
    long delai = duree * 3 / 2 * i / (kTours - 1);
    tour(delai, fichier);
    SCOPED_TRACE("killed " + std::to_string(delai) + " us after the signal");
    if (fichier == ancien) anciens++;
    else if (fichier == nouveau) nouveaux++;
    else ADD_FAILURE() << "a torn table:\n" << fichier;
  }
  std::printf("%d kills left the old table, %d the new one (an exit takes %ld us)\n", anciens, nouveaux,
              duree);
}

}  // namespace
