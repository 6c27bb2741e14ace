// The graphics layer's surfaces, transfers, rectangles, text, random numbers
// and memory, checked pixel by pixel.
#include <gtest/gtest.h>

#include <QImage>
#include <climits>
#include <cstring>
#include <thread>
#include <vector>

#include "images.h"
#include "layer/gow.h"
#include "layer/prive/gowtab.h"
#include "layer/prive/gowvue.h"

namespace {

// Checks the graphics layer by its return codes and by the pixels it leaves, which are compared
// with values worked out per coordinate in the tests. The Surfaces fixture resets the layer around
// each test and opens a 20 x 16 screen surface, from which memory surfaces are made; a typical
// drawing test fills one with FOND, makes a call and reads the whole surface back. The random
// number tests run their draws in new threads, relying on each thread starting the same sequence
// from its beginning. FOND has three different colour bytes, so swapped channels would show.
const int32_t FOND = 0x00203040;

class Surfaces : public ::testing::Test {
 protected:
  // The reset comes first so that surfaces left by an earlier test take no number. When the
  // assertion fails, GoogleTest skips the test body but still runs TearDown.
  void SetUp() override {
    GowSystemeInit();
    ASSERT_EQ(GowDessinEcranCree(&ecran, 20, 16), 0);
  }
  void TearDown() override { GowSystemeInit(); }
  // Uses EXPECT because ASSERT returns without a value and cannot stand in a function that returns
  // one. After a refusal the caller gets -1, a number the layer's calls answer with code 1.
  short Memoire(int tx, int ty) {
    short id = -1;
    EXPECT_EQ(GowDessinMemoireCree(ecran, &id, tx, ty), 0);
    return id;
  }
  short ecran = -1;
};

// Every pixel of s, bottom-up rows, as the layer reads them.
std::vector<int32_t> Pixels(short s, int tx, int ty) {
  std::vector<int32_t> v;
  for (int y = 0; y < ty; y++)
    for (int x = 0; x < tx; x++) v.push_back(Pixel(s, x, y));
  return v;
}

}  // namespace

// The screen holds number 0, so GOW_NBDESSIN - 1 memory surfaces fill the table. From then on each
// request gives code 3 and sets the number to -1.
TEST_F(Surfaces, NumbersAreGivenLowestFirstAndRunOut) {
  EXPECT_EQ(ecran, 0);
  std::vector<short> ids;
  for (int i = 1; i < GOW_NBDESSIN; i++) ids.push_back(Memoire(4, 4));
  for (int i = 1; i < GOW_NBDESSIN; i++) EXPECT_EQ(ids[i - 1], i);
  short id = 7;
  EXPECT_EQ(GowDessinMemoireCree(ecran, &id, 4, 4), 3);
  EXPECT_EQ(id, -1);
  EXPECT_EQ(GowDessinEcranCree(&id, 4, 4), 3);
  EXPECT_EQ(id, -1);
  EXPECT_EQ(GowSystemeDonnePlacelibre(&id), 3);
  EXPECT_EQ(id, -1);
  ASSERT_EQ(GowDessinLibere(4), 0);
  // Asking for a free number does not reserve it: 4 is given here and again by the creation below.
  EXPECT_EQ(GowSystemeDonnePlacelibre(&id), 0);
  EXPECT_EQ(id, 4);
  EXPECT_EQ(GowDessinMemoireCree(ecran, &id, 4, 4), 0);
  EXPECT_EQ(id, 4);
}

TEST_F(Surfaces, StatesAndSizesAreRecorded) {
  short m = Memoire(30, 12);
  // etat is 3 for a screen surface, 5 for a memory surface and 0 for a free number, which is why
  // the second release returns 1.
  EXPECT_EQ(TowDessin[ecran].etat, 3);
  EXPECT_EQ(TowDessin[m].etat, 5);
  EXPECT_EQ(TowDessin[m].tx, 30);
  EXPECT_EQ(TowDessin[m].ty, 12);
  EXPECT_EQ(GowDessinLibere(m), 0);
  EXPECT_EQ(TowDessin[m].etat, 0);
  EXPECT_EQ(GowDessinLibere(m), 1);
}

