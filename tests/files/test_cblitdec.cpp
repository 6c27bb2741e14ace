// The level file reader: decoding the records, finding them, and files that
// are not what they should be.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "layer/fow.h"
#include "playfield/cblitdec.h"
#include "support/monde.h"

namespace {

namespace fs = std::filesystem;

// A record: a 4-byte length (given, or the size of the runs) and the runs.
struct Record {
  std::string runs;
  int64_t longueur = -1;  // -1: the size of runs
};

std::string Le32(int64_t v) {
  std::string s;
  for (int i = 0; i < 4; i++) s.push_back(static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xff));
  return s;
}

std::string Entete(int16_t ntableau) {
  std::string h(36, '\0');
  h.replace(0, 4, "NOM!");
  h.replace(20, 10, "symbolesXY");
  h[30] = static_cast<char>(ntableau & 0xff);
  h[31] = static_cast<char>((ntableau >> 8) & 0xff);
  return h;
}

std::string Octets(int16_t ntableau, const std::vector<Record> &records) {
  std::string f = Entete(ntableau);
  for (const Record &r : records)
    f += Le32(r.longueur < 0 ? static_cast<int64_t>(r.runs.size()) : r.longueur) + r.runs;
  return f;
}

std::string Suite(int compte, char c) { return std::string{static_cast<char>(compte), c}; }

// The file is written in the current folder of the test program and
// opened by its bare name, as the game opens its own.
std::string Ecrit(const std::string &octets) {
  fs::current_path(DossierTemporaire());
  std::ofstream("LECTURE.DEC", std::ios::binary | std::ios::trunc) << octets;
  return "LECTURE.DEC";
}

// Reads level ntab of a file holding these bytes; the grid as a string.
std::string Niveau(const std::string &octets, int32_t ntab) {
  SKBFICDECORS *dec = KbLitInitDec(Ecrit(octets).c_str());
  if (!dec) return "(refused)";
  std::string grille(457, '\1');
  int32_t r = KbLitDec(dec, grille.data(), ntab);
  KbFreeDec(dec);
  EXPECT_EQ(grille[456], '\1') << "the byte after the last cell was written";
  if (r != 0) return "(result " + std::to_string(r) + ")";
  return grille.substr(0, 456);
}

// 456 cells: the given ones first, '.' after.
std::string Cellules(const std::string &debut) {
  std::string g = debut.substr(0, 456);
  g.resize(456, '.');
  return g;
}

class Lecteur : public ::testing::Test {
 protected:
  void TearDown() override {
    for (int i = 0; i < FOW_NBFIC; i++) EXPECT_EQ(FOWFICOUVERT[i], 0) << "file slot " << i << " left open";
  }
};

TEST_F(Lecteur, DecodesRuns) {
  std::string r127 = Suite(127, '1') + Suite(127, '2') + Suite(127, '3');  // 381 cells
  struct Cas {
    const char *quoi;
    std::string runs;
    std::string attendu;
  } cas[] = {
      {"no runs at all", "", Cellules("")},
      {"runs short of the grid", Suite(3, '1') + Suite(2, 'X'), Cellules("111XX")},
      {"a row of walls", Suite(19, '.') + Suite(19, 'X'),
       Cellules(std::string(19, '.') + std::string(19, 'X'))},
      {"counts 0 and 0x80 to 0xFF write nothing",
       Suite(0, '1') + Suite(0x80, '2') + Suite(0xC3, '3') + Suite(0xFF, '4') + Suite(2, '5') +
           Suite(0x90, '6') + Suite(1, '7'),
       Cellules("557")},
      {"runs beyond the grid, cut inside a run", r127 + Suite(100, '4') + Suite(50, '5'),
       std::string(127, '1') + std::string(127, '2') + std::string(127, '3') + std::string(75, '4')},
      {"runs exactly filling the grid, then more", r127 + Suite(75, '4') + Suite(9, '5'),
       std::string(127, '1') + std::string(127, '2') + std::string(127, '3') + std::string(75, '4')},
  };
  for (const Cas &c : cas) EXPECT_EQ(Niveau(Octets(1, {{c.runs}}), 0), c.attendu) << c.quoi;
}

TEST_F(Lecteur, FindsEachRecordAfterTheOnesBefore) {
  std::vector<Record> records;
  for (int k = 0; k < 5; k++) records.push_back({Suite(k + 1, static_cast<char>('1' + k)) + Suite(1, 'X')});
  std::string octets = Octets(5, records);
  // Record 1 lies at 36 + 4 + the length of record 0.
  ASSERT_EQ(octets.substr(36 + 4 + 4, 4), Le32(4));
  struct Cas {
    int32_t ntab;
    std::string attendu;
  } cas[] = {
      {0, Cellules("1X")},     {1, Cellules("22X")},
      {4, Cellules("55555X")}, {5, Cellules("1X")},  // the level after the last is the first again
      {7, Cellules("333X")},
  };
  for (const Cas &c : cas) EXPECT_EQ(Niveau(octets, c.ntab), c.attendu) << c.ntab;
}

TEST_F(Lecteur, RecordsBeyondTheAnnouncedCountAreNeverRead) {
  std::vector<Record> records;
  for (int k = 0; k < 5; k++) records.push_back({Suite(1, static_cast<char>('1' + k))});
  std::string octets = Octets(3, records);
  EXPECT_EQ(Niveau(octets, 2), Cellules("3"));
  EXPECT_EQ(Niveau(octets, 3), Cellules("1"));
  EXPECT_EQ(Niveau(octets, 4), Cellules("2"));
  EXPECT_EQ(Niveau(octets, -1), Cellules("3"));
}

