// The play-field grid: pixel to cell, the cell under a sprite, counting and
// the character table's lookups.
#include <gtest/gtest.h>

#include "engine/sprindex.h"
#include "field/terrain.h"
#include "playfield/cblitdec.h"

namespace {

class GrilleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SprDonneesInit();
    Grille("");
  }
  void TearDown() override {
    for (char &c : mbvdecors) c = 0;
    SprDonneesInit();
  }
};

}  // namespace

TEST(PacXYToFondXY1, MapsPixelsToColumnsAndRowsWithRowZeroAtTheTop) {
  struct {
    int32_t x, y, col, lig;
  } cas[] = {
      {0, 0, 0, 23},      // bottom-left pixel
      {379, 383, 18, 0},  // top-right pixel
      {0, 368, 0, 0},     // lowest pixel of row 0
      {0, 367, 0, 1},     // highest pixel of row 1
      {19, 0, 0, 23},     // last pixel of column 0
      {20, 0, 1, 23},     // first pixel of column 1
      {206, 52, 10, 20},  // the ball's serve position
  };
  for (auto c : cas) {
    int32_t col = -99, lig = -99;
    PacXYToFondXY1(c.x, c.y, &col, &lig);
    EXPECT_EQ(col, c.col) << c.x << "," << c.y;
    EXPECT_EQ(lig, c.lig) << c.x << "," << c.y;
  }
}

TEST_F(GrilleTest, CellUnderASpriteIsTheOneUnderItsPictureCentre) {
  // Each case marks the one cell the centre must fall in.
  struct {
    int32_t id, posx, posy, col, lig;
  } cas[] = {
      {78, 206, 52, 10, 20},  // ball: centre (210, 56)
      {78, 15, 100, 0, 17},   // ball centre at x 19: still column 0
      {78, 16, 100, 1, 17},   // ball centre at x 20: column 1
      {78, 100, 364, 5, 0},   // ball centre at y 368: row 0
      {78, 100, 363, 5, 1},   // ball centre at y 367: row 1
      {105, 100, 364, 5, 0},  // the super ball is measured the same
      {101, 100, 368, 5, 0},  // missile at 368: centre y 376, row 0
      {101, 100, 352, 5, 1},  // missile centre y 360: row 1
  };
  for (auto c : cas) {
    Grille("");
    Cellule(c.col, c.lig) = '3';
    SOWSPRITE s = SpriteTab[SPR_BOULE];
    s.id = c.id;
    s.posx = c.posx;
    s.posy = c.posy;
    EXPECT_EQ(PacQuelFond1(&s), '3') << c.id << " at " << c.posx << "," << c.posy;
    Cellule(c.col, c.lig) = '.';
    EXPECT_EQ(PacQuelFond1(&s), '.') << c.id << " at " << c.posx << "," << c.posy;
  }
}

TEST_F(GrilleTest, CentreOffTheFieldReadsAsAnEmptyCell) {
  // A grid of walls: any cell read inside the grid answers 'X'. These
  // centres lie off the field, some where a truncating division would still
  // land on a cell of the grid (x or y of -1 to -19) or wrap to the next row.
  Grille("");
  for (int i = 0; i < 456; i++) mbvdecors[i] = 'X';
  struct {
    int32_t posx, posy;
  } cas[] = {
      {-5, 100},   // centre x -1
      {-50, 100},  // far left
      {376, 100},  // centre x 380: one past the last column
      {100, -10},  // centre y -6
      {100, 380},  // centre y 384: one past row 0
      {100000, 100000}, {-100000, -100000},
  };
  for (auto c : cas) {
    SOWSPRITE s = SpriteTab[SPR_BOULE];
    s.posx = c.posx;
    s.posy = c.posy;
    EXPECT_EQ(PacQuelFond1(&s), '.') << c.posx << "," << c.posy;
  }
  // The edges of the field are still on it.
  SOWSPRITE s = SpriteTab[SPR_BOULE];
  for (auto p : {std::pair{-4, -4}, std::pair{375, 379}}) {
    s.posx = p.first;
    s.posy = p.second;
    EXPECT_EQ(PacQuelFond1(&s), 'X') << p.first << "," << p.second;
  }
}