TEST_F(Surfaces, RefusedSizesLeaveTheNumberFree) {
  for (auto [tx, ty] : {std::pair{0, 5}, {5, 0}, {-3, 5}, {40000, 2}}) {
    // Starts at 9 so that the -1 must have been written by the refused call. Number 1 is the next
    // free one and has to stay free.
    short id = 9;
    EXPECT_EQ(GowDessinMemoireCree(ecran, &id, tx, ty), 2) << tx << " x " << ty;
    EXPECT_EQ(id, -1);
    EXPECT_EQ(TowDessin[1].etat, 0);
  }
}

TEST_F(Surfaces, UnusedSurfaceNumbersAreRefusedWithCodeOne) {
  short m = Memoire(8, 8);
  // Only 0 and 1 are in use here. The list takes a number on each side of them and both ends of
  // the short range.
  for (short bad : {short(-1), short(5), short(10), short(32767), short(-32768)}) {
    SCOPED_TRACE(bad);
    short id = 0;
    // The -7 shows that a refused measure leaves its outputs untouched.
    int larg = -7, haut = -7;
    EXPECT_EQ(GowDessinMemoireCree(bad, &id, 4, 4), 1);
    EXPECT_EQ(GowSpriteInit(bad, &id, 4, 4), 1);
    EXPECT_EQ(GowDessinLibere(bad), 1);
    EXPECT_EQ(GowTransfertBit(bad, m, 0, 0, 2, 2, 0, 0, 1), 1);
    EXPECT_EQ(GowTransfertBit(m, bad, 0, 0, 2, 2, 0, 0, 1), 1);
    EXPECT_EQ(GowAfficheSprite(bad, m, 70, 0, 0, 1), 1);
    EXPECT_EQ(GowAfficheSpritePartiel(bad, m, 70, 0, 0, 1, 0, 0, 1, 1), 1);
    EXPECT_EQ(GowEffaceSprite(bad, m, 70, 0, 0, 1), 1);
    EXPECT_EQ(GowChargeRessourceBitMap(bad, 70, 0, 0, 4, 4), 1);
    EXPECT_EQ(GowPinceau(bad, 0, 1, 0), 1);
    EXPECT_EQ(GowCouleur(bad, 0), 1);
    EXPECT_EQ(GowCouleurFond(bad, 0), 1);
    EXPECT_EQ(GowRectangle(bad, 0, 0, 4, 4, 1), 1);
    EXPECT_EQ(GowStringTaille(bad, &larg, &haut, "A"), 1);
    EXPECT_EQ(larg, -7);
    EXPECT_EQ(GowStringAt(bad, 0, 0, "A"), 1);
    int32_t c = 0;
    EXPECT_EQ(GowLitPixel(bad, 0, 0, &c), 1);
  }
}

// A rectangle at y 0 is the bottom row of the buffer; the buffer holds the
// colour as 0x00RRGGBB.
TEST_F(Surfaces, BottomUpPlacementInTheBuffer) {
  short m = Memoire(10, 8);
  // Layer row 0 is image row 7 of 8, and the colour 0x00332211, blue byte highest, is 0x112233 in
  // the image.
  Remplit(m, 2, 0, 3, 1, 0x00332211);
  Remplit(m, 0, 7, 1, 1, 0x00665544);
  QImage img = GowImageSurface(m);
  ASSERT_EQ(img.height(), 8);
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 10; x++) {
      // The mask drops the alpha byte, which is 0xff for an opaque pixel.
      QRgb p = img.pixel(x, y) & 0xffffff;
      QRgb attendu = (y == 7 && x >= 2 && x < 5) ? 0x112233 : (y == 0 && x == 0) ? 0x445566 : 0;
      EXPECT_EQ(p, attendu) << x << "," << y;
    }
  EXPECT_EQ(Pixel(m, 2, 0), 0x00332211);
  EXPECT_EQ(Pixel(m, 0, 7), 0x00665544);
  // Column 10 is one past a width of 10. Code 2 comes back before the result pointer is used, so
  // null does no harm here.
  EXPECT_EQ(GowLitPixel(m, 10, 0, nullptr), 2);
  EXPECT_EQ(GowLitPixel(m, 0, 8, nullptr), 2);
}

