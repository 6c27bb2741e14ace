// Whole files: the capped read, the atomic write failing at each of its
// steps (through the test hook and for real on a full file system), and the
// per-user folders.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "layer/fowfic.h"
#include "layer/fowrejeu.h"
#include "support/disque.h"
#include "support/monde.h"

namespace {

namespace fs = std::filesystem;

std::string Lit(const std::string &chemin) {
  std::ifstream in(chemin, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Ecrit(const std::string &chemin, const std::string &octets) {
  std::ofstream out(chemin, std::ios::binary | std::ios::trunc);
  out << octets;
}

// The names a folder holds, sorted.
std::vector<std::string> Noms(const std::string &dossier) {
  std::vector<std::string> noms;
  for (const auto &e : fs::directory_iterator(dossier)) noms.push_back(e.path().filename().string());
  std::sort(noms.begin(), noms.end());
  return noms;
}

class Entier : public ::testing::Test {
 protected:
  void SetUp() override {
    dossier =
        DossierTemporaire() + "/fowfic-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dossier);
    fs::create_directories(dossier);
    fichier = dossier + "/TUILROND.ini";
  }
  void TearDown() override { FowPanneEcriture(FOW_ETAPE_AUCUNE, 0); }
  std::string dossier, fichier;
};

// Whatever step fails, and with whatever reason, the file stays byte for
// byte as it was, nothing else is left in its folder, and the caller is
// told the step and the system's errno. The next write, with the fault
// gone, puts the new bytes in place.
TEST_F(Entier, AWriteFailingAtAnyStepLeavesTheOldFileAsItWas) {
  const std::string ancien = "[General]\nBSTSCR0=50\nBSTLVL0=1\n";
  const std::string nouveau = "[General]\nBSTSCR0=160\nBSTLVL0=2\n";
  for (int etape : {FOW_ETAPE_OUVRE, FOW_ETAPE_ECRIT, FOW_ETAPE_VIDE, FOW_ETAPE_SYNCHRO, FOW_ETAPE_FERME,
                    FOW_ETAPE_RENOMME}) {
    for (int err : {ENOSPC, EACCES, EIO}) {
      SCOPED_TRACE(std::string(FowEtapeNom(etape)) + " " + std::strerror(err));
      Ecrit(fichier, ancien);
      FowPanneEcriture(etape, err);
      SFOWECHEC echec{};
      EXPECT_EQ(FowEcritAtomique(fichier.c_str(), nouveau.data(), nouveau.size(), 0644, &echec), etape);
      EXPECT_EQ(echec.etape, etape);
      EXPECT_EQ(echec.err, err);
      EXPECT_EQ(Lit(fichier), ancien);
      EXPECT_EQ(Noms(dossier), std::vector<std::string>{"TUILROND.ini"}) << "a temporary file was left";
      EXPECT_NE(FowEchecTexte(echec).find(std::strerror(err)), std::string::npos) << FowEchecTexte(echec);
      FowPanneEcriture(FOW_ETAPE_AUCUNE, 0);
      EXPECT_EQ(FowEcritAtomique(fichier.c_str(), nouveau.data(), nouveau.size(), 0644, &echec), 0);
      EXPECT_EQ(echec.etape, FOW_ETAPE_AUCUNE);
      EXPECT_EQ(Lit(fichier), nouveau);
      EXPECT_EQ(Noms(dossier), std::vector<std::string>{"TUILROND.ini"});
    }
  }
}

// The folder's sync comes after the rename: the new file is in place, and
// the caller is told only that its durability is in doubt.
TEST_F(Entier, AFolderThatCannotBeSyncedStillHasTheNewFile) {
  Ecrit(fichier, "old");
  FowPanneEcriture(FOW_ETAPE_SYNCHRO_DOSSIER, EIO);
  SFOWECHEC echec{};
  EXPECT_EQ(FowEcritAtomique(fichier.c_str(), "new", 3, 0644, &echec), 0);
  EXPECT_EQ(echec.etape, FOW_ETAPE_SYNCHRO_DOSSIER);
  EXPECT_EQ(echec.err, EIO);
  EXPECT_EQ(Lit(fichier), "new");
}

// A replaced file keeps its permissions; a new one takes the mode asked;
// a file kept as a symbolic link stays a link, its target rewritten.
TEST_F(Entier, TheNewFileKeepsWhatTheUserSetOnTheOldOne) {
  Ecrit(fichier, "old");
  ::chmod(fichier.c_str(), 0600);
  ASSERT_EQ(FowEcritAtomique(fichier.c_str(), "new", 3, 0644, nullptr), 0);
  struct stat st;
  ASSERT_EQ(::stat(fichier.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);

  const mode_t masque = ::umask(022);
  const std::string neuf = dossier + "/neuf";
  ASSERT_EQ(FowEcritAtomique(neuf.c_str(), "x", 1, 0644, nullptr), 0);
  ::umask(masque);
  ASSERT_EQ(::stat(neuf.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);

  const std::string cible = dossier + "/ailleurs.ini", lien = dossier + "/lien.ini";
  Ecrit(cible, "old");
  fs::create_symlink(cible, lien);
  ASSERT_EQ(FowEcritAtomique(lien.c_str(), "linked", 6, 0644, nullptr), 0);
  EXPECT_TRUE(fs::is_symlink(lien));
  EXPECT_EQ(Lit(cible), "linked");
}

// What stands at the name and is not a file is never replaced.
TEST_F(Entier, AFolderAtTheNameIsLeftAndTheFailureNamed) {
  fs::create_directories(fichier + "/dedans");
  SFOWECHEC echec{};
  EXPECT_EQ(FowEcritAtomique(fichier.c_str(), "x", 1, 0644, &echec), FOW_ETAPE_RENOMME);
  EXPECT_NE(echec.err, 0);
  EXPECT_TRUE(fs::is_directory(fichier + "/dedans"));
  EXPECT_EQ(Noms(dossier), std::vector<std::string>{"TUILROND.ini"});
}

// The real case: a settings folder on a file system with no room left. The
// write fails (at the flush or the write, wherever the system says so), the
// old file is whole, and once room is made the next write goes through.
TEST_F(Entier, AFullFileSystemLeavesTheOldFileWhole) {
  const std::string monte = dossier + "/petit";
  fs::create_directories(monte);
  Montage montage;
  if (std::string r = montage.Tmpfs(monte, "16k"); !r.empty()) GTEST_SKIP() << r << " (needs root)";
  const std::string f = monte + "/TUILROND.ini", plein = monte + "/plein";
  const std::string ancien = "[General]\nBSTSCR0=50\nBSTLVL0=1\n";
  Ecrit(f, ancien);
  ASSERT_TRUE(Remplit(plein));  // no room left
  const std::string nouveau = "[General]\nBSTSCR0=160\nBSTLVL0=2\n" + std::string(3000, ';');
  SFOWECHEC echec{};
  const int etape = FowEcritAtomique(f.c_str(), nouveau.data(), nouveau.size(), 0644, &echec);
  EXPECT_NE(etape, 0);
  EXPECT_EQ(echec.err, ENOSPC) << FowEchecTexte(echec);
  EXPECT_EQ(Lit(f), ancien);
  EXPECT_EQ(Noms(monte), (std::vector<std::string>{"TUILROND.ini", "plein"}));
  fs::remove(plein);
  EXPECT_EQ(FowEcritAtomique(f.c_str(), nouveau.data(), nouveau.size(), 0644, &echec), 0);
  EXPECT_EQ(Lit(f), nouveau);
}

// The capped read: a regular file up to the cap; anything else refused at
// once with its reason, never blocking on a FIFO.
TEST_F(Entier, TheCappedReadTakesOnlyARegularFileWithinItsCap) {
  Ecrit(dossier + "/juste", std::string(100, 'a'));
  Ecrit(dossier + "/trop", std::string(101, 'a'));
  ASSERT_EQ(::mkfifo((dossier + "/fifo").c_str(), 0644), 0);
  struct Cas {
    const char *nom;
    int err;
    const char *raison;
  };
  const Cas cas[] = {
      {"juste", 0, ""},
      {"trop", EFBIG, "larger than 100 bytes"},
      {"fifo", ENODEV, "not a regular file"},
      {"", EISDIR, "a folder, not a file"},
      {"absent", ENOENT, "No such file or directory"},
  };
  for (const Cas &c : cas) {
    SCOPED_TRACE(c.nom);
    std::string octets = "reste";
    int err = -1;
    const std::string chemin = dossier + "/" + c.nom;
    EXPECT_EQ(FowLitEntier(chemin.c_str(), 100, &octets, &err), c.raison);
    EXPECT_EQ(err, c.err);
    EXPECT_EQ(octets, c.err == 0 ? std::string(100, 'a') : "");
  }
}

// A replay that cannot be saved: nothing of it is left in the folder, the
// caller is told, and standard error says so once for a run of failures;
// the next save that works puts the file in place.
TEST_F(Entier, AReplayThatCannotBeSavedIsToldOnceAndLeavesNothing) {
  ::setenv("XDG_DATA_HOME", dossier.c_str(), 1);
  const std::string replays = dossier + "/tuilerondo/replays";
  const int32_t meilleurs[3] = {0, 0, 0};
  FowPanneEcriture(FOW_ETAPE_VIDE, ENOSPC);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(FowRejeuSauve("replay text\n", 160, meilleurs), 4);
  EXPECT_EQ(FowRejeuSauve("replay text\n", 90, meilleurs), 4);
  const std::string dit = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(Noms(replays).empty());
  EXPECT_EQ(dit.rfind("tuilerondo: replay not saved: " + replays + "/", 0), 0u) << dit;
  EXPECT_NE(dit.find(": cannot flush: No space left on device\n"), std::string::npos) << dit;
  EXPECT_EQ(std::count(dit.begin(), dit.end(), '\n'), 1) << dit;
  FowPanneEcriture(FOW_ETAPE_AUCUNE, 0);
  EXPECT_EQ(FowRejeuSauve("replay text\n", 160, meilleurs), 0);
  ASSERT_EQ(Noms(replays).size(), 1u);
  EXPECT_EQ(Lit(replays + "/" + Noms(replays)[0]), "replay text\n");

  // With no usable data folder, it is said, and nothing is written.
  ::setenv("XDG_DATA_HOME", "relatif", 1);
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::unsetenv("HOME");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(FowRejeuSauve("replay text\n", 160, meilleurs), 4);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("HOME is not set"), std::string::npos);
  EXPECT_EQ(FowRejeuDossier(), "");
  if (!home.empty()) ::setenv("HOME", home.c_str(), 1);
  ::unsetenv("XDG_DATA_HOME");
}

// The per-user folders follow the XDG rules: an absolute value is taken, a
// relative one ignored for the default under HOME; with no usable HOME
// there is no folder at all (never "/.config" made up from nothing).
TEST(DossierUtilisateur, AbsoluteValuesOnlyAndNoneWithoutAHome) {
  struct Cas {
    const char *nom;
    const char *xdg;   // nullptr: unset
    const char *home;  // nullptr: unset
    const char *attendu;
  };
  const Cas cas[] = {
      {"absolute value", "/x/conf", "/home/a", "/x/conf"},
      {"relative value ignored", "conf", "/home/a", "/home/a/.config"},
      {"empty value ignored", "", "/home/a", "/home/a/.config"},
      {"unset", nullptr, "/home/a/", "/home/a/.config"},
      {"no HOME", nullptr, nullptr, ""},
      {"empty HOME", nullptr, "", ""},
      {"relative HOME", nullptr, "home", ""},
      {"HOME at the root", nullptr, "/", "/.config"},
      {"absolute value without HOME", "/x/conf", nullptr, "/x/conf"},
  };
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  const bool avaitHome = std::getenv("HOME") != nullptr;
  for (const Cas &c : cas) {
    SCOPED_TRACE(c.nom);
    if (c.xdg) ::setenv("TUILERONDO_TEST_XDG", c.xdg, 1);
    else ::unsetenv("TUILERONDO_TEST_XDG");
    if (c.home) ::setenv("HOME", c.home, 1);
    else ::unsetenv("HOME");
    EXPECT_EQ(FowDossierUtilisateur("TUILERONDO_TEST_XDG", ".config"), c.attendu);
  }
  if (avaitHome) ::setenv("HOME", home.c_str(), 1);
  else ::unsetenv("HOME");
  ::unsetenv("TUILERONDO_TEST_XDG");
}

}  // namespace
