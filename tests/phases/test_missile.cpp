// The missile on a real grid: what it clears on its way up, and a cleared
// level against a ball lost in the same tick.
#include <gtest/gtest.h>

#include <string>

#include "engine/sprdata.h"
#include "engine/sprtache.h"
#include "game/bomvt.h"
#include "game/boulmvt.h"
#include "game/mismvt.h"
#include "playfield/mbdecors.h"
#include "support/monde.h"

namespace {

class Missile : public ::testing::Test {
 protected:
  void SetUp() override {
    MondeDebut({"1\n"});
    for (int i = 0; i < 456; i++) mbvdecors[i] = '.';
  }
  void TearDown() override {
    MondeFin();
    SprDonneesInit();
  }
  static char &Case(int c, int r) { return mbvdecors[c + 19 * r]; }
  SOWSPRITE &Mis() { return SpriteTab[SPR_MISSILE]; }
  void Lance(int32_t x, int32_t y) {
    SpriteTab[SPR_BONUS].posx = x;
    SpriteTab[SPR_BONUS].posy = y;
    Mis().etat = 0;
    misinitapresbonus(&Mis());
  }
};

// Launched at 40 in column 7 ((150 + 4) / 20): every cell its centre enters
// from row 20 up to row 0 is cleared, walls too; the walls are not counted
// off, digits score as for the ball, letters score nothing and release no
// bonus, and a '7' goes at once.
TEST_F(Missile, ClearsItsColumnOnTheWayUp) {
  struct {
    int r;
    char c;
    int32_t points;
    bool compte;
  } cas[] = {
      {20, '3', 30, true}, {16, 'X', 0, false}, {12, '7', 70, true},
      {9, 'V', 0, true},   {5, 'B', 0, true},   {0, '1', 10, true},
  };
  int32_t compte = 0;
  for (auto c : cas) {
    Case(7, c.r) = c.c;
    if (c.compte) compte++;
  }
  Case(6, 12) = '2';  // beside the column: stays
  Case(8, 9) = 'X';
  Case(7, 21) = '4';  // the row it starts in is never probed
  NBBRIQUE = compte + 2;
  SprMotSeg.score = 0;
  BONUS_TYPE = 2;
  Lance(150, 40);
  int moves = 0;
  while (Mis().etat & 1) {
    ASSERT_LT(++moves, 200);
    mismvt(&Mis());
  }
  EXPECT_EQ(moves, (372 - 40) / 4);
  for (auto c : cas) EXPECT_EQ(Case(7, c.r), '.') << "row " << c.r << " held " << c.c;
  EXPECT_EQ(Case(6, 12), '2');
  EXPECT_EQ(Case(8, 9), 'X');
  EXPECT_EQ(Case(7, 21), '4');
  EXPECT_EQ(SprMotSeg.score, 30 + 70 + 10);
  EXPECT_EQ(NBBRIQUE, 2);
  EXPECT_EQ(SpriteTab[SPR_BONUS].etat & 1, 0);
  EXPECT_EQ(BONUS_TYPE, 2);
}

// The ball falls below the paddle (its row moves first) while the missile
// breaks the last counted brick in the same tick: the level counts as
// cleared, no life is lost, and the next level starts. Without this the
// player would serve again on a level with nothing left to break.
TEST_F(Missile, LastBrickBrokenByTheMissileWinsOverABallLostInTheSameTick) {
  SprMotSeg.nbvie = 2;
  SprMotSeg.itableau = 0;
  Case(7, 20) = '3';
  NBBRIQUE = 1;
  SOWSPRITE &boule = SpriteTab[SPR_BOULE];
  boule.posx = 300;
  boule.posy = 16;  // below the paddle's 20
  boule.attend = 0;
  Lance(150, 40);
  SprMotSeg.phase = PHASE_JEU;
  SprPasse();
  EXPECT_EQ(Case(7, 20), '.');
  EXPECT_EQ(NBBRIQUE, 0);
  EXPECT_EQ(SprMotSeg.phase, PHASE_FIN_DE_TABLEAU);
  SprPasse();
  EXPECT_EQ(SprMotSeg.nbvie, 2);
  EXPECT_EQ(SprMotSeg.itableau, 1);
  EXPECT_EQ(SprMotSeg.phase, PHASE_DEBUT_DE_TABLEAU);
}

// The ball breaks the last counted brick among the movements and the paddle
// catches the bomb in the same tick's collision pass: the cleared level was
// stored first and stands; the bomb costs no life.
TEST_F(Missile, BombCaughtInTheTickOfTheLastBrickCostsNoLife) {
  SprMotSeg.nbvie = 2;
  Case(5, 11) = '1';  // under the ball's centre after its next step across
  NBBRIQUE = 1;
  SOWSPRITE &boule = SpriteTab[SPR_BOULE];
  boule.posx = 100;
  boule.posy = 200;
  boule.pasx = 4;
  boule.pasy = 4;
  boule.attend = 0;
  SpriteTab[SPR_RAQUETTE].posx = 190;
  SpriteTab[SPR_RAQUETTE].posy = 20;
  ASSERT_EQ(BonusAjout(190, 40, 'B'), 0);  // on the paddle's bar
  SprMotSeg.phase = PHASE_JEU;
  SprPasse();
  EXPECT_EQ(Case(5, 11), '.');
  EXPECT_EQ(SpriteTab[SPR_BONUS].etat & 1, 0);  // it was caught
  EXPECT_EQ(SprMotSeg.phase, PHASE_FIN_DE_TABLEAU);
  SprPasse();
  EXPECT_EQ(SprMotSeg.nbvie, 2);
  EXPECT_EQ(SprMotSeg.itableau, 1);
}

}  // namespace