// The higher corner is exclusive, whichever order the corners come in: 2,3 to 7,5 covers 5 x 2
// pixels. From INT_MIN to INT_MAX the width does not fit in an int, so the corners must be clipped
// without computing it as one.
TEST_F(Surfaces, FilledRectangleCoversExactlyItsPixels) {
  struct Cas {
    int x1, y1, x2, y2;
    int x0, y0, x1e, y1e;  // covered: x0 <= x < x1e, y0 <= y < y1e
  } cas[] = {
      {2, 3, 7, 5, 2, 3, 7, 5},          // corners in order
      {7, 5, 2, 3, 2, 3, 7, 5},          // corners swapped
      {7, 3, 2, 5, 2, 3, 7, 5},          // mixed
      {0, 0, 20, 16, 0, 0, 20, 16},      // the whole surface
      {-5, -9, 300, 200, 0, 0, 20, 16},  // beyond every edge
      {4, 4, 4, 9, 0, 0, 0, 0},          // no width
      {4, 4, 9, 4, 0, 0, 0, 0},          // no height
      {18, 14, 25, 30, 18, 14, 20, 16},  // over the top-right corner
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0, 20, 16},
  };
  short m = Memoire(20, 16);
  for (const Cas &c : cas) {
    SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
    Remplit(m, 0, 0, 20, 16, FOND);
    GowPinceau(m, 0x000000ff, 1, 0);
    EXPECT_EQ(GowRectangle(m, c.x1, c.y1, c.x2, c.y2, 1), 0);
    for (int y = 0; y < 16; y++)
      for (int x = 0; x < 20; x++) {
        bool dedans = x >= c.x0 && x < c.x1e && y >= c.y0 && y < c.y1e;
        ASSERT_EQ(Pixel(m, x, y), dedans ? 0x000000ff : FOND) << x << "," << y;
      }
  }
}

// The outline is the pen's, inside the figure; the interior is the pen's
// colour when plein is 1 and white otherwise; the null pen draws none.
TEST_F(Surfaces, RectangleOutlineAndInterior) {
  // Width 0 still draws a one-pixel outline, and style 5 is the null pen. With width 2 the 10 x 8
  // figure keeps an interior of 6 x 4 pixels.
  struct Cas {
    int largeur, style;
    short plein;
    int bord;  // outline thickness seen
    int32_t interieur;
  } cas[] = {
      {1, 0, 0, 1, 0x00ffffff}, {0, 0, 0, 1, 0x00ffffff}, {2, 0, 0, 2, 0x00ffffff},
      {1, 0, 1, 1, 0x0000ff00}, {1, 5, 0, 0, 0x00ffffff},
  };
  short m = Memoire(20, 16);
  for (const Cas &c : cas) {
    SCOPED_TRACE(::testing::Message() << "width " << c.largeur << " style " << c.style);
    Remplit(m, 0, 0, 20, 16, FOND);
    GowPinceau(m, 0x0000ff00, c.largeur, c.style);
    ASSERT_EQ(GowRectangle(m, 2, 2, 12, 10, c.plein), 0);
    for (int y = 0; y < 16; y++)
      for (int x = 0; x < 20; x++) {
        bool dedans = x >= 2 && x < 12 && y >= 2 && y < 10;
        bool bord = dedans && (x < 2 + c.bord || x >= 12 - c.bord || y < 2 + c.bord || y >= 10 - c.bord);
        int32_t attendu = !dedans ? FOND : bord ? 0x0000ff00 : c.interieur;
        ASSERT_EQ(Pixel(m, x, y), attendu) << x << "," << y;
      }
  }
}

