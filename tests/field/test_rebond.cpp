// The ball's rebound from the paddle: the step from the point struck, its
// clamps, the super ball's countdown, and the second contact of a ball that
// waits on the bar.
#include <gtest/gtest.h>

#include "field/terrain.h"
#include "game/raqboule.h"
#include "support/monde.h"

namespace {

class Rebond : public ::testing::Test {
 protected:
  void SetUp() override {
    MondeDebut({""});
    Grille("");
  }
  void TearDown() override {
    MondeFin();
    SprDonneesInit();
  }
};

// The paddle at (100, 20); the ball placed so that its centre lies dif
// pixels left of the bar's right end (x 132), on the bar, going down.
void Contact(int32_t pas, int32_t dif) {
  Raq().posx = 100;
  Raq().posy = 20;
  Boule().posx = 132 - 4 - dif;
  Boule().posy = 50;
  Boule().pasx = pas;
  Boule().pasy = -4;
  RaquetteBoule(&Raq(), &Boule());
}

}  // namespace

TEST_F(Rebond, StepFromThePointStruckOverTheSevenBandsAndTheClamps) {
  struct {
    int32_t pas, dif, nouveau;
  } cas[] = {
      {-1, -4, 2},  {-1, 5, 2},                // right end: +3
      {-1, 6, 1},   {1, 10, 3},                // +2
      {1, 11, 2},   {-2, 15, -1},              // +1
      {2, 16, 2},   {-2, 21, -2},              // middle: 0
      {2, 22, 1},   {-1, 26, -2},              // -1
      {1, 27, -1},  {-1, 31, -3},              // -2
      {2, 32, -1},  {1, 36, -2},               // left end: -3
      {-3, 0, -1},                             // 0 becomes the old step's way
      {2, 27, 1},   {3, 0, 3},    {1, -4, 3},  // clamped to 3
      {-3, 36, -3},                            // clamped to -3
  };
  for (auto c : cas) {
    Contact(c.pas, c.dif);
    EXPECT_EQ(Boule().pasx, c.nouveau) << "step " << c.pas << ", dif " << c.dif;
    EXPECT_EQ(Boule().pasy, 4) << "step " << c.pas << ", dif " << c.dif;
    EXPECT_EQ(Boule().posy, 52) << "step " << c.pas << ", dif " << c.dif;
    EXPECT_EQ(Boule().posx, 128 - c.dif) << "step " << c.pas << ", dif " << c.dif;
  }
}

TEST_F(Rebond, AStepOfZeroWhichNoPathMakesDoesNotStopTheBall) {
  Contact(0, 16);  // 0 + 0: no old way to keep
  EXPECT_EQ(Boule().pasx, 1);
}

TEST_F(Rebond, SuperBallLastsFiveContactsAndEndsAtTheSixth) {
  Boule().id = 105;
  COMPTBOULER = 5;
  for (int appel = 1; appel <= 6; appel++) {
    Contact(2, 16);
    EXPECT_EQ(COMPTBOULER, 5 - appel) << appel;
    EXPECT_EQ(Boule().id, appel < 6 ? 105 : 78) << appel;
  }
  // A normal ball counts nothing down.
  Contact(2, 16);
  EXPECT_EQ(COMPTBOULER, -1);
  EXPECT_EQ(Boule().id, 78);
}

// The ball lands on the bar with its centre 28 pixels left of the bar's
// right end (-2). If it still waits there at the next tick, the pair meets
// again and the change is added twice; once the ball moves on every tick,
// one contact gives one call.
TEST_F(Rebond, ABallWaitingOnTheBarMeetsItAgain) {
  struct {
    int32_t attendref, pas_apres, comptbouler_apres;
  } cas[] = {
      {1, -1, 3},  // after a serve: two calls
      {0, 1, 4},   // after the speed-up: one call
  };
  for (auto c : cas) {
    ServiceEtJeu();  // paddle at (190, 20), bar x 190 to 222, y 36 to 52
    Boule().id = 105;
    COMPTBOULER = 5;
    Boule().posx = 187;
    Boule().posy = 56;
    Boule().pasx = 3;
    Boule().pasy = -4;
    Boule().attend = 0;
    Boule().attendref = c.attendref;
    SprPasse();  // moves to (190, 52): on the bar
    EXPECT_EQ(Boule().pasx, 1) << c.attendref;
    EXPECT_EQ(Boule().posy, 52) << c.attendref;
    SprPasse();
    EXPECT_EQ(Boule().pasx, c.pas_apres) << c.attendref;
    EXPECT_EQ(COMPTBOULER, c.comptbouler_apres) << c.attendref;
    EXPECT_EQ(Boule().pasy, 4) << c.attendref;
  }
}
