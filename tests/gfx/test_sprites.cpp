// The sprite store: loading pictures by id, packing them, and drawing them.
#include <gtest/gtest.h>

#include "engine/sprdata.h"
#include "images.h"
#include "layer/gow.h"
#include "layer/prive/gowtab.h"

namespace {

const int32_t FOND = 0x00203040;

class Store : public ::testing::Test {
 protected:
  void SetUp() override {
    GowSystemeInit();
    GowDessinEcranCree(&ecran, 580, 384);
    GowDessinMemoireCree(ecran, &dest, 100, 384);
    Remplit(dest, 0, 0, 100, 384, FOND);
  }
  void TearDown() override { GowSystemeInit(); }
  void Magasin(int tx, int ty) { ASSERT_EQ(GowSpriteInit(ecran, &store, tx, ty), 0); }
  // Picture id of its test colour with the marker, drawn at (x, y) with
  // size w x h, is on dest and nothing else changed in the box around it.
  void VoitImage(int id, int x, int y, int w, int h) {
    for (int j = y - 1; j <= y + h; j++)
      for (int i = x - 1; i <= x + w; i++) {
        bool dedans = i >= x && i < x + w && j >= y && j < y + h;
        int32_t attendu = !dedans ? FOND : (i == x && j == y + h - 1) ? MARQUE : CouleurTest(id);
        ASSERT_EQ(Pixel(dest, i, j), attendu) << "picture " << id << " at " << i << "," << j;
      }
  }
  ImagesDeTest images;
  short ecran = -1, dest = -1, store = -1;
};

}  // namespace

TEST_F(Store, TheGamesFortyPicturesFillTheFirstRow) {
  EcritImagesDuJeu();
  Magasin(1000, 60);
  EXPECT_EQ(SpriteLibEtat(), 1);
  EXPECT_EQ(LibSpriteInd.idecran, ecran);
  int x = 0;
  for (int i = 0; SpriteBmpTab[i].id != -1; i++) {
    const SOWSPRBMP &b = SpriteBmpTab[i];
    ASSERT_EQ(GowSpriteCharge(store, b.id, b.bmpcx, b.bmpcy), 0) << b.id;
    EXPECT_EQ(TLibSprite[i].id, b.id);
    EXPECT_EQ(TLibSprite[i].x, x);
    EXPECT_EQ(TLibSprite[i].y, 0);
    EXPECT_EQ(TLibSprite[i].tx, b.bmpcx);
    EXPECT_EQ(TLibSprite[i].ty, b.bmpcy);
    x += b.bmpcx;
  }
  EXPECT_EQ(x, 844);
  EXPECT_EQ(LibSpriteInd.nbsprite, NB_SPRBMP);
  EXPECT_EQ(LibSpriteInd.x, 844);
  EXPECT_EQ(LibSpriteInd.y, 0);
  EXPECT_EQ(LibSpriteInd.maxty, 32);
  EXPECT_EQ(TLibSprite[NB_SPRBMP].id, 0);
  // Each draws as itself (80 aside: its resource is smaller than its size).
  for (int i = 0; SpriteBmpTab[i].id != -1; i++) {
    const SOWSPRBMP &b = SpriteBmpTab[i];
    if (b.id == 80) continue;
    Remplit(dest, 0, 0, 100, 384, FOND);
    ASSERT_EQ(GowAfficheSprite(dest, store, b.id, 30, 40, 1), 0);
    VoitImage(b.id, 30, 40, b.bmpcx, b.bmpcy);
  }
}

// Bitmap 80 is 20 x 20 and loaded at 32 x 32: its pixels take the top-left
// corner of its 32 x 32 place, the rest stays black.
TEST_F(Store, APictureSmallerThanItsPlaceTakesTheTopLeft) {
  EcritImageTest(80, 20, 20);
  Magasin(1000, 60);
  ASSERT_EQ(GowSpriteCharge(store, 80, 32, 32), 0);
  ASSERT_EQ(GowAfficheSprite(dest, store, 80, 10, 100, 1), 0);
  for (int j = 0; j < 32; j++)
    for (int i = 0; i < 32; i++) {
      bool image = i < 20 && j >= 12;
      int32_t attendu = !image ? 0 : (i == 0 && j == 31) ? MARQUE : CouleurTest(80);
      ASSERT_EQ(Pixel(dest, 10 + i, 100 + j), attendu) << i << "," << j;
    }
}