TEST_F(Surfaces, FiveModesBitByBit) {
  // The highest colour bytes, 0xA5 and 0x3C, contain all four pairings of a destination and a
  // source bit: AND gives 0x24, OR 0xBD, XOR 0x99 and the inverted source 0xC3. Modes outside 1 to
  // 5 copy like mode 1.
  const int32_t d = 0x00A5C30F, s = 0x003C5AF0;
  struct Cas {
    int mode;
    int32_t attendu;
  } cas[] = {
      {1, s}, {2, 0x00244200}, {3, 0x00BDDBFF}, {4, 0x009999FF}, {5, 0x00C3A50F}, {0, s}, {6, s}, {-1, s},
  };
  short a = Memoire(6, 6), b = Memoire(6, 6);
  Remplit(a, 0, 0, 6, 6, s);
  for (const Cas &c : cas) {
    SCOPED_TRACE(c.mode);
    Remplit(b, 0, 0, 6, 6, d);
    // Takes 3 x 2 pixels from (1, 1) to (2, 3); the rest of the destination must keep its colour.
    ASSERT_EQ(GowTransfertBit(a, b, 1, 1, 3, 2, 2, 3, c.mode), 0);
    for (int y = 0; y < 6; y++)
      for (int x = 0; x < 6; x++) {
        bool dedans = x >= 2 && x < 5 && y >= 3 && y < 5;
        ASSERT_EQ(Pixel(b, x, y), dedans ? c.attendu : d) << x << "," << y;
      }
  }
}

// XOR twice gives the destination back; NOT twice gives the source back.
TEST_F(Surfaces, ModesUndoThemselves) {
  short a = Memoire(4, 4), b = Memoire(4, 4), c = Memoire(4, 4);
  Remplit(a, 0, 0, 4, 4, 0x00123456);
  Remplit(b, 0, 0, 4, 4, 0x00fedcba);
  GowTransfertBit(a, b, 0, 0, 4, 4, 0, 0, 4);
  GowTransfertBit(a, b, 0, 0, 4, 4, 0, 0, 4);
  EXPECT_EQ(Pixel(b, 1, 1), 0x00fedcba);
  // Mode 5 ignores what the destination held, so c carries the inverted colour 0x00edcba9 and b
  // ends with the source's, not a mix with its own.
  GowTransfertBit(a, c, 0, 0, 4, 4, 0, 0, 5);
  GowTransfertBit(c, b, 0, 0, 4, 4, 0, 0, 5);
  EXPECT_EQ(Pixel(b, 1, 1), 0x00123456);
}

namespace {

// A transfer from a patterned 8 x 6 source onto a 10 x 7 destination,
// against a pixel-by-pixel model of the clipped copy.
struct Coupe {
  const char *nom;
  // The block starts at (sx, sy) in the source and lands at (dx, dy). With w 5 and dx -3, only
  // source columns 3 and 4 land, in destination columns 0 and 1.
  int sx, sy, w, h, dx, dy;
};

// Gives each source pixel its own colour, so a copy shifted by one pixel is noticed: (3, 2) is
// 0x00040311. None of them equals FOND.
int32_t Motif(int x, int y) { return 0x00010000 * (x + 1) + 0x00000100 * (y + 1) + 0x11; }

}  // namespace

