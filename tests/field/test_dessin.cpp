// What the grid's drawing puts on the surfaces, with test pictures of one
// flat colour each and a marker in their top-left pixel.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "field/terrain.h"
#include "game/raqboule.h"
#include "game/raqmvt.h"
#include "gfx/images.h"
#include "layer/gow.h"
#include "playfield/cblitdec.h"
#include "support/monde.h"

namespace {

const int32_t FOND_ECRAN = 0x00102030;
const int32_t FOND_MEMOIRE = 0x00405060;

// The pictures of the cell characters, as the character table must give them.
int32_t ImageDe(char c) {
  switch (c) {
    case '.': return 106;
    case '1': return 73;
    case '2':
    case 'S': return 74;
    case '3':
    case 'P':
    case 'B': return 75;
    case '4':
    case 'V':
    case 'M': return 76;
    case '5':
    case 'R': return 77;
    case '6':
    case '7': return 109;
    case 'X': return 79;
    default: return -1;
  }
}

class Dessin : public ::testing::Test {
 protected:
  void SetUp() override {
    EcritImagesDuJeu();
    MondeDebut({""});
    Grille("");
    Fonds();
  }
  static void Fonds() {
    Remplit(SprMotSeg.iddessin, 0, 0, 580, 384, FOND_ECRAN);
    Remplit(SprMotSeg.idmemoire, 0, 0, 580, 384, FOND_MEMOIRE);
  }
  void TearDown() override {
    MondeFin();
    SprDonneesInit();
  }
  ImagesDeTest images;
};

// The first pixel of surface s (580 x 384) that differs from attendu(x, y).
std::string Ecart(short s, const std::function<int32_t(int, int)> &attendu) {
  for (int y = 0; y < 384; y++)
    for (int x = 0; x < 580; x++) {
      int32_t vu = Pixel(s, x, y), voulu = attendu(x, y);
      if (vu != voulu)
        return "at " + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(vu) +
               " instead of " + std::to_string(voulu);
    }
  return "";
}

// Colour at (x, y) of test picture id drawn with its bottom-left corner at
// (x0, y0), h pixels high, assuming (x, y) lies on it.
int32_t Image(int id, int x0, int y0, int h, int x, int y) {
  return (x == x0 && y == y0 + h - 1) ? MARQUE : CouleurTest(id);
}

// The cell of field pixel (x, y) when it shows its picture: the cell
// PacXYToFondXY1 names, whose bottom edge is (23 - row) x 16.
int32_t VueGrille(int x, int y, int32_t fond) {
  if (x >= 380) return fond;
  int32_t c, r;
  PacXYToFondXY1(x, y, &c, &r);
  int32_t id = ImageDe(Cellule(c, r));
  if (id == -1) return fond;
  return Image(id, 20 * c, 16 * (23 - r), 16, x, y);
}

bool DansCase(int c, int r, int x, int y) {
  return x >= 20 * c && x < 20 * c + 20 && y >= 16 * (23 - r) && y < 16 * (23 - r) + 16;
}

}  // namespace

TEST_F(Dessin, WholeGridDrawsEachCellWhereItsPixelsMapRowZeroAtTheTop) {
  Grille(
      "1234567XVPSBMR.Z1X2\n"  // Z has no picture: undrawn, and the row goes on
      "X..................\n"
      "\n\n\n\n\n\n\n\n\n\n"
      "....3....Z....5....\n"
      "\n\n\n\n\n\n\n\n\n\n"
      "7.................R\n");
  ASSERT_EQ(Cellule(18, 23), 'R');
  EXPECT_EQ(KbDessineDecors(SprMotSeg.idmemoire, SprMotSeg.idsprite, &MBPACDEC1), 0);
  EXPECT_EQ(Ecart(SprMotSeg.idmemoire, [](int x, int y) { return VueGrille(x, y, FOND_MEMOIRE); }), "");
  EXPECT_EQ(Ecart(SprMotSeg.iddessin, [](int, int) { return FOND_ECRAN; }), "");
}

