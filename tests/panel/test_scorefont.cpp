// The dot font's table, its lookup and the setting of the panel's layout.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "score/scoreaff.h"

namespace {

// Rows top to bottom, # lit: bit 3 * r + (2 - c) for row r from the bottom.
int32_t DepuisMotif(const std::string &motif) {
  // Only '/', '#' and '.' count, so the spaces around each slash move neither row nor column. The
  // top left dot is bit 14 and the bottom right one bit 0. For '1' the lit bits are 13, 11, 10, 7,
  // 4, 2, 1 and 0, which gives 11415.
  int32_t v = 0;
  int rang = 4;
  int colonne = 0;
  for (char c : motif) {
    if (c == '/') {
      rang--;
      colonne = 0;
    } else if (c == '#' || c == '.') {
      if (c == '#') v |= 1 << (3 * rang + 2 - colonne);
      colonne++;
    }
  }
  return v;
}

// One expected row of the font. The entries of kGlyphes stand in the order of ScoreCarDef, because
// the test below compares the two row by row.
struct Glyphe {
  char car;
  const char *motif;
};

// Each character's look, drawn independently of the font's numbers.
const Glyphe kGlyphes[] = {
    {'S', "### / #.. / ### / ..# / ###"}, {'C', "### / #.. / #.. / #.. / ###"},
    {'O', "### / #.# / #.# / #.# / ###"}, {'R', "### / #.# / ### / ##. / #.#"},
    {'E', "### / #.. / ### / #.. / ###"}, {'L', "#.. / #.. / #.. / #.. / ###"},
    {'I', "### / .#. / .#. / .#. / ###"}, {'F', "### / #.. / ##. / #.. / #.."},
    {'1', ".#. / ##. / .#. / .#. / ###"}, {'2', "### / ..# / ### / #.. / ###"},
    {'3', "### / ..# / ### / ..# / ###"}, {'4', "#.. / #.. / ### / ..# / ..#"},
    {'5', "### / #.. / ### / ..# / ###"}, {'6', "##. / #.. / ### / #.# / ###"},
    {'7', "### / ..# / .#. / .#. / .#."}, {'8', "### / #.# / ### / #.# / ###"},
    {'9', "### / #.# / ### / ..# / ..#"}, {'T', "### / .#. / .#. / .#. / .#."},
    {'M', "#.# / ### / #.# / #.# / #.#"}, {'0', "### / #.# / #.# / #.# / ###"},
    {'G', "##. / #.. / #.# / #.# / ###"}, {'A', "### / #.# / ### / #.# / #.#"},
    {'V', "#.# / #.# / #.# / .#. / .#."}, {'!', ".#. / .#. / .#. / ... / .#."},
    {'Y', "#.# / #.# / .#. / .#. / .#."}, {'N', "#.# / ### / ### / #.# / #.#"},
};

}  // namespace

// Walks ScoreCarDef in step with kGlyphes. A wrong character stops the test at once, since every
// later row would then be compared with the wrong drawing.
TEST(Police, EveryGlyphHasTheDotsOfItsCharacterAndTheTableEndsAfterThem) {
  int rang = 0;
  for (const Glyphe &g : kGlyphes) {
    SCOPED_TRACE(std::string(1, g.car));
    ASSERT_EQ(ScoreCarDef[rang].car, g.car);
    EXPECT_EQ(ScoreCarDef[rang].definition, DepuisMotif(g.motif));
    // Five rows of three dots fill bits 0 to 14, so anything from bit 15 up would belong to no
    // dot.
    EXPECT_EQ(ScoreCarDef[rang].definition >> 15, 0);
    rang++;
  }
  // After the loop rang is 26, the row behind 'N'. It must hold zeros, as the mark that ends the
  // table.
  EXPECT_EQ(ScoreCarDef[rang].car, 0);
  EXPECT_EQ(ScoreCarDef[rang].definition, 0);
}

TEST(Police, EveryCharacterTheGameWritesIsInTheFontButTheSpace) {
  for (const char *texte : {"SCORE", "LIFE", "LEVEL", "TRYAGAIN", "GAMEOVER", "0123456789!"})
    for (const char *c = texte; *c; c++) EXPECT_GE(IDefFromCar(*c), 0) << *c;
}

// The match is on the exact character: capital 'O' is row 2 and zero is row 19, while lower case
// finds nothing. Character 0 gives -1 although the end row carries it, and '\xd3' is 'S' with its
// top bit set, which must not pass for row 0.
TEST(Police, LookupGivesTheFirstRowOfTheCharacterOrMinusOne) {
  struct Cas {
    char car;
    int32_t rang;
  };
  const Cas cas[] = {
      {'S', 0},  {'R', 3},  {'5', 12}, {'0', 19}, {'O', 2},  {'N', 25},
      {'a', -1}, {'s', -1}, {' ', -1}, {0, -1},   {'B', -1}, {'\xd3', -1},
  };
  for (const Cas &c : cas) EXPECT_EQ(IDefFromCar(c.car), c.rang) << static_cast<int>(c.car);
}