TEST_F(Surfaces, TransfersAreClippedAtEveryEdge) {
  const Coupe cas[] = {
      {"inside", 1, 1, 4, 3, 2, 2},
      {"past the destination's left", 0, 0, 5, 3, -3, 1},
      {"past the destination's right", 0, 0, 6, 3, 7, 1},
      {"past the destination's bottom", 0, 0, 4, 4, 1, -2},
      {"past the destination's top", 0, 0, 4, 4, 1, 5},
      {"past the source's left", -2, 1, 5, 3, 3, 1},
      {"past the source's right", 5, 1, 6, 3, 0, 0},
      {"past the source's bottom", 1, -3, 3, 5, 2, 2},
      {"past the source's top", 1, 4, 3, 4, 2, 0},
      {"larger than both", -5, -5, 40, 40, -3, -4},
      {"wholly left", 0, 0, 4, 4, -100, 0},
      {"wholly above", 0, 0, 4, 4, 0, 7},
      {"source wholly outside", 9, 0, 4, 4, 0, 0},
      {"negative width", 2, 2, -3, 2, 2, 2},
      {"negative height", 2, 2, 3, -2, 2, 2},
      {"empty", 2, 2, 0, 0, 2, 2},
      {"huge width", 0, 0, INT_MAX, 2, 1, 1},
      {"extreme corners", INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MIN},
      {"extreme far corner", INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX},
      {"extreme offset", 0, 0, 8, 6, INT_MAX - 3, 2},
  };
  short src = Memoire(8, 6), dst = Memoire(10, 7);
  for (int y = 0; y < 6; y++)
    for (int x = 0; x < 8; x++) Remplit(src, x, y, 1, 1, Motif(x, y));
  for (const Coupe &c : cas) {
    SCOPED_TRACE(c.nom);
    Remplit(dst, 0, 0, 10, 7, FOND);
    ASSERT_EQ(GowTransfertBit(src, dst, c.sx, c.sy, c.w, c.h, c.dx, c.dy, 1), 0);
    for (int y = 0; y < 7; y++)
      for (int x = 0; x < 10; x++) {
        // The model works in 64 bits because 0 - INT_MIN already overflows an int. A negative
        // width or height needs no case of its own, since no offset is both at least 0 and below
        // it.
        int64_t i = int64_t(x) - c.dx, j = int64_t(y) - c.dy;
        int64_t px = c.sx + i, py = c.sy + j;
        bool copie = i >= 0 && i < c.w && j >= 0 && j < c.h && px >= 0 && px < 8 && py >= 0 && py < 6;
        int32_t attendu = copie ? Motif(int(px), int(py)) : FOND;
        ASSERT_EQ(Pixel(dst, x, y), attendu) << x << "," << y;
      }
  }
}

// Within one surface, an overlapping transfer reads every source pixel
// before overwriting it, whichever way it moves.
TEST_F(Surfaces, OverlappingTransfersOnOneSurface) {
  struct Cas {
    int dx, dy, mode;
  } cas[] = {{1, 0, 1}, {-1, 0, 1}, {0, 1, 1}, {0, -1, 1}, {2, 1, 1},
             {1, 0, 4}, {-1, 0, 4}, {0, 1, 4}, {0, -1, 4}, {-2, -1, 3}};
  short s = Memoire(8, 6);
  for (const Cas &c : cas) {
    SCOPED_TRACE(::testing::Message() << c.dx << "," << c.dy << " mode " << c.mode);
    for (int y = 0; y < 6; y++)
      for (int x = 0; x < 8; x++) Remplit(s, x, y, 1, 1, Motif(x, y));
    // Moving by one column makes (3, 1) both a target and the source of (4, 1). A plain
    // left-to-right copy would spread the colour of (2, 1) along the row.
    ASSERT_EQ(GowTransfertBit(s, s, 2, 1, 4, 3, 2 + c.dx, 1 + c.dy, c.mode), 0);
    for (int y = 0; y < 6; y++)
      for (int x = 0; x < 8; x++) {
        int i = x - 2 - c.dx, j = y - 1 - c.dy;
        // OR and XOR also need the target's colour from before the call, which the pattern gives
        // without a saved copy.
        int32_t avant = Motif(x, y), attendu = avant;
        if (i >= 0 && i < 4 && j >= 0 && j < 3) {
          int32_t src = Motif(2 + i, 1 + j);
          attendu = c.mode == 4 ? (avant ^ src) : c.mode == 3 ? (avant | src) : src;
        }
        ASSERT_EQ(Pixel(s, x, y), attendu) << x << "," << y;
      }
  }
}

TEST_F(Surfaces, NewSurfacesAreBlack) {
  short m = Memoire(5, 3);
  // A pixel that cannot be read is -1 in the list and fails here too.
  for (int32_t p : Pixels(m, 5, 3)) EXPECT_EQ(p, 0);
}

