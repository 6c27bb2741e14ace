// The corner test of the collision pairs, seen through the paddle-ball
// pair: its handler sends the ball up, which a ball going down shows.
#include <gtest/gtest.h>

#include "engine/sprevnt.h"
#include "field/terrain.h"
#include "support/monde.h"

namespace {

struct Boite {
  int32_t gauche, droite, bas, haut;
};

// The two rows as the table starts them.
SOWSPRITE raq_depart, boule_depart;
void RemetLesSprites() {
  Raq() = raq_depart;
  Boule() = boule_depart;
}

class Collision : public ::testing::Test {
 protected:
  void SetUp() override {
    MondeDebut({""});
    Grille("");
    raq_depart = Raq();
    boule_depart = Boule();
  }
  void TearDown() override {
    MondeFin();
    SprDonneesInit();
  }
};

// Gives a sprite exactly this box through its position and insets.
void PoseBoite(SOWSPRITE &s, int32_t w, int32_t h, Boite b) {
  s.posx = b.gauche;
  s.posy = b.bas;
  s.rx1 = 0;
  s.ry1 = 0;
  s.rx2 = w - (b.droite - b.gauche);
  s.ry2 = h - (b.haut - b.bas);
}

// Whether pair 0 (paddle, ball) touches: its handler ran.
bool Touche() {
  Boule().pasy = -4;
  EXPECT_EQ(SprEvenement(SprPaires(), 0), 0);
  return Boule().pasy == 4;
}

bool ToucheBoites(Boite raquette, Boite boule) {
  RemetLesSprites();
  PoseBoite(Raq(), 32, 32, raquette);
  PoseBoite(Boule(), 8, 8, boule);
  return Touche();
}

}  // namespace

TEST_F(Collision, ACornerInsideTheOtherBoxEdgesIncluded) {
  struct {
    const char *nom;
    Boite a, b;
    bool touche;
  } cas[] = {
      {"overlap with neither corner inside", {0, 10, 5, 15}, {5, 15, 0, 10}, false},
      {"one box's corner inside the other", {5, 15, 5, 15}, {0, 20, 0, 20}, true},
      {"corner on the other's top-right corner", {0, 10, 0, 10}, {10, 20, 10, 20}, true},
      {"corner on the other's right edge", {0, 10, 0, 10}, {10, 20, 4, 14}, true},
      {"one pixel right of the edge", {0, 10, 0, 10}, {11, 20, 4, 14}, false},
      {"one pixel above the top", {0, 10, 0, 10}, {4, 14, 11, 20}, false},
      {"same box", {3, 9, 3, 9}, {3, 9, 3, 9}, true},
      {"apart", {0, 5, 0, 5}, {50, 60, 50, 60}, false},
  };
  for (const auto &c : cas) {
    EXPECT_EQ(ToucheBoites(c.a, c.b), c.touche) << c.nom;
    EXPECT_EQ(ToucheBoites(c.b, c.a), c.touche) << c.nom << ", exchanged";
  }
}

TEST_F(Collision, BallAgainstThePaddlesBar) {
  // Paddle at (100, 20) with its own insets: the bar is x 100 to 132,
  // y 36 to 52.
  struct {
    int32_t bx, by;
    bool touche;
  } cas[] = {
      {100, 52, true},   // bottom edge on the bar's top
      {132, 52, true},   // at the bar's right end
      {116, 36, true},   // corner on the bar's bottom edge
      {100, 53, false},  // one pixel above
      {133, 52, false},  // one pixel past the right end
      {116, 35, false},  // corner under the bar, the bar's corner not in the ball
      {99, 28, true},    // one pixel left: the bar's corner (100, 36) in the ball
      {99, 36, true},   {99, 27, false},
      {99, 37, false},  {92, 30, true},  // the ball's right edge on the bar's left end
      {91, 30, false},
  };
  for (auto c : cas) {
    RemetLesSprites();
    Raq().posx = 100;
    Raq().posy = 20;
    Boule().posx = c.bx;
    Boule().posy = c.by;
    EXPECT_EQ(Touche(), c.touche) << c.bx << "," << c.by;
  }
}

TEST_F(Collision, AnInactiveSpriteNeverTouches) {
  struct {
    int32_t etat_raq, etat_boule;
    bool touche;
  } cas[] = {
      {1, 1, true}, {0, 1, false}, {1, 0, false}, {0, 0, false}, {2, 1, false},  // bit 0 alone counts
      {3, 5, true},
  };
  for (auto c : cas) {
    RemetLesSprites();
    Raq().posx = 100;
    Raq().posy = 20;
    Boule().posx = 110;
    Boule().posy = 40;  // well inside the bar
    Raq().etat = c.etat_raq;
    Boule().etat = c.etat_boule;
    EXPECT_EQ(Touche(), c.touche) << c.etat_raq << "," << c.etat_boule;
  }
}

TEST_F(Collision, TheBoxFollowsTheSpritesCurrentPicture) {
  // One pixel left of the bar and 2 above the paddle's foot: an 8 x 8
  // picture does not reach the bar's corner, an 8 x 16 one (101) does.
  struct {
    int32_t id;
    bool touche;
  } cas[] = {{78, false}, {105, false}, {101, true}};
  for (auto c : cas) {
    RemetLesSprites();
    Raq().posx = 100;
    Raq().posy = 20;
    Boule().id = c.id;
    Boule().posx = 99;
    Boule().posy = 22;
    EXPECT_EQ(Touche(), c.touche) << c.id;
  }
}