TEST_F(Lecteur, KeepsTheHeaderAndTheName) {
  SKBFICDECORS *dec = KbLitInitDec(Ecrit(Octets(2, {{Suite(1, '1')}, {Suite(1, '2')}})).c_str());
  ASSERT_NE(dec, nullptr);
  EXPECT_STREQ(dec->nom, "LECTURE.DEC");
  EXPECT_EQ(std::string(dec->symbole, 10), "symbolesXY");
  EXPECT_EQ(dec->ntableau, 2);
  EXPECT_NE(dec->ptbuffer, nullptr);
  KbFreeDec(dec);
}

TEST_F(Lecteur, TheFileIsOpenedAgainForEveryLevel) {
  SKBFICDECORS *dec = KbLitInitDec(Ecrit(Octets(2, {{Suite(1, '1')}, {Suite(1, '2')}})).c_str());
  ASSERT_NE(dec, nullptr);
  char grille[456];
  for (int niveau = 0; niveau < 200; niveau++) {
    ASSERT_EQ(KbLitDec(dec, grille, niveau % 2), 0) << niveau;
    ASSERT_EQ(grille[0], niveau % 2 ? '2' : '1');
  }
  // Once the file is gone, a load says so and leaves the grid alone.
  fs::remove("LECTURE.DEC");
  std::string avant(grille, 456);
  EXPECT_EQ(KbLitDec(dec, grille, 1), 1);
  EXPECT_EQ(std::string(grille, 456), avant);
  KbFreeDec(dec);
}

TEST_F(Lecteur, RefusesWhatIsNoLevelFile) {
  std::string bon = Octets(1, {{Suite(1, '1')}});
  struct Cas {
    const char *quoi;
    std::string octets;
  } cas[] = {
      {"empty file", ""},
      {"one byte", "x"},
      {"header one byte short", bon.substr(0, 35)},
      {"no level", Octets(0, {{Suite(1, '1')}})},
      {"a negative count of levels", Octets(-3, {{Suite(1, '1')}})},
  };
  for (const Cas &c : cas) EXPECT_EQ(Niveau(c.octets, 0), "(refused)") << c.quoi;
  EXPECT_EQ(KbLitInitDec("NO-SUCH-FILE.DEC"), nullptr);
  // The descriptor keeps the name for every later load: a name it cannot
  // hold whole is refused.
  EXPECT_EQ(KbLitInitDec("A-NAME-OF-20-CHARS.X"), nullptr);
  // A header and nothing more is a file of empty levels.
  EXPECT_EQ(Niveau(bon.substr(0, 36), 0), Cellules(""));
}

TEST_F(Lecteur, LoadsWhatItSafelyCanOfBrokenRecords) {
  // A record longer than the buffer: only its first 4060 bytes are read.
  std::string long_runs;
  for (int i = 0; i < 2029; i++) long_runs += Suite(0, '1');
  long_runs += Suite(3, '5') + Suite(5, '2');  // the second run lies past byte 4060
  ASSERT_EQ(long_runs.size(), 4062u);
  std::string apres_long = Octets(2, {{long_runs}, {Suite(2, '4')}});
  // An odd length: the last count has no character.
  std::string impair = Octets(2, {{Suite(2, '1') + std::string(1, '\x05')}, {Suite(1, '6')}});
  // A negative length is no length: the next record follows at once.
  std::string negatif = Octets(2, {{"", -8}, {Suite(1, '7')}});
  // The file ends inside a record, or before the records it announces.
  std::string coupe = Octets(1, {{Suite(2, '3') + Suite(4, '4'), 40}});
  std::string manque = Octets(3, {{Suite(1, 'V')}});
  std::string enorme = Octets(3, {{Suite(1, 'V'), 0x7fffffff}, {Suite(1, 'P'), 0x7fffffff}});
  struct Cas {
    const char *quoi;
    std::string octets;
    int32_t ntab;
    std::string attendu;
  } cas[] = {
      {"long record", apres_long, 0, Cellules("555")},
      {"record after a long one", apres_long, 1, Cellules("44")},
      {"odd length", impair, 0, Cellules("11")},
      {"record after an odd one", impair, 1, Cellules("6")},
      {"negative length", negatif, 0, Cellules("")},
      {"record after a negative length", negatif, 1, Cellules("7")},
      {"file ends inside the record", coupe, 0, Cellules("334444")},
      {"a record the file lacks", manque, 2, Cellules("")},
      {"the length the file lacks", manque + "\x01", 1, Cellules("")},
      // Its 4060 bytes run on into the next record, read as its own runs.
      {"huge length", enorme, 0, Cellules("VP")},
      {"after a huge length", enorme, 2, Cellules("")},
  };
  for (const Cas &c : cas) EXPECT_EQ(Niveau(c.octets, c.ntab), c.attendu) << c.quoi;
}

TEST_F(Lecteur, TheTestWorldOpensItsLevelsByBareName) {
  MondeDebut({"123\nXXX", "V"});
  ASSERT_NE(fd, nullptr);
  EXPECT_EQ(fd->ntableau, 2);
  char grille[456];
  ASSERT_EQ(KbLitDec(fd, grille, 0), 0);
  EXPECT_EQ(std::string(grille, 22), "123" + std::string(16, '.') + "XXX");
  MondeFin();
}

}  // namespace