// Text lands in its box with the box's bottom at y, in the text colour
// only (no background, no smoothing).
TEST_F(Surfaces, TextIsDrawnInItsBoxInTheTextColour) {
  short m = Memoire(120, 40);
  Remplit(m, 0, 0, 120, 40, FOND);
  int larg = 0, haut = 0;
  // The size depends on the font, so it is measured first, only given lower bounds, and then used
  // as the box.
  ASSERT_EQ(GowStringTaille(m, &larg, &haut, "Tuile"), 0);
  ASSERT_GT(larg, 10);
  ASSERT_GT(haut, 8);
  // The pen gets a different colour from the text, so letters drawn in the pen's colour would
  // fail.
  GowPinceau(m, 0x0000ffff, 1, 0);
  GowCouleur(m, 0x00ff00ff);
  ASSERT_EQ(GowStringAt(m, 10, 5, "Tuile"), 0);
  int encre = 0;
  for (int y = 0; y < 40; y++)
    for (int x = 0; x < 120; x++) {
      int32_t p = Pixel(m, x, y);
      bool boite = x >= 10 && x < 10 + larg && y >= 5 && y < 5 + haut;
      if (!boite) ASSERT_EQ(p, FOND) << x << "," << y;
      else if (p != FOND) {
        ASSERT_EQ(p, 0x00ff00ff) << x << "," << y;
        encre++;
      }
    }
  // Without this count, a call that drew nothing would pass the loop above.
  EXPECT_GT(encre, 20);
  EXPECT_EQ(GowStringAt(m, 10, 5, nullptr), 2);
}

TEST_F(Surfaces, TextMeasureWritesOnlyWhatIsAsked) {
  // Either output pointer may be null, and the other result must equal the one from the full call.
  int larg = -1, haut = -1, l2 = -1, h2 = -1;
  ASSERT_EQ(GowStringTaille(ecran, &larg, &haut, "Niveau"), 0);
  EXPECT_EQ(GowStringTaille(ecran, nullptr, &h2, "Niveau"), 0);
  EXPECT_EQ(h2, haut);
  EXPECT_EQ(GowStringTaille(ecran, &l2, nullptr, "Niveau"), 0);
  EXPECT_EQ(l2, larg);
  int l3 = 0;
  GowStringTaille(ecran, &l3, nullptr, "Niveau Niveau");
  EXPECT_GT(l3, larg);
}

TEST(Hasard, RangesAndTheirEnds) {
  // Runs in its own thread so that these draws do not advance the main thread's sequence.
  std::thread([] {
    for (int i = 0; i < 2000; i++) EXPECT_EQ(GowHasard(5, 5), 5u);
  }).join();
  // The same draws, seen whole (0 to 32767) in one thread and scaled to
  // 0 to 10 in another: 0 for r below 3277, 10 only for r = 32767.
  const int n = 70000;
  std::vector<unsigned> r(n), d(n);
  // Each thread is joined before the next starts, so the vectors are never shared, and r[i] and
  // d[i] come from the same position of the sequence.
  std::thread([&] {
    for (unsigned &v : r) v = GowHasard(0, 32767);
  }).join();
  std::thread([&] {
    for (unsigned &v : d) v = GowHasard(0, 10);
  }).join();
  bool vu_max = false;
  for (int i = 0; i < n; i++) {
    ASSERT_LE(r[i], 32767u);
    // The limit fits whole-number scaling by 10 / 32767: 3276 gives 32760 / 32767, so 0, and 3277
    // gives 32770 / 32767, so 1.
    if (r[i] < 3277) {
      ASSERT_EQ(d[i], 0u) << r[i];
    }
    ASSERT_EQ(d[i] == 10, r[i] == 32767) << r[i];
    vu_max = vu_max || r[i] == 32767;
  }
  // If 32767 never came up among the draws, the upper end of the range would go untested.
  EXPECT_TRUE(vu_max);
}

