// The paddle driven pass by pass: its growing step, the sides, release and
// reversal, its animation, and the serve.
#include <gtest/gtest.h>

#include <vector>

#include "field/terrain.h"
#include "game/raqmvt.h"
#include "support/monde.h"

namespace {

class Raquette : public ::testing::Test {
 protected:
  void SetUp() override {
    MondeDebut({""});
    Grille("");
    ServiceEtJeu();
    Boule().etat = 0;  // the ball stays out of the way
  }
  void TearDown() override {
    MondeFin();
    SprDonneesInit();
  }
  // Holds dir for n passes and returns the paddle's posx after each.
  std::vector<int32_t> Tient(int32_t dir, int n) {
    std::vector<int32_t> xs;
    SprMotSeg.direction = dir;
    for (int i = 0; i < n; i++) {
      SprPasse();
      xs.push_back(Raq().posx);
    }
    return xs;
  }
};

}  // namespace

TEST_F(Raquette, ServePutsThePaddleBackAndKeepsItsOtherBits) {
  Raq().posx = 7;
  Raq().posy = 99;
  Raq().id = 72;
  Raq().ibmp = 2;
  Raq().pasx = 9;
  Raq().etat = 4;  // an unused bit and inactive
  Raq().attend = 1;
  ServiceEtJeu();
  EXPECT_EQ(Raq().posx, 190);
  EXPECT_EQ(Raq().posy, 20);
  EXPECT_EQ(Raq().id, 70);
  EXPECT_EQ(Raq().ibmp, 0);
  EXPECT_EQ(Raq().pasx, 4);
  EXPECT_EQ(Raq().etat, 5);
  EXPECT_EQ(Raq().attend, 4);
  EXPECT_EQ(Raq().attendref, 4);
}

TEST_F(Raquette, HeldLeftTheStepGrowsEveryFifthTick) {
  EXPECT_EQ(Tient(DIR_GAUCHE, 16), (std::vector<int32_t>{186, 182, 178, 174, 170, 165, 160, 155, 150, 145,
                                                         139, 133, 127, 121, 115, 108}));
  EXPECT_EQ(Raq().posy, 20);
}

TEST_F(Raquette, HeldRightTheStepGrowsTheSameWay) {
  EXPECT_EQ(Tient(DIR_DROITE, 11),
            (std::vector<int32_t>{194, 198, 202, 206, 210, 215, 220, 225, 230, 235, 241}));
}

TEST_F(Raquette, AStepThatWouldCrossASideIsSkippedWhole) {
  struct {
    int32_t posx, pasx, dir;
    int passes;
    std::vector<int32_t> xs;
    int32_t pasx_fin;
  } cas[] = {
      {3, 4, DIR_GAUCHE, 6, {3, 3, 3, 3, 3, 3}, 5},  // stays, but the step still grows
      {4, 4, DIR_GAUCHE, 2, {0, 0}, 4},              // lands on 0 exactly, then stays
      {344, 4, DIR_DROITE, 2, {344, 344}, 4},        // 344 + 4 + 32 = 380: not below 380
      {343, 4, DIR_DROITE, 2, {347, 347}, 4},        // one step to 347, then stuck
      {340, 8, DIR_DROITE, 1, {340}, 8},             // a big step stops it 8 short
  };
  for (const auto &c : cas) {
    RaqInitCompteur();
    SprMotSeg.direction = 0;
    Raq().posx = c.posx;
    Raq().pasx = c.pasx;
    std::vector<int32_t> xs;
    SprMotSeg.direction = c.dir;
    for (int i = 0; i < c.passes; i++) {
      SprPasse();
      xs.push_back(Raq().posx);
    }
    EXPECT_EQ(xs, c.xs) << "from " << c.posx;
    EXPECT_EQ(Raq().pasx, c.pasx_fin) << "from " << c.posx;
  }
}

TEST_F(Raquette, ReleaseResetsTheStepAndTheCount) {
  Tient(DIR_GAUCHE, 7);  // step 5, two ticks into its count
  EXPECT_EQ(Raq().posx, 160);
  EXPECT_EQ(Tient(0, 1), (std::vector<int32_t>{160}));
  EXPECT_EQ(Raq().pasx, 4);
  // Pressed again, it starts over with five steps of 4.
  EXPECT_EQ(Tient(DIR_GAUCHE, 6), (std::vector<int32_t>{156, 152, 148, 144, 140, 135}));
}

TEST_F(Raquette, ReversalKeepsTheGrownStepAndTheCount) {
  Tient(DIR_GAUCHE, 7);  // step 5, count 2
  EXPECT_EQ(Tient(DIR_DROITE, 4), (std::vector<int32_t>{165, 170, 175, 181}));
}

TEST_F(Raquette, CountLeftWhenALifeIsLostCarriesIntoTheNextServe) {
  Tient(DIR_GAUCHE, 3);  // count 3
  ServiceEtJeu();
  Boule().etat = 0;
  EXPECT_EQ(Raq().pasx, 4);
  // Two more ticks complete the count: the step grows after the second.
  EXPECT_EQ(Tient(DIR_GAUCHE, 3), (std::vector<int32_t>{186, 182, 177}));
}

TEST_F(Raquette, AnimationRunsStandingStillEachFrameForFourTicks) {
  std::vector<int32_t> images;
  for (int i = 0; i < 14; i++) {
    SprPasse();
    images.push_back(Raq().id + Raq().ibmp);
  }
  EXPECT_EQ(images, (std::vector<int32_t>{70, 70, 70, 71, 71, 71, 71, 72, 72, 72, 72, 70, 70, 70}));
  EXPECT_EQ(Raq().posx, 190);
}

TEST_F(Raquette, BothEndsOfALifeStoreTheLifeLostPhase) {
  for (void (*fin)() : {RaqVieMoins, DetruitRaquette}) {
    SprMotSeg.phase = PHASE_JEU;
    fin();
    EXPECT_EQ(SprMotSeg.phase, PHASE_PERTE_DE_VIE);
    SprNouveauJeu();  // a new game chosen meanwhile is not overwritten
    fin();
    EXPECT_EQ(SprMotSeg.phase, PHASE_DEBUT_DE_PARTIE);
  }
}
