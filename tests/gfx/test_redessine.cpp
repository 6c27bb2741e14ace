// The frame redraw: what reaches the screen surface after one play tick.
#include <gtest/gtest.h>

#include "engine/sprdata.h"
#include "engine/sprtache.h"
#include "images.h"
#include "layer/gow.h"
#include "support/monde.h"

namespace {

const int32_t FOND = 0x00203040;    // the background on the memory surface
const int32_t PERIME = 0x00ff00ff;  // stale pixels on the preparation surface
const int32_t ANCIEN = 0x00101080;  // what the screen showed before the tick

class Redessin : public ::testing::Test {
 protected:
  void SetUp() override {
    EcritImagesDuJeu();
    MondeDebut({""});
    const SSPRMOTSEG &m = SprMotSeg;
    Remplit(m.idmemoire, 0, 0, 580, 384, FOND);
    Remplit(m.idprepare, 0, 0, 380, 384, PERIME);
    Remplit(m.iddessin, 0, 0, 580, 384, ANCIEN);
    for (int i = 0; i < SPR_NB; i++) SpriteTab[i].etat = 0;
  }
  void TearDown() override {
    MondeFin();
    SprDonneesInit();
  }
  // Puts row i, active, at (x, y), having come from (x1, y1).
  void Place(int i, int x, int y, int x1, int y1) {
    SOWSPRITE &s = SpriteTab[i];
    s.etat = 1;
    s.posx = x, s.posy = y, s.x1 = x1, s.y1 = y1;
  }
  int32_t Ecran(int x, int y) { return Pixel(SprMotSeg.iddessin, x, y); }
  // The screen shows test picture id, w x h, at (x, y).
  void Montre(int id, int x, int y, int w, int h) {
    for (int j = y; j < y + h; j++)
      for (int i = x; i < x + w; i++)
        ASSERT_EQ(Ecran(i, j), (i == x && j == y + h - 1) ? MARQUE : CouleurTest(id))
            << "picture " << id << " at " << i << "," << j;
  }
  void Rectangle(int32_t c, int x, int y, int w, int h) {
    for (int j = y; j < y + h; j++)
      for (int i = x; i < x + w; i++) ASSERT_EQ(Ecran(i, j), c) << i << "," << j;
  }
  ImagesDeTest images;
};

}  // namespace

// The ball (row 1) over the paddle (row 0) is drawn on top of it, and the
// paddle's rectangle is not wiped by the ball's old rectangle restored
// inside it: every rectangle is restored before any sprite is drawn.
TEST_F(Redessin, LaterRowsLieOnTopAndRestoringNeverWipesASprite) {
  Place(SPR_RAQUETTE, 100, 100, 100, 100);
  Place(SPR_BOULE, 110, 110, 104, 104);
  SprRedessineToutLeMonde();
  Montre(78, 110, 110, 8, 8);
  for (int j = 100; j < 132; j++)
    for (int i = 100; i < 132; i++) {
      if (i >= 110 && i < 118 && j >= 110 && j < 118) continue;
      int32_t attendu = (i == 100 && j == 131) ? MARQUE : CouleurTest(70);
      ASSERT_EQ(Ecran(i, j), attendu) << i << "," << j;
    }
}

TEST_F(Redessin, AMovedSpriteLeavesTheBackgroundBehind) {
  Place(SPR_BOULE, 210, 150, 200, 140);
  SprRedessineToutLeMonde();
  Montre(78, 210, 150, 8, 8);
  Rectangle(FOND, 200, 140, 8, 8);
  // Outside the two rectangles the screen is as it was.
  EXPECT_EQ(Ecran(199, 140), ANCIEN);
  EXPECT_EQ(Ecran(218, 150), ANCIEN);
}

TEST_F(Redessin, AnInactiveRowsLastPictureIsGoneAfterOneTick) {
  Place(SPR_BONUS, 300, 200, 300, 204);
  SprRedessineToutLeMonde();
  Montre(81, 300, 200, 20, 16);
  SpriteTab[SPR_BONUS].etat = 0;  // caught: the engine no longer moves it
  SprRedessineToutLeMonde();
  Rectangle(FOND, 300, 200, 20, 20);
}

// Whatever the preparation surface held, the screen gets only restored
// background and sprites.
TEST_F(Redessin, StalePreparationPixelsNeverReachTheScreen) {
  Place(SPR_RAQUETTE, 20, 20, 15, 20);
  Place(SPR_BOULE, 200, 100, 196, 96);
  Place(SPR_BONUS, 340, 100, 340, 96);
  Place(SPR_MISSILE, 30, 300, 24, 294);
  SprRedessineToutLeMonde();
  SpriteTab[SPR_BONUS].etat = 0;
  SpriteTab[SPR_BOULE].x1 = 200, SpriteTab[SPR_BOULE].y1 = 100;
  SpriteTab[SPR_BOULE].posx = 360, SpriteTab[SPR_BOULE].posy = 370;  // at the field's corner
  SprRedessineToutLeMonde();
  int sprites = 0;
  for (int y = 0; y < 384; y++)
    for (int x = 0; x < 580; x++) {
      int32_t p = Ecran(x, y);
      ASSERT_NE(p, PERIME) << x << "," << y;
      if (p != FOND && p != ANCIEN) sprites++;
    }
  EXPECT_EQ(sprites, 32 * 32 + 8 * 8 + 8 * 16);
}

TEST_F(Redessin, AStillSpriteDrawsTheSameAsOnce) {
  Place(SPR_RAQUETTE, 50, 20, 50, 20);
  SprRedessineToutLeMonde();
  Montre(70, 50, 20, 32, 32);
  SprRedessineToutLeMonde();
  Montre(70, 50, 20, 32, 32);
  EXPECT_EQ(Ecran(49, 20), ANCIEN);
}

// The frame drawn is id + ibmp, in the rectangle of the set's first picture.
TEST_F(Redessin, AnimationFrameUsesTheSetsSize) {
  SpriteTab[SPR_BONUS].id = 84;
  SpriteTab[SPR_BONUS].ibmp = 2;
  Place(SPR_BONUS, 100, 250, 100, 254);
  SprRedessineToutLeMonde();
  Montre(86, 100, 250, 20, 16);
  Rectangle(FOND, 100, 266, 20, 4);
}

// A sprite with a mask: the mask by AND, then the picture by OR.
TEST_F(Redessin, AMaskedSpriteIsAndedThenOred) {
  SpriteTab[SPR_BOULE].idombre = 105;
  Place(SPR_BOULE, 150, 150, 150, 150);
  SprRedessineToutLeMonde();
  int32_t attendu = (FOND & CouleurTest(105)) | CouleurTest(78);
  EXPECT_EQ(Ecran(152, 152), attendu);
  EXPECT_EQ(Ecran(150, 157), (FOND & MARQUE) | MARQUE);
}