// ScoreAffSeg is global, so it is zeroed on both sides of each test and no layout reaches the next
// one.
class Disposition : public ::testing::Test {
 protected:
  void SetUp() override { std::memset(&ScoreAffSeg, 0, sizeof ScoreAffSeg); }
  void TearDown() override { std::memset(&ScoreAffSeg, 0, sizeof ScoreAffSeg); }
};

TEST_F(Disposition, TheGameLayoutTakesTheStepsFromThePictureTable) {
  ASSERT_EQ(ScoreAfficheInit("%05d", 380, 0, 200, 384, 107, 107, 108), 0);
  const SSCOREAFFSEG &a = ScoreAffSeg;
  EXPECT_STREQ(a.sf, "%05d");
  EXPECT_EQ(a.posx, 380);
  EXPECT_EQ(a.posy, 0);
  EXPECT_EQ(a.tx, 200);
  EXPECT_EQ(a.ty, 384);
  EXPECT_EQ(a.idtour, 107);
  EXPECT_EQ(a.idcar, 107);
  EXPECT_EQ(a.idfond, 108);
  EXPECT_EQ(a.pastour, 6);
  EXPECT_EQ(a.pascar, 6);
  EXPECT_EQ(a.pasfond, 6);
}

// Nine characters are the longest format taken: "SCORE%04d" passes and "0123456789" gives 1. The
// check must come before anything is stored, as the first layout has to survive all three
// refusals.
TEST_F(Disposition, FormatOfTenCharactersOrNoneIsRefusedAndChangesNothing) {
  ASSERT_EQ(ScoreAfficheInit("%05d", 380, 0, 200, 384, 107, 107, 108), 0);
  EXPECT_EQ(ScoreAfficheInit("0123456789", 1, 2, 3, 4, 73, 78, 79), 1);
  EXPECT_EQ(ScoreAfficheInit("0123456789ABCDEF", 1, 2, 3, 4, 73, 78, 79), 1);
  EXPECT_EQ(ScoreAfficheInit(nullptr, 1, 2, 3, 4, 73, 78, 79), 1);
  EXPECT_STREQ(ScoreAffSeg.sf, "%05d");
  EXPECT_EQ(ScoreAffSeg.posx, 380);
  EXPECT_EQ(ScoreAffSeg.idtour, 107);

  EXPECT_EQ(ScoreAfficheInit("SCORE%04d", 1, 2, 3, 4, 73, 78, 79), 0);
  EXPECT_STREQ(ScoreAffSeg.sf, "SCORE%04d");
}

// The pictures are checked in the order idtour, idcar, idfond, with codes 2, 3 and 4, and the
// first absent one ends the work. In the third case 110 is absent, so step 20 of picture 79 stays
// stored while the valid 108 is never reached.
TEST_F(Disposition, AnAbsentPictureGivesItsCodeAndKeepsWhatCameBefore) {
  struct Cas {
    int32_t idtour, idcar, idfond, code;
    int32_t pastour, pascar, pasfond;  // what stays stored
  };
  const Cas cas[] = {
      {-1, 107, 108, 2, 0, 0, 0}, {0, 107, 108, 2, 0, 0, 0},  {79, 110, 108, 3, 20, 0, 0},
      {107, 78, 69, 4, 6, 8, 0},  {101, 78, 70, 0, 8, 8, 32},
  };
  for (const Cas &c : cas) {
    // The fixture clears the layout once per test only, so each case needs its own clearing or the
    // steps of the case before would remain.
    std::memset(&ScoreAffSeg, 0, sizeof ScoreAffSeg);
    SCOPED_TRACE(c.code);
    EXPECT_EQ(ScoreAfficheInit("%d", 10, 20, 30, 40, c.idtour, c.idcar, c.idfond), c.code);
    EXPECT_STREQ(ScoreAffSeg.sf, "%d");
    EXPECT_EQ(ScoreAffSeg.posx, 10);
    EXPECT_EQ(ScoreAffSeg.ty, 40);
    EXPECT_EQ(ScoreAffSeg.pastour, c.pastour);
    EXPECT_EQ(ScoreAffSeg.pascar, c.pascar);
    EXPECT_EQ(ScoreAffSeg.pasfond, c.pasfond);
    // An id is stored only together with its step, so an expected step of 0 means that the id is
    // still the 0 left by the clearing.
    EXPECT_EQ(ScoreAffSeg.idtour, c.pastour ? c.idtour : 0);
    EXPECT_EQ(ScoreAffSeg.idcar, c.pascar ? c.idcar : 0);
    EXPECT_EQ(ScoreAffSeg.idfond, c.pasfond ? c.idfond : 0);
  }
}