// Packing rows in a 100 x 30 store: a load that takes the cursor to the
// store's width starts a new row at the height of the row's tallest
// picture; when that row starts at or past the store's height the load gives
// 10, though its picture is recorded and draws.
TEST_F(Store, RowsWrapAndTheLastRowReportsFull) {
  struct Cas {
    int id, tx, ty, code, x, y;
  } cas[] = {
      {1, 30, 10, 0, 0, 0},     // row 0
      {5, 40, 14, 0, 30, 0},    // the row's tallest
      {2, 30, 10, 0, 70, 0},    // reaches 100: the next row starts at 14
      {3, 30, 10, 0, 0, 14},    // row 1
      {4, 80, 10, 0, 30, 14},   // cut at the right edge: the next row starts at 24
      {6, 100, 10, 10, 0, 24},  // the next row would start at 34: full
  };
  Magasin(100, 30);
  for (const Cas &c : cas) {
    SCOPED_TRACE(c.id);
    EcritImageTest(c.id, c.tx, c.ty);
    ASSERT_EQ(GowSpriteCharge(store, c.id, c.tx, c.ty), c.code);
    const LIBSPRITE &r = TLibSprite[LibSpriteInd.nbsprite - 1];
    EXPECT_EQ(r.id, c.id);
    EXPECT_EQ(r.x, c.x);
    EXPECT_EQ(r.y, c.y);
  }
  EXPECT_EQ(LibSpriteInd.x, 0);
  EXPECT_EQ(LibSpriteInd.y, 34);
  // Picture 4 kept its first 70 columns.
  ASSERT_EQ(GowAfficheSprite(dest, store, 4, 0, 100, 1), 0);
  EXPECT_EQ(Pixel(dest, 69, 100), CouleurTest(4));
  EXPECT_EQ(Pixel(dest, 70, 100), FOND);
  // Picture 6 lost its top 4 rows (marker included) past the store's top.
  ASSERT_EQ(GowAfficheSprite(dest, store, 6, 0, 0, 1), 0);
  EXPECT_EQ(Pixel(dest, 0, 5), CouleurTest(6));
  EXPECT_EQ(Pixel(dest, 0, 0), CouleurTest(6));
  EXPECT_EQ(Pixel(dest, 0, 6), FOND);
}

TEST_F(Store, TheTwoHundredFiftySeventhLoadIsRefused) {
  EcritImageTest(1, 1, 1);
  EcritImageTest(2, 1, 1);
  Magasin(1000, 60);
  for (int i = 0; i < GOW_NBSPRITE; i++) ASSERT_EQ(GowSpriteCharge(store, 1, 1, 1), 0) << i;
  LIBSPRITEIND avant = LibSpriteInd;
  EXPECT_EQ(GowSpriteCharge(store, 2, 1, 1), 10);
  EXPECT_EQ(LibSpriteInd.nbsprite, GOW_NBSPRITE);
  EXPECT_EQ(LibSpriteInd.x, avant.x);
  EXPECT_EQ(GowAfficheSprite(dest, store, 2, 0, 0, 1), 11);
}

// A picture that does not load gives 12 and records nothing: drawing it
// gives 11 and draws nothing, and the next picture takes its place.
TEST_F(Store, AFailedLoadRecordsNothing) {
  OteImageTest(77);
  EcritImageTest(73, 20, 16);
  Magasin(1000, 60);
  EXPECT_EQ(GowSpriteCharge(store, 77, 20, 16), 12);
  EXPECT_EQ(LibSpriteInd.nbsprite, 0);
  EXPECT_EQ(LibSpriteInd.x, 0);
  EXPECT_EQ(LibSpriteInd.maxty, 0);
  EXPECT_EQ(GowAfficheSprite(dest, store, 77, 0, 0, 1), 11);
  EXPECT_EQ(GowSpriteCharge(store, 73, 20, 16), 0);
  EXPECT_EQ(TLibSprite[0].id, 73);
  EXPECT_EQ(TLibSprite[0].x, 0);
  // A store number not in use fails the same way.
  EXPECT_EQ(GowSpriteCharge(9, 73, 20, 16), 12);
  EXPECT_EQ(LibSpriteInd.nbsprite, 1);
  EXPECT_EQ(GowChargeRessourceBitMap(dest, 77, 0, 0, 20, 16), 2);
  EXPECT_EQ(Pixel(dest, 0, 0), FOND);
}

