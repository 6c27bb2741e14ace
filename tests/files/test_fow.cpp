// The file service: slots, modes, block reads and writes, the bare-name search.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "layer/fow.h"
#include "support/monde.h"

namespace {

namespace fs = std::filesystem;

// Each byte depends on its position. With i * 7 alone the pattern would repeat every 256 bytes and
// every 4096-byte block would look the same; the i / 251 term shifts it, so byte 0 is 0 but byte
// 4096 is 16. Data taken from the wrong block therefore fails the comparison.
std::string Motif(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; i++) s[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
  return s;
}

// Returns the path it was given, so a test can create a file and name it in one expression.
// Missing parent folders are created, and an existing file is replaced whole.
std::string Ecrit(const std::string &chemin, const std::string &octets) {
  fs::create_directories(fs::path(chemin).parent_path());
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file. The bytes are thus in place before a test opens it through FowOuvre.
  std::ofstream(chemin, std::ios::binary | std::ios::trunc) << octets;
  return chemin;
}

// Reads through a stream of its own and not through the slots, so it shows what has reached the
// file, not what a slot still holds in its block. A file that cannot be opened also reads as an
// empty string.
std::string Contenu(const std::string &chemin) {
  std::ifstream in(chemin, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The folder is created if needed but not emptied: two calls with the same name give the same
// folder, with whatever was put in it before.
std::string Dossier(const std::string &nom) {
  std::string d = DossierTemporaire() + "/" + nom;
  fs::create_directories(d);
  return d;
}

// Every test leaves every slot free; this one checks it did.
class Fow : public ::testing::Test {
 protected:
  void TearDown() override {
    for (int i = 0; i < FOW_NBFIC; i++) {
      EXPECT_EQ(FOWFICOUVERT[i], 0) << "slot " << i << " left open";
      // The slot table is shared by the whole process, so a slot left open is also closed here;
      // otherwise one failing test would make the next ones fail on their slot numbers.
      if (FOWFICOUVERT[i]) FowFerme(i);
    }
  }
};

TEST_F(Fow, TheEleventhOpenIsRefusedAndChangesNothing) {
  std::string f = Ecrit(Dossier("onze") + "/f", "abc");
  int fics[FOW_NBFIC];
  for (int i = 0; i < FOW_NBFIC; i++) {
    ASSERT_EQ(FowOuvre(&fics[i], f.c_str(), 2), 0);
    EXPECT_EQ(fics[i], i);  // the lowest free slot each time
  }
  // No slot has a negative number, so finding -7 again shows that the refused open did not write
  // to its output.
  int onzieme = -7;
  EXPECT_EQ(FowOuvre(&onzieme, f.c_str(), 2), 1);
  EXPECT_EQ(onzieme, -7);
  // A freed slot in the middle is the next one given.
  ASSERT_EQ(FowFerme(4), 0);
  // Slots 0 to 3 and 5 to 9 are still open, so 4 is the only one to give. The loop below then
  // closes it too, through fics[4], which still holds 4.
  EXPECT_EQ(FowOuvre(&onzieme, f.c_str(), 2), 0);
  EXPECT_EQ(onzieme, 4);
  for (int fic : fics) EXPECT_EQ(FowFerme(fic), 0);
}

TEST_F(Fow, RefusedOpensLeaveTheSlotFree) {
  std::string present = Ecrit(Dossier("refus") + "/f", "abc");
  std::string absent = Dossier("refus") + "/absent";
  // Refusals come in two codes: 5 for a mode outside 1 to 3, tried on a file that exists so that
  // only the mode can be at fault, and 4 for a name that cannot be opened. The last name is one
  // character over the limit, the slash plus FOW_NOMMAX letters.
  struct Cas {
    const char *quoi;
    std::string nom;
    int mode;
    int attendu;
  } cas[] = {
      {"missing file, mode 2", absent, 2, 4},
      {"missing file, mode 3", absent, 3, 4},
      {"mode 0", present, 0, 5},
      {"mode 4", present, 4, 5},
      {"mode -1", present, -1, 5},
      {"a folder is no file", Dossier("refus"), 2, 4},
      {"empty name", "", 2, 4},
      {"name over the limit", "/" + std::string(FOW_NOMMAX, 'a'), 2, 4},
  };
  for (const Cas &c : cas) {
    int fic = -7;
    EXPECT_EQ(FowOuvre(&fic, c.nom.c_str(), c.mode), c.attendu) << c.quoi;
    EXPECT_EQ(fic, -7) << c.quoi;
    // The output is left unwritten on a refusal, so it cannot tell which slot might have been
    // taken; the whole table is looked at instead.
    for (int i = 0; i < FOW_NBFIC; i++) EXPECT_EQ(FOWFICOUVERT[i], 0) << c.quoi;
  }
}

TEST_F(Fow, ANameOfExactlyTheLimitIsAccepted) {
  std::string d = Dossier("limite");
  std::string nom = d + "/";
  // Pads the last part of the path until the whole name, folders included, is FOW_NOMMAX long. The
  // subtraction is unsigned, so the folder's own path has to be shorter than the limit.
  nom += std::string(FOW_NOMMAX - nom.size(), 'x');
  ASSERT_EQ(nom.size(), static_cast<size_t>(FOW_NOMMAX));
  Ecrit(nom, "ok");
  int fic;
  ASSERT_EQ(FowOuvre(&fic, nom.c_str(), 2), 0);
  char o[2];
  EXPECT_EQ(FowPrendBuffer(fic, o, 2), 2u);
  EXPECT_EQ(FowFerme(fic), 0);
}

TEST_F(Fow, ClosingASlotThatIsNotOpenReturns3) {
  // 0 and 9 are the two ends of the table, free at this point; -1 and 10 lie just outside it. Both
  // kinds get the same answer.
  for (int fic : {0, 9, -1, 10}) EXPECT_EQ(FowFerme(fic), 3) << fic;
  for (int fic : {0, -1, 10}) {
    EXPECT_EQ(FowSaute(fic, 0), 3);
    EXPECT_EQ(FowFlushBuffer(fic), 3);
    EXPECT_EQ(FowVerifBuffer(fic), 3);
    EXPECT_EQ(FowEcritBuffer(fic, "a", 1), 3);
    char o;
    // A read returns a byte count, not a code, so its refusal shows as 0, the same value as at the
    // end of a file.
    EXPECT_EQ(FowPrendBuffer(fic, &o, 1), 0u);
  }
}

TEST_F(Fow, TheFirstReadWithoutASeekStartsAtZero) {
  std::string octets = Motif(5000);
  std::string f = Ecrit(Dossier("debut") + "/f", octets);
  int fic;
  ASSERT_EQ(FowOuvre(&fic, f.c_str(), 2), 0);
  // A bloc of -1 means that no block is held yet: opening reads nothing, and the first read brings
  // in block 0.
  EXPECT_EQ(FOWFIC[fic].bloc, -1);
  std::string lu(10, '\0');
  EXPECT_EQ(FowPrendBuffer(fic, lu.data(), 10), 10u);
  EXPECT_EQ(lu, octets.substr(0, 10));
  EXPECT_EQ(FOWFIC[fic].bloc, 0);
  EXPECT_EQ(FowFerme(fic), 0);
}

TEST_F(Fow, ReadsAcrossBlocksAndUpToTheEnd) {
  std::string octets = Motif(3 * FOW_TAILLEBLOC + 100);
  std::string f = Ecrit(Dossier("blocs") + "/f", octets);
  // The file is 12388 bytes long: three full blocks and 100 bytes. The first case takes 6 bytes
  // from block 0 and 14 from block 1; the second starts at 100 and stops exactly at the file's
  // end; the fourth starts at 12348, where only 40 bytes are left.
  struct Cas {
    long depart;
    unsigned long n;
    unsigned long attendu;
  } cas[] = {
      {4090, 20, 20},                                 // crosses one block boundary
      {100, 3 * FOW_TAILLEBLOC, 3 * FOW_TAILLEBLOC},  // crosses three
      {4096, 4096, 4096},                             // exactly one block
      {3 * FOW_TAILLEBLOC + 60, 100, 40},             // fewer bytes left than asked
      {3 * FOW_TAILLEBLOC + 100, 10, 0},              // at the very end
      {0, 0, 0},                                      // nothing asked
  };
  for (const Cas &c : cas) {
    int fic;
    // Opened afresh for each case, so that no block or position left by the case before can help
    // the read.
    ASSERT_EQ(FowOuvre(&fic, f.c_str(), 2), 0);
    ASSERT_EQ(FowSaute(fic, c.depart), 0);
    std::string lu(c.n, '\0');
    EXPECT_EQ(FowPrendBuffer(fic, lu.data(), c.n), c.attendu) << c.depart;
    lu.resize(c.attendu);
    EXPECT_EQ(lu, octets.substr(c.depart, c.attendu)) << c.depart;
    // Once the end is reached, the next read gives nothing.
    if (c.attendu < c.n) {
      EXPECT_EQ(FowPrendBuffer(fic, lu.data(), 1), 0u);
    }
    EXPECT_EQ(FowFerme(fic), 0);
  }
}

TEST_F(Fow, SequentialReadsGoOnWhereTheLastStopped) {
  std::string octets = Motif(9000);
  std::string f = Ecrit(Dossier("suite") + "/f", octets);
  int fic;
  ASSERT_EQ(FowOuvre(&fic, f.c_str(), 2), 0);
  std::string tout;
  char morceau[777];
  // 777 does not divide 4096, so some reads straddle a block boundary: the sixth covers 3885 to
  // 4661. Eleven full pieces make 8547 bytes, the twelfth brings the last 453, and the thirteenth
  // returns 0 and ends the loop.
  for (unsigned long n; (n = FowPrendBuffer(fic, morceau, sizeof morceau)) > 0;) tout.append(morceau, n);
  EXPECT_EQ(tout, octets);
  EXPECT_EQ(FowFerme(fic), 0);
}

TEST_F(Fow, ASeekInsideTheHeldBlockMakesNoSystemCall) {
  std::string octets = Motif(3 * FOW_TAILLEBLOC);
  std::string f = Ecrit(Dossier("saut") + "/f", octets);
  int fic;
  ASSERT_EQ(FowOuvre(&fic, f.c_str(), 2), 0);
  // This first seek brings block 0 in, so it has to come before the counter is read. The three
  // seeks that follow stay within bytes 0 to 4095 and must add nothing to it.
  ASSERT_EQ(FowSaute(fic, 100), 0);
  unsigned long avant = FowAppelsSysteme();
  ASSERT_EQ(FowSaute(fic, 4000), 0);
  ASSERT_EQ(FowSaute(fic, 0), 0);
  ASSERT_EQ(FowSaute(fic, 4095), 0);
  EXPECT_EQ(FowAppelsSysteme(), avant);
  char o;
  EXPECT_EQ(FowPrendBuffer(fic, &o, 1), 1u);
  EXPECT_EQ(o, octets[4095]);
  // Another block is read once: a seek and a read.
  ASSERT_EQ(FowSaute(fic, 2 * FOW_TAILLEBLOC + 5), 0);
  // The count is taken again once block 2 is held, so that bringing it in is not charged to the
  // seek that follows.
  avant = FowAppelsSysteme();
  ASSERT_EQ(FowSaute(fic, 2 * FOW_TAILLEBLOC + 9), 0);
  EXPECT_EQ(FowAppelsSysteme(), avant);
  EXPECT_EQ(FowPrendBuffer(fic, &o, 1), 1u);
  EXPECT_EQ(o, octets[2 * FOW_TAILLEBLOC + 9]);
  EXPECT_EQ(FowFerme(fic), 0);
}

TEST_F(Fow, AReadAfterASeekPastTheEndFindsTheEnd) {
  // The end lies inside the last block: the buffer holds 100 valid bytes,
  // and the seek puts the position beyond them.
  std::string f = Ecrit(Dossier("passe") + "/f", Motif(FOW_TAILLEBLOC + 100));
  // The file ends at byte 4196. The offsets are 4197, just past the end; 8191, the last place in
  // the same block; and 20480, in a block the file does not have at all.
  for (long decalage : {FOW_TAILLEBLOC + 101L, FOW_TAILLEBLOC + 4095L, 5L * FOW_TAILLEBLOC}) {
    int fic;
    ASSERT_EQ(FowOuvre(&fic, f.c_str(), 2), 0);
    ASSERT_EQ(FowSaute(fic, decalage), 0);
    // The filler shows that a read returning 0 leaves the caller's buffer untouched, including by
    // stale bytes from the slot's block.
    std::string lu(8192, '#');
    EXPECT_EQ(FowPrendBuffer(fic, lu.data(), lu.size()), 0u) << decalage;
    EXPECT_EQ(lu, std::string(8192, '#')) << decalage;
    // Seeking back inside the file reads again.
    ASSERT_EQ(FowSaute(fic, 10), 0);
    EXPECT_EQ(FowPrendBuffer(fic, lu.data(), 1), 1u);
    EXPECT_EQ(FowFerme(fic), 0);
  }
}

TEST_F(Fow, ANegativeSeekIsRefusedAndChangesNothing) {
  std::string octets = Motif(100);
  std::string f = Ecrit(Dossier("negatif") + "/f", octets);
  int fic;
  ASSERT_EQ(FowOuvre(&fic, f.c_str(), 2), 0);
  ASSERT_EQ(FowSaute(fic, 7), 0);
  // One offset just below zero and one more than a block below. Only a nonzero answer is required,
  // not a given code; the read after them must still find byte 7, where the last good seek went.
  EXPECT_NE(FowSaute(fic, -1), 0);
  EXPECT_NE(FowSaute(fic, -5000), 0);
  char o;
  EXPECT_EQ(FowPrendBuffer(fic, &o, 1), 1u);
  EXPECT_EQ(o, octets[7]);
  EXPECT_EQ(FowFerme(fic), 0);
}

TEST_F(Fow, OpeningAndClosingAThousandTimes) {
  std::string f = Ecrit(Dossier("mille") + "/f", "z");
  for (int i = 0; i < 1000; i++) {
    int fic = -1;
    ASSERT_EQ(FowOuvre(&fic, f.c_str(), 2), 0) << i;
    // Getting slot 0 on each pass shows that the close before it gave the slot back at once.
    ASSERT_EQ(fic, 0) << i;
    char o = 0;
    ASSERT_EQ(FowPrendBuffer(fic, &o, 1), 1u);
    ASSERT_EQ(o, 'z');
    ASSERT_EQ(FowFerme(fic), 0) << i;
  }
}

TEST_F(Fow, ModeOneCreatesTruncatesAndHoldsTheFileAlone) {
  std::string f = Ecrit(Dossier("cree") + "/f", "an older and longer content");
  int fic, autre = -7;
  ASSERT_EQ(FowOuvre(&fic, f.c_str(), 1), 0);
  EXPECT_EQ(Contenu(f), "");
  // The hold applies to all three modes, and the refusal is the same 4 as for a missing file.
  // Closing the slot ends it, as the mode 2 open further down shows.
  EXPECT_EQ(FowOuvre(&autre, f.c_str(), 2), 4);
  EXPECT_EQ(FowOuvre(&autre, f.c_str(), 3), 4);
  EXPECT_EQ(FowOuvre(&autre, f.c_str(), 1), 4);
  EXPECT_EQ(autre, -7);
  EXPECT_EQ(FowEcritBuffer(fic, "hello", 5), 0);
  EXPECT_EQ(FowSaute(fic, 1), 0);  // a written file moves the system position only
  // The first write left the position at 5 and the seek moved it to 1, so these two bytes replace
  // the "el" of "hello".
  EXPECT_EQ(FowEcritBuffer(fic, "EL", 2), 0);
  EXPECT_EQ(FowFerme(fic), 0);
  EXPECT_EQ(Contenu(f), "hELlo");
  ASSERT_EQ(FowOuvre(&autre, f.c_str(), 2), 0);
  EXPECT_EQ(FowFerme(autre), 0);
  // A new file appears where the name says.
  std::string neuf = Dossier("cree") + "/neuf";
  ASSERT_EQ(FowOuvre(&fic, neuf.c_str(), 1), 0);
  EXPECT_EQ(FowFerme(fic), 0);
  EXPECT_TRUE(fs::exists(neuf));
}

TEST_F(Fow, ReadersShareAFile) {
  std::string f = Ecrit(Dossier("partage") + "/f", "ab");
  int a, b;
  ASSERT_EQ(FowOuvre(&a, f.c_str(), 2), 0);
  ASSERT_EQ(FowOuvre(&b, f.c_str(), 2), 0);
  int c = -7;
  EXPECT_EQ(FowOuvre(&c, f.c_str(), 1), 4);  // no one creates it over their heads
  EXPECT_EQ(FowFerme(a), 0);
  EXPECT_EQ(FowFerme(b), 0);
}

TEST_F(Fow, ModeThreeWritesDirectlyUntilABlockIsHeld) {
  std::string f = Ecrit(Dossier("direct") + "/f", "0123456789");
  int fic;
  ASSERT_EQ(FowOuvre(&fic, f.c_str(), 3), 0);
  // No seek or read has been made yet, so no block is held and the bytes go straight to the file
  // at position 0. The seek to 5 then loads block 0, and from there on writes change the block
  // only, until the close writes it back.
  EXPECT_EQ(FowEcritBuffer(fic, "ab", 2), 0);
  EXPECT_EQ(Contenu(f), "ab23456789");  // already in the file
  ASSERT_EQ(FowSaute(fic, 5), 0);
  EXPECT_EQ(FowEcritBuffer(fic, "XY", 2), 0);
  EXPECT_EQ(Contenu(f), "ab23456789");  // held in the block
  EXPECT_EQ(FowFerme(fic), 0);
  EXPECT_EQ(Contenu(f), "ab234XY789");
}

TEST_F(Fow, ASeekToAnotherBlockWritesTheHeldOneBack) {
  std::string octets(2 * FOW_TAILLEBLOC, '.');
  std::string f = Ecrit(Dossier("retour") + "/f", octets);
  int fic;
  ASSERT_EQ(FowOuvre(&fic, f.c_str(), 3), 0);
  ASSERT_EQ(FowSaute(fic, 10), 0);
  EXPECT_EQ(FowEcritBuffer(fic, "A", 1), 0);
  ASSERT_EQ(FowSaute(fic, FOW_TAILLEBLOC + 10), 0);
  octets[10] = 'A';
  // Checked before the close, which would also write the block back and so hide a seek that failed
  // to.
  EXPECT_EQ(Contenu(f), octets);
  char o;
  EXPECT_EQ(FowPrendBuffer(fic, &o, 1), 1u);
  // The same place in block 1 holds a dot, so an 'A' here would mean that the old block was still
  // being read.
  EXPECT_EQ(o, '.');
  EXPECT_EQ(FowFerme(fic), 0);
}

TEST_F(Fow, BufferedWritesCrossAnyNumberOfBlocks) {
  // Each write starts at 4000, 96 bytes before the end of block 0. A write of 96 fills the block
  // exactly, 300 runs 204 bytes into the next, and 9000 ends at 13000, passing over whole blocks
  // on the way.
  struct Cas {
    const char *quoi;
    size_t taille_fichier;
    long depart;
    size_t n;
  } cas[] = {
      {"inside one block", 3 * FOW_TAILLEBLOC, 4000, 50},
      {"up to the block's end", 3 * FOW_TAILLEBLOC, 4000, 96},
      {"across one boundary", 3 * FOW_TAILLEBLOC, 4000, 300},
      {"more than a block past its own", 3 * FOW_TAILLEBLOC, 4000, 9000},
      {"past the file's end", FOW_TAILLEBLOC + 10, 4000, 3 * FOW_TAILLEBLOC},
  };
  for (const Cas &c : cas) {
    std::string attendu(c.taille_fichier, '.');
    std::string f = Ecrit(Dossier("long") + "/f", attendu);
    std::string donnees = Motif(c.n);
    int fic;
    ASSERT_EQ(FowOuvre(&fic, f.c_str(), 3), 0);
    ASSERT_EQ(FowSaute(fic, c.depart), 0);
    EXPECT_EQ(FowEcritBuffer(fic, donnees.data(), static_cast<unsigned>(c.n)), 0) << c.quoi;
    EXPECT_EQ(FowFerme(fic), 0);
    // Two cases end past the file and make it grow: 9000 bytes from 4000 reach 13000 where the
    // file had 12288, and 12288 bytes from 4000 reach 16288 where it had 4106.
    if (attendu.size() < c.depart + c.n) attendu.resize(c.depart + c.n);
    attendu.replace(c.depart, c.n, donnees);
    EXPECT_EQ(Contenu(f), attendu) << c.quoi;
  }
}

TEST_F(Fow, AWriteAfterASeekPastTheEndFillsTheGapWithZeros) {
  std::string f = Ecrit(Dossier("trou") + "/f", "0123456789");
  int fic;
  ASSERT_EQ(FowOuvre(&fic, f.c_str(), 3), 0);
  // Leave other bytes in the buffer first, where the gap will be.
  ASSERT_EQ(FowSaute(fic, 0), 0);
  EXPECT_EQ(FowEcritBuffer(fic, "abcdefghijklmnopqrst", 20), 0);
  ASSERT_EQ(FowFerme(fic), 0);
  // Cuts the file back to 10 bytes. The reopen gets slot 0 again, whose buffer may still hold
  // "klmnopqrst" at 10 to 19; writing at 20 must turn that gap into zeros, not let the old letters
  // through.
  Ecrit(f, "0123456789");
  ASSERT_EQ(FowOuvre(&fic, f.c_str(), 3), 0);
  ASSERT_EQ(FowSaute(fic, 20), 0);
  EXPECT_EQ(FowEcritBuffer(fic, "Z", 1), 0);
  EXPECT_EQ(FowFerme(fic), 0);
  EXPECT_EQ(Contenu(f), std::string("0123456789") + std::string(10, '\0') + "Z");
}

// The bare-name search, each case in a clean set of folders.
class Recherche : public Fow {
 protected:
  // The current folder and the variables are saved before they are changed, as TearDown can only
  // put back what was noted here. The folders of the search are only named, not created: a test
  // adds the ones it needs by writing files into them.
  void SetUp() override {
    racine =
        Dossier("recherche-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    ancien = fs::current_path();
    fs::create_directories(racine + "/courant");
    fs::current_path(racine + "/courant");
    Garde("XDG_DATA_HOME");
    Garde("XDG_DATA_DIRS");
    Garde("HOME");
    Garde("PATH");
    setenv("XDG_DATA_HOME", (racine + "/home").c_str(), 1);
    setenv("XDG_DATA_DIRS", (racine + "/a:" + racine + "/b").c_str(), 1);
    setenv("HOME", (racine + "/maison").c_str(), 1);
  }
  void TearDown() override {
    FowNomAssigne("", nullptr);
    fs::current_path(ancien);
    for (auto &[nom, valeur] : gardes) {
      // A variable that was not set before is unset again, since set-but-empty is a different
      // state from unset.
      if (valeur) setenv(nom.c_str(), valeur->c_str(), 1);
      else unsetenv(nom.c_str());
    }
    // Removing a path that does not exist is no error, so a test may list a file before creating
    // it.
    for (const std::string &f : aEffacer) fs::remove(f);
    // This override replaces the base class's TearDown, so the check for open slots runs only
    // because it is called here.
    Fow::TearDown();
  }
  void Garde(const std::string &nom) {
    // The value is copied at once, because a later setenv may invalidate the pointer that getenv
    // returned.
    const char *v = std::getenv(nom.c_str());
    gardes.emplace_back(nom, v ? std::optional<std::string>(v) : std::nullopt);
  }
  // What a mode 2 open of nom reads, or "(none)".
  std::string Lit(const std::string &nom) {
    int fic;
    if (FowOuvre(&fic, nom.c_str(), 2) != 0) return "(none)";
    char o[64];
    unsigned long n = FowPrendBuffer(fic, o, sizeof o);
    FowFerme(fic);
    // The buffer has no terminating zero, so the length comes from the read. An empty file gives
    // "", which stays distinct from "(none)".
    return std::string(o, n);
  }
  // On Linux /proc/self/exe links to the running executable, so the test program's own folder
  // plays the part of the program folder. It cannot be moved under racine like the others.
  std::string DossierProgramme() { return fs::canonical("/proc/self/exe").parent_path().string(); }
  std::string racine;
  fs::path ancien;
  std::vector<std::pair<std::string, std::optional<std::string>>> gardes;
  // Files written beside the test program, outside racine, which have to be removed one by one.
  std::vector<std::string> aEffacer;
};

TEST_F(Recherche, FoldersAreSearchedInOrder) {
  // The process number keeps two runs of the same test program from meeting in its folder, which
  // they share.
  std::string nom = "cherche-" + std::to_string(getpid()) + ".dat";
  std::string programme = DossierProgramme() + "/" + nom;
  // Listed before the file exists, so that it is removed even if the test stops halfway.
  aEffacer.push_back(programme);
  // From the last folder searched to the first: each one added wins.
  EXPECT_EQ(Lit(nom), "(none)");
  Ecrit(racine + "/b/tuilerondo/" + nom, "second data folder");
  EXPECT_EQ(Lit(nom), "second data folder");
  Ecrit(racine + "/a/tuilerondo/" + nom, "first data folder");
  EXPECT_EQ(Lit(nom), "first data folder");
  Ecrit(racine + "/home/tuilerondo/" + nom, "user data folder");
  EXPECT_EQ(Lit(nom), "user data folder");
  // An installed program's data: share/tuilerondo beside its bin/.
  std::string installe = DossierProgramme() + "/../share/tuilerondo/" + nom;
  aEffacer.push_back(installe);
  Ecrit(installe, "installed data folder");
  EXPECT_EQ(Lit(nom), "installed data folder");
  Ecrit(racine + "/courant/" + nom, "current folder");
  EXPECT_EQ(Lit(nom), "current folder");
  Ecrit(programme, "program folder");
  EXPECT_EQ(Lit(nom), "program folder");
}

TEST_F(Recherche, WithoutXdgDataHomeTheHomeFolderIsUsed) {
  unsetenv("XDG_DATA_HOME");
  unsetenv("XDG_DATA_DIRS");
  Ecrit(racine + "/maison/.local/share/tuilerondo/m.dat", "home");
  EXPECT_EQ(Lit("m.dat"), "home");
}

TEST_F(Recherche, TheProgramSearchPathIsNeverUsed) {
  Ecrit(racine + "/chemin/p.dat", "path");
  // PATH then names only the folder that holds the file, so a search that used it would be sure to
  // find it. TearDown restores the variable.
  setenv("PATH", (racine + "/chemin").c_str(), 1);
  EXPECT_EQ(Lit("p.dat"), "(none)");
}

TEST_F(Recherche, ANameWithAFolderPartIsOpenedAsGiven) {
  Ecrit(racine + "/home/tuilerondo/sous/d.dat", "searched");
  Ecrit(racine + "/a/tuilerondo/d.dat", "searched");
  EXPECT_EQ(Lit("sous/d.dat"), "(none)");
  // A leading "./" already counts as a folder part, so the d.dat in the first data folder is not
  // found.
  EXPECT_EQ(Lit("./d.dat"), "(none)");
  Ecrit(racine + "/courant/sous/d.dat", "as given");
  EXPECT_EQ(Lit("sous/d.dat"), "as given");
}

TEST_F(Recherche, AFileToCreateGoesToTheCurrentFolder) {
  Ecrit(racine + "/a/tuilerondo/c.dat", "data");
  int fic;
  // Opening "c.dat" for reading would find the one in the data folder; creating it skips the
  // search, and that file keeps its content.
  ASSERT_EQ(FowOuvre(&fic, "c.dat", 1), 0);
  EXPECT_EQ(FowEcritBuffer(fic, "new", 3), 0);
  EXPECT_EQ(FowFerme(fic), 0);
  EXPECT_EQ(Contenu(racine + "/courant/c.dat"), "new");
  EXPECT_EQ(Contenu(racine + "/a/tuilerondo/c.dat"), "data");
}

// A name mapped to a file of its own (the command line's --levels) opens that
// file as given, relative to the current folder: never a searched one, not
// even when the mapped file is missing.
TEST_F(Recherche, AMappedNameOpensItsOwnFileAndNoSearchedOne) {
  Ecrit(racine + "/courant/n.dat", "current folder");
  Ecrit(racine + "/a/tuilerondo/n.dat", "searched");
  Ecrit(racine + "/a/tuilerondo/seul.dat", "searched");
  Ecrit(racine + "/courant/sous/m.dat", "below the current folder");
  Ecrit(racine + "/ailleurs/m.dat", "elsewhere");
  struct Cas {
    std::string chemin;  // what n.dat is mapped to
    const char *lu;      // what opening n.dat reads
  };
  const Cas cas[] = {
      {racine + "/ailleurs/m.dat", "elsewhere"},
      {"sous/m.dat", "below the current folder"},
      {"seul.dat", "(none)"},              // a bare name, yet not searched
      {racine + "/absent.dat", "(none)"},  // no falling back on n.dat found by name
      {racine + "/ailleurs", "(none)"},    // a folder
  };
  for (const Cas &c : cas) {
    SCOPED_TRACE(c.chemin);
    // Nothing is cleared between cases: assigning a path to a name already mapped replaces the
    // earlier one.
    FowNomAssigne("n.dat", c.chemin.c_str());
    EXPECT_EQ(Lit("n.dat"), c.lu);
    // The mapped path is given back even when nothing can be opened there.
    EXPECT_EQ(FowNomChemin("n.dat"), c.chemin);
    EXPECT_EQ(Lit("seul.dat"), "searched");  // other names as before
    EXPECT_STREQ(FowNomChemin("seul.dat"), "seul.dat");
  }
  // A null path drops the mapping, and the name is searched for again as if it had never been
  // mapped.
  FowNomAssigne("n.dat", nullptr);
  EXPECT_EQ(Lit("n.dat"), "current folder");
  EXPECT_STREQ(FowNomChemin("n.dat"), "n.dat");
}

// What FowDitRecherche writes to standard error.
std::string DitRecherche(const char *nom) {
  std::string sortie = DossierTemporaire() + "/stderr.txt";
  // Anything already waiting in stderr's buffer goes out first, or it would end up in the captured
  // text.
  std::fflush(stderr);
  // A second descriptor keeps the real standard error while descriptor 2 points at the file; the
  // last dup2 puts it back.
  int garde = dup(2);
  int f = open(sortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(f, 2);
  close(f);
  FowDitRecherche(nom);
  // Flushed while descriptor 2 is still the file; later, the buffered text would go to the real
  // standard error and be missing from the result.
  std::fflush(stderr);
  dup2(garde, 2);
  close(garde);
  return Contenu(sortie);
}

// One line per place the search looks at, in the search's order, up to the
// first file it would open, each with the reason it was not taken there.
TEST_F(Recherche, WhereANameWasLookedForIsToldLineByLine) {
  const std::string nom = "dit-" + std::to_string(getpid()) + ".dat";
  const std::string absent = ": No such file or directory\n";
  std::string lignes = DitRecherche(nom.c_str());
  const std::string attendues[] = {
      DossierProgramme() + "/" + nom + absent,
      racine + "/courant/" + nom + absent,  // the current folder, named in full
      DossierProgramme() + "/../share/tuilerondo/" + nom + absent,
      racine + "/home/tuilerondo/" + nom + absent,
      racine + "/a/tuilerondo/" + nom + absent,
      racine + "/b/tuilerondo/" + nom + absent,
  };
  size_t depuis = 0;
  for (const std::string &a : attendues) {
    // Each search starts where the line before it ended, so a line that is present but too early
    // counts as missing. After a miss the starting point stays put, and the remaining lines are
    // still checked.
    size_t ou = lignes.find("tuilerondo: " + a, depuis);
    EXPECT_NE(ou, std::string::npos) << a << "missing or out of order in\n" << lignes;
    if (ou != std::string::npos) depuis = ou + a.size();
  }

  // A folder of that name is passed over; the first file found ends the list.
  fs::create_directories(racine + "/courant/" + nom);
  // An empty file is enough: the list must stop at a file that exists, whatever it holds.
  Ecrit(racine + "/home/tuilerondo/" + nom, "");
  lignes = DitRecherche(nom.c_str());
  EXPECT_NE(lignes.find("tuilerondo: " + racine + "/courant/" + nom + ": a folder, not a file\n"),
            std::string::npos)
      << lignes;
  EXPECT_NE(lignes.find("tuilerondo: " + racine + "/home/tuilerondo/" + nom +
                        ": found, but the game cannot use it\n"),
            std::string::npos)
      << lignes;
  // The first data folder comes right after the user's in the search, so its absence shows that
  // the list ended at the file found.
  EXPECT_EQ(lignes.find("/a/tuilerondo/"), std::string::npos) << "looked further:\n" << lignes;
  // The FIFO below takes this same path, and mkfifo fails if anything already stands there.
  fs::remove(racine + "/courant/" + nom);

  // A FIFO is named without being opened, which would hold the program up.
  std::string fifo = racine + "/courant/" + nom;
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  lignes = DitRecherche(nom.c_str());
  EXPECT_NE(lignes.find("tuilerondo: " + fifo + ": not a plain file\n"), std::string::npos) << lignes;
  fs::remove(fifo);

  // A mapped name: its one file, and nothing searched.
  FowNomAssigne(nom.c_str(), "perdu/x.DEC");
  // The whole output is compared, so a second line would fail the test. The mapped path is printed
  // as it was assigned, without the current folder in front.
  EXPECT_EQ(DitRecherche(nom.c_str()), "tuilerondo: perdu/x.DEC" + absent);
}

}  // namespace