namespace {

// A global, because the layer takes the clock as a function without arguments; it is set before
// each warm-up call.
int64_t temps = 0;
int64_t Horloge() { return temps; }

// The first value drawn after a warm-up at the clock readings given, in a
// fresh thread; and the value after skipping n draws.
unsigned ApresChauffe(std::vector<int64_t> lectures) {
  unsigned v = 0;
  std::thread([&] {
    GowHorlogeHasard(Horloge);
    for (int64_t t : lectures) {
      temps = t;
      GowInitHasard();
    }
    v = GowHasard(0, 32767);
  }).join();
  // Takes the test clock out again, once the thread that used it has ended.
  GowHorlogeHasard(nullptr);
  return v;
}

unsigned ApresSaut(int n) {
  unsigned v = 0;
  std::thread([&] {
    // The range does not matter for skipping, as a call uses up one draw whatever its bounds.
    for (int i = 0; i < n; i++) GowHasard(0, 10);
    v = GowHasard(0, 32767);
  }).join();
  return v;
}

}  // namespace

TEST(Hasard, WarmUpAdvancesBySecondsBetweenCalls) {
  EXPECT_EQ(ApresChauffe({1000}), ApresSaut(0));
  EXPECT_EQ(ApresChauffe({1000, 1007}), ApresSaut(7));
  EXPECT_EQ(ApresChauffe({1000, 1000}), ApresSaut(0));
  // The seconds count from the first reading, not from the previous one: 3 draws at 1003 and 5 at
  // 1005 make 8.
  EXPECT_EQ(ApresChauffe({1000, 1003, 1005}), ApresSaut(8));
  // Shows that skipping changes the value; otherwise the equalities above would prove nothing.
  EXPECT_NE(ApresSaut(7), ApresSaut(0));
}

// The clock going back advances nothing (and does not run for ages).
TEST(Hasard, ClockGoingBackAdvancesNothing) {
  EXPECT_EQ(ApresChauffe({1000, 900}), ApresSaut(0));
  // The difference of these readings does not fit in 64 bits and would wrap to +1, one draw too
  // many, if it were subtracted before comparing.
  EXPECT_EQ(ApresChauffe({INT64_MAX, INT64_MIN}), ApresSaut(0));
}

TEST(Memoire, BlocksAndRefusals) {
  // An address that is neither null nor a real block, so both the new block and the null left by a
  // refusal must have been written by the call.
  char *p = reinterpret_cast<char *>(1);
  ASSERT_EQ(GowAlloueMem(&p, 100), 0);
  ASSERT_NE(p, nullptr);
  std::memset(p, 7, 100);
  EXPECT_EQ(GowFreeMem(p), 0);
  p = reinterpret_cast<char *>(1);
  EXPECT_EQ(GowAlloueMem(&p, -1), 1);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(GowFreeMem(nullptr), 0);
}

TEST(Chaine, DosCodePageToWindowCodePage) {
  struct Cas {
    const char *src, *attendu;
  } cas[] = {
      {"Niveau 1", "Niveau 1"},
      {"\x82t\x82", "\xe9t\xe9"},
      {"\x85 \x87\x88\x8a", "\xe0 \xe7\xea\xe8"},
      {"\x9c\xe1\xff", "\xa3\xdf\xa0"},
      {"", ""},
  };
  for (const Cas &c : cas) {
    char dst[32];
    // Filling with 'z' makes a missing end of string show up in the comparison.
    std::memset(dst, 'z', sizeof dst);
    EXPECT_NE(GowPrepareChaine(c.src, dst), 0);
    EXPECT_STREQ(dst, c.attendu);
    // Source and destination may be the same buffer. Each byte becomes one byte, such as 0x82 to
    // 0xe9 for é, so the text keeps its length.
    char sur_place[32];
    std::strcpy(sur_place, c.src);
    GowPrepareChaine(sur_place, sur_place);
    EXPECT_STREQ(sur_place, c.attendu);
  }
  EXPECT_EQ(GowPrepareChaine(nullptr, nullptr), 0);
}