TEST_F(Store, DrawResultCodes) {
  EcritImageTest(73, 20, 16);
  Magasin(1000, 60);
  ASSERT_EQ(GowSpriteCharge(store, 73, 20, 16), 0);
  struct Cas {
    const char *nom;
    int code;
    int (*appel)(short dest, short store);
  } cas[] = {
      {"known id", 0, [](short d, short s) { return GowAfficheSprite(d, s, 73, 0, 0, 1); }},
      {"unknown id", 11, [](short d, short s) { return GowAfficheSprite(d, s, 74, 0, 0, 1); }},
      {"id 0 matches an unloaded row", 0,
       [](short d, short s) { return GowAfficheSprite(d, s, 0, 0, 0, 1); }},
      {"bad store still succeeds", 0, [](short d, short) { return GowAfficheSprite(d, 9, 73, 0, 0, 1); }},
      {"part inside", 0,
       [](short d, short s) { return GowAfficheSpritePartiel(d, s, 73, 0, 0, 1, 5, 4, 15, 12); }},
      {"part of unknown id", 11,
       [](short d, short s) { return GowAfficheSpritePartiel(d, s, 74, 0, 0, 1, 0, 0, 1, 1); }},
      {"part past the right", 14,
       [](short d, short s) { return GowAfficheSpritePartiel(d, s, 73, 0, 0, 1, 5, 0, 16, 1); }},
      {"part past the top", 14,
       [](short d, short s) { return GowAfficheSpritePartiel(d, s, 73, 0, 0, 1, 0, 4, 1, 13); }},
      {"part at negative x", 14,
       [](short d, short s) { return GowAfficheSpritePartiel(d, s, 73, 0, 0, 1, -1, 0, 1, 1); }},
      {"part at negative y", 14,
       [](short d, short s) { return GowAfficheSpritePartiel(d, s, 73, 0, 0, 1, 0, -1, 1, 1); }},
      {"part with a huge width", 14,
       [](short d, short s) { return GowAfficheSpritePartiel(d, s, 73, 0, 0, 1, 5, 0, 0x7fffffff, 1); }},
      {"erase known id", 0, [](short d, short s) { return GowEffaceSprite(d, s, 73, 0, 0, 1); }},
      {"erase unknown id", 11, [](short d, short s) { return GowEffaceSprite(d, s, 74, 0, 0, 1); }},
      {"erase from a bad source", 0, [](short d, short) { return GowEffaceSprite(d, 9, 73, 0, 0, 1); }},
  };
  for (const Cas &c : cas) EXPECT_EQ(c.appel(dest, store), c.code) << c.nom;
}

TEST_F(Store, DrawingPlacesPicturesBottomUpAndClipsThem) {
  EcritImageTest(107, 6, 6);
  Magasin(1000, 60);
  ASSERT_EQ(GowSpriteCharge(store, 107, 6, 6), 0);
  short haut = -1;
  GowDessinMemoireCree(ecran, &haut, 20, 384);
  Remplit(haut, 0, 0, 20, 384, FOND);
  // At y 378 a 6-high picture touches the top edge.
  ASSERT_EQ(GowAfficheSprite(haut, store, 107, 3, 378, 1), 0);
  EXPECT_EQ(Pixel(haut, 3, 383), MARQUE);
  EXPECT_EQ(Pixel(haut, 4, 378), CouleurTest(107));
  EXPECT_EQ(Pixel(haut, 4, 377), FOND);
  // Half past the right and bottom edges: the part inside is drawn.
  ASSERT_EQ(GowAfficheSprite(haut, store, 107, 17, -3, 1), 0);
  EXPECT_EQ(Pixel(haut, 17, 2), MARQUE);
  EXPECT_EQ(Pixel(haut, 19, 0), CouleurTest(107));
  EXPECT_EQ(Pixel(haut, 16, 0), FOND);
}