TEST_F(Dessin, OneCellIsRedrawnOnScreenAndMemoryAndNothingElse) {
  struct {
    int32_t ix, iy;
    char car;
    bool dessine;
  } cas[] = {
      {0, 0, '3', true},    // top-left cell
      {18, 23, 'X', true},  // bottom-right cell
      {7, 11, '.', true},   // an empty cell is drawn black too
      {4, 4, 'Z', false},   // no picture: nothing
      {-1, 0, '3', false},  // off the grid: nothing
      {19, 0, '3', false}, {0, -1, '3', false}, {0, 24, '3', false},
  };
  for (auto c : cas) {
    Fonds();
    for (int i = 0; i < 456; i++) mbvdecors[i] = 'X';
    if (c.ix >= 0 && c.ix < 19 && c.iy >= 0 && c.iy < 24) Cellule(c.ix, c.iy) = c.car;
    else mbvdecors[0] = c.car;  // a neighbour the call must not reach
    DesFond1(c.ix, c.iy);
    auto attendu = [&](int32_t fond) {
      return [&, fond](int x, int y) {
        if (c.dessine && DansCase(c.ix, c.iy, x, y))
          return Image(ImageDe(c.car), 20 * c.ix, 16 * (23 - c.iy), 16, x, y);
        return fond;
      };
    };
    std::string nom = std::to_string(c.ix) + "," + std::to_string(c.iy);
    EXPECT_EQ(Ecart(SprMotSeg.iddessin, attendu(FOND_ECRAN)), "") << nom;
    EXPECT_EQ(Ecart(SprMotSeg.idmemoire, attendu(FOND_MEMOIRE)), "") << nom;
  }
}

TEST_F(Dessin, AFirstHitOnASevenChangesNothingOnScreenTheSecondClearsIt) {
  Cellule(5, 5) = '7';
  Cellule(9, 9) = '1';
  NBBRIQUE = 2;
  ServiceEtJeu();
  const int32_t y = (23 - 5) * 16 - 8;  // its centre enters row 5 moving up
  for (int coup = 0; coup < 2; coup++) {
    Boule().posx = 100;
    Boule().posy = y;
    Boule().pasx = 1;
    Boule().pasy = 4;
    Boule().attend = 0;
    SprPasse();
    for (short s : {SprMotSeg.iddessin, SprMotSeg.idmemoire}) {
      int32_t fond = s == SprMotSeg.iddessin ? FOND_ECRAN : FOND_MEMOIRE;
      for (int py = 288; py < 304; py++)
        for (int px = 100; px < 120; px++) {
          int32_t voulu = coup == 0 ? fond : Image(106, 100, 288, 16, px, py);
          ASSERT_EQ(Pixel(s, px, py), voulu) << "hit " << coup << " at " << px << "," << py;
        }
    }
  }
  EXPECT_EQ(Cellule(5, 5), '.');
}

TEST_F(Dessin, PaddleEraseRestoresItsRectangleFromMemory) {
  Raq().posx = 100;
  Raq().posy = 20;
  mbgenefface(&Raq());
  auto ecran = [](int x, int y) {
    return (x >= 100 && x < 132 && y >= 20 && y < 52) ? FOND_MEMOIRE : FOND_ECRAN;
  };
  EXPECT_EQ(Ecart(SprMotSeg.iddessin, ecran), "");
  EXPECT_EQ(Ecart(SprMotSeg.idmemoire, [](int, int) { return FOND_MEMOIRE; }), "");
}

TEST_F(Dessin, ReboundTakesTheBallOffTheScreenWhereItStruck) {
  Raq().posx = 100;
  Raq().posy = 20;
  Boule().posx = 110;
  Boule().posy = 44;
  RaquetteBoule(&Raq(), &Boule());
  EXPECT_EQ(Boule().posy, 52);
  auto ecran = [](int x, int y) {
    return (x >= 110 && x < 118 && y >= 44 && y < 52) ? FOND_MEMOIRE : FOND_ECRAN;
  };
  EXPECT_EQ(Ecart(SprMotSeg.iddessin, ecran), "");
}