TEST_F(GrilleTest, CountingLooksAtTheCellsOnlyNotTheSpareByte) {
  Grille(
      "1X.\n"
      "..X\n");
  Cellule(18, 23) = '7';
  mbvdecors[456] = '7';  // the spare byte belongs to no cell
  EXPECT_EQ(NbDec1Car('X'), 2);
  EXPECT_EQ(NbDec1Car('1'), 1);
  EXPECT_EQ(NbDec1Car('7'), 1);
  EXPECT_EQ(NbDec1Car('.'), 456 - 4);
  EXPECT_EQ(NbDec1Car('Z'), 0);
  mbvdecors[456] = 0;
}

TEST(KbIdBmpFromChar, FirstMatchWinsAndTheEndRowStopsTheWalk) {
  const SKBCHARIDBMP table[] = {{'a', 5}, {'b', 6}, {'a', 7}, {0, 99}, {'z', 8}};
  EXPECT_EQ(KbIdBmpFromChar(table, 'a'), 5);
  EXPECT_EQ(KbIdBmpFromChar(table, 'b'), 6);
  EXPECT_EQ(KbIdBmpFromChar(table, 'z'), -1);  // past the end row
  EXPECT_EQ(KbIdBmpFromChar(table, 0), -1);    // 0 is the end, never a match
  EXPECT_EQ(KbIdBmpFromChar(table, 'q'), -1);
}

TEST(Mbiddecors, EveryCellCharacterHasItsPictureAndRow) {
  struct {
    char car;
    int32_t idbmp, ligne;
  } cas[] = {
      {'.', 106, 0}, {'1', 73, 1},  {'2', 74, 2},   {'3', 75, 3},   {'4', 76, 4},
      {'5', 77, 5},  {'X', 79, 6},  {'V', 76, 7},   {'P', 75, 8},   {'S', 74, 9},
      {'B', 75, 10}, {'M', 76, 11}, {'6', 109, 12}, {'7', 109, 13}, {'R', 77, 14},
  };
  for (auto c : cas) {
    EXPECT_EQ(KbIdBmpFromChar(mbiddecors, c.car), c.idbmp) << c.car;
    EXPECT_EQ(Dec1CarPlace(c.car), c.ligne) << c.car;
    EXPECT_GE(IFromSprBmp(c.idbmp), 0) << c.car;  // the picture is in the store's table
  }
  EXPECT_EQ(mbiddecors[15].car, 0);
  EXPECT_EQ(Dec1CarPlace('Z'), -1);
  EXPECT_EQ(Dec1CarPlace(0), -1);
  EXPECT_EQ(KbIdBmpFromChar(mbiddecors, 'Z'), -1);
  EXPECT_EQ(MBPACDEC1.buffer, mbvdecors);
  EXPECT_EQ(MBPACDEC1.idchar, mbiddecors);
  EXPECT_EQ(MBPACDEC1.tx * MBPACDEC1.basex, 380);
  EXPECT_EQ(MBPACDEC1.ty * MBPACDEC1.basey, 384);
}

TEST_F(GrilleTest, PictureRowOfACellFallsBackToTheEmptyCell) {
  Grille("3Z");
  const int32_t vide = IFromSprBmp(106);
  struct {
    int32_t ix, iy, ligne;
  } cas[] = {
      {0, 0, IFromSprBmp(75)},  // '3'
      {1, 0, vide},             // 'Z' has no picture
      {2, 0, vide},             // '.'
      {-1, 0, vide},            // off the grid: read as empty, never indexed
      {19, 0, vide},
      {0, -1, vide},
      {0, 24, vide},
  };
  for (auto c : cas) EXPECT_EQ(IdBmpFromChar(c.ix, c.iy), c.ligne) << c.ix << "," << c.iy;
}