// A part is taken bottom-up inside its picture.
TEST_F(Store, APartIsTakenFromInsideThePicture) {
  const int32_t A = 0x000000aa, B = 0x0000bb00, C = 0x00cc0000, D = 0x00dddddd;
  EcritImageLignes(90, {{A, A, B, B}, {A, A, B, B}, {C, C, D, D}});  // top row first
  Magasin(1000, 60);
  ASSERT_EQ(GowSpriteCharge(store, 90, 4, 3), 0);
  ASSERT_EQ(GowAfficheSpritePartiel(dest, store, 90, 50, 60, 1, 2, 0, 2, 1), 0);
  EXPECT_EQ(Pixel(dest, 50, 60), D);
  EXPECT_EQ(Pixel(dest, 51, 60), D);
  EXPECT_EQ(Pixel(dest, 52, 60), FOND);
  EXPECT_EQ(Pixel(dest, 50, 61), FOND);
  ASSERT_EQ(GowAfficheSpritePartiel(dest, store, 90, 50, 60, 1, 0, 1, 1, 2), 0);
  EXPECT_EQ(Pixel(dest, 50, 60), A);
  EXPECT_EQ(Pixel(dest, 50, 61), A);
  EXPECT_EQ(Pixel(dest, 51, 60), D);
}

// The first load of an id wins; a second store creation starts empty.
TEST_F(Store, FirstLoadWinsAndANewStoreStartsEmpty) {
  EcritImageTest(73, 4, 4);
  EcritImageTest(74, 4, 4);
  Magasin(1000, 60);
  GowSpriteCharge(store, 73, 4, 4);
  GowSpriteCharge(store, 74, 4, 4);
  GowSpriteCharge(store, 73, 2, 2);
  GowAfficheSprite(dest, store, 73, 0, 0, 1);
  EXPECT_EQ(Pixel(dest, 3, 3), CouleurTest(73));
  short autre = -1;
  ASSERT_EQ(GowSpriteInit(ecran, &autre, 100, 10), 0);
  EXPECT_EQ(LibSpriteInd.nbsprite, 0);
  EXPECT_EQ(GowAfficheSprite(dest, autre, 74, 0, 0, 1), 11);
}

// Erasing copies the picture-sized rectangle from the background to the
// same place.
TEST_F(Store, EraseRestoresTheBackgroundOfAPictureSize) {
  EcritImageTest(78, 8, 8);
  Magasin(1000, 60);
  GowSpriteCharge(store, 78, 8, 8);
  short bg = -1;
  GowDessinMemoireCree(ecran, &bg, 100, 384);
  Remplit(bg, 0, 0, 100, 384, 0x00445566);
  GowAfficheSprite(dest, store, 78, 20, 30, 1);
  ASSERT_EQ(GowEffaceSprite(dest, bg, 78, 20, 30, 1), 0);
  for (int j = 29; j <= 38; j++)
    for (int i = 19; i <= 28; i++) {
      bool dedans = i >= 20 && i < 28 && j >= 30 && j < 38;
      ASSERT_EQ(Pixel(dest, i, j), dedans ? 0x00445566 : FOND) << i << "," << j;
    }
}

// The program's own pictures are embedded and load by id at their sizes.
TEST(PicturesDuJeu, EveryPictureOfTheTableLoadsFromTheProgram) {
  GowSystemeInit();
  short ecran = -1, store = -1;
  GowDessinEcranCree(&ecran, 580, 384);
  ASSERT_EQ(GowSpriteInit(ecran, &store, 1000, 60), 0);
  for (int i = 0; SpriteBmpTab[i].id != -1; i++) {
    const SOWSPRBMP &b = SpriteBmpTab[i];
    EXPECT_EQ(GowSpriteCharge(store, b.id, b.bmpcx, b.bmpcy), 0) << b.id;
  }
  EXPECT_EQ(LibSpriteInd.nbsprite, NB_SPRBMP);
  EXPECT_EQ(GowSpriteCharge(store, 69, 8, 8), 12);
  GowSystemeInit();
}
