// The falling bonus, the six effects of a caught bonus, and the missile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sprdata.h"
#include "engine/sprtache.h"
#include "game/bomvt.h"
#include "game/boulmvt.h"
#include "game/mismvt.h"
#include "game/raqbonus.h"
#include "game/raqboule.h"
#include "game/tuiphase.h"
#include "journal.h"
#include "support/monde.h"

namespace {

using Journal = std::vector<std::string>;

// Each test starts from a level of one brick. Recording begins after MondeDebut, so the calls made
// while setting up are not in the record.
class Bonus : public ::testing::Test {
 protected:
  void SetUp() override {
    MondeDebut({"1\n"});
    JournalDebut();
  }
  void TearDown() override {
    JournalFin();
    MondeFin();
    SprDonneesInit();
  }
  // These return references into SpriteTab, so a test reads and changes the very sprites that the
  // game's routines work on.
  SOWSPRITE &Raquette() { return SpriteTab[SPR_RAQUETTE]; }
  SOWSPRITE &Boule() { return SpriteTab[SPR_BOULE]; }
  SOWSPRITE &Chute() { return SpriteTab[SPR_BONUS]; }
  SOWSPRITE &Missile() { return SpriteTab[SPR_MISSILE]; }
};

// --- Release -----------------------------------------------------------------

TEST_F(Bonus, EachBonusBrickReleasesItsKindWhereTheBallIs) {
  struct {
    char fond;
    int32_t genre, id;
  } cas[] = {
      {'V', 0, 81}, {'P', 1, 84}, {'S', 2, 87}, {'B', 3, 90}, {'M', 4, 93}, {'R', 5, 102},
  };
  for (auto c : cas) {
    // A bonus still falling would refuse the next release, so bit 0 is cleared first. The three
    // values after it differ from what a release stores, which shows that BonusAjout resets them.
    Chute().etat = 0;
    Chute().it = 3;
    Chute().attend = 2;
    Chute().ibmp = 1;
    EXPECT_EQ(BonusAjout(146, 300, c.fond), 0) << c.fond;
    EXPECT_EQ(BONUS_TYPE, c.genre) << c.fond;
    EXPECT_EQ(Chute().id, c.id) << c.fond;
    EXPECT_EQ(Chute().etat & 1, 1);
    EXPECT_EQ(Chute().posx, 146);
    EXPECT_EQ(Chute().posy, 300);
    EXPECT_EQ(Chute().it, 8);
    EXPECT_EQ(Chute().attend, 0);
    EXPECT_EQ(Chute().ibmp, 0);
  }
}

// The refusal, code 1, must come before BONUS_TYPE is written; otherwise the points bonus already
// falling would take effect as a brake when caught.
TEST_F(Bonus, OnlyOneBonusFallsAtATime) {
  ASSERT_EQ(BonusAjout(100, 300, 'P'), 0);
  Chute().posy = 250;
  EXPECT_EQ(BonusAjout(40, 200, 'S'), 1);
  EXPECT_EQ(BONUS_TYPE, 1);  // still the points bonus
  EXPECT_EQ(Chute().id, 84);
  EXPECT_EQ(Chute().posx, 100);
  EXPECT_EQ(Chute().posy, 250);
}

TEST_F(Bonus, ACharacterThatHoldsNoBonusReleasesNothing) {
  // Kind 4 and state 2 are there to be kept: code 2 means that neither the kind nor bit 0 of the
  // state was touched.
  BONUS_TYPE = 4;
  for (char fond : {'1', '7', 'X', '.', 'A'}) {
    Chute().etat = 2;
    EXPECT_EQ(BonusAjout(10, 10, fond), 2) << fond;
    EXPECT_EQ(Chute().etat & 1, 0);
    EXPECT_EQ(BONUS_TYPE, 4);
  }
}

// --- Fall --------------------------------------------------------------------

// 2 pixels in the tick of the release and then every 5 ticks; lost on the
// step that takes it below the paddle (the 141st from 300, in tick 701).
TEST_F(Bonus, FallsTwoPixelsEveryFiveTicksAndIsLostBelowThePaddle) {
  ASSERT_EQ(BonusAjout(100, 300, 'V'), 0);
  std::vector<int> pas;  // ticks in which it stepped
  int32_t avant = Chute().posy;
  int tick = 0;
  while (Chute().etat & 1) {
    // Ends the test if the bonus is never lost, where the loop would otherwise run for ever.
    ASSERT_LT(++tick, 1000);
    bonusmvt(&Chute());
    if (Chute().posy != avant) pas.push_back(tick);
    // Step k falls in tick 1 + 5 * (k - 1). Step 140 is therefore tick 696 and brings the bonus to
    // 300 - 280 = 20, the lowest height at which it still falls.
    if (tick == 696) {
      EXPECT_EQ(Chute().posy, 20);  // at the paddle's height: not lost
    }
    avant = Chute().posy;
  }
  ASSERT_EQ(pas.size(), 141u);
  for (size_t k = 0; k < pas.size(); k++) EXPECT_EQ(pas[k], 1 + 5 * static_cast<int>(k));
  EXPECT_EQ(tick, 701);
  EXPECT_EQ(Chute().posy, 18);  // the position stays where it was lost
}

TEST_F(Bonus, ChangesItsPictureEveryEightTicks) {
  ASSERT_EQ(BonusAjout(100, 300, 'M'), 0);
  std::vector<int32_t> images;
  for (int tick = 1; tick <= 32; tick++) {
    bonusmvt(&Chute());
    // Looks at the last tick before each change and at the change itself: 93 in tick 7 and 94 in
    // tick 8, up to 95 in tick 23 and back to 93 in tick 24.
    if (tick % 8 == 0 || tick % 8 == 7) images.push_back(Chute().id + Chute().ibmp);
  }
  EXPECT_EQ(images, (std::vector<int32_t>{93, 94, 94, 95, 95, 93, 93, 94}));
}

TEST_F(Bonus, LostBonusGoesFromTheScreenWithTheNineCellsAroundIt) {
  ASSERT_EQ(BonusAjout(45, 22, 'B'), 0);
  // Clearing attend makes the next call step at once, without the ticks of waiting between two
  // steps.
  Chute().attend = 0;
  JournalLu();
  bonusmvt(&Chute());  // 22 -> 20: still there
  EXPECT_TRUE(JournalLu().empty());
  Chute().attend = 0;
  bonusmvt(&Chute());  // 20 -> 18: lost
  EXPECT_EQ(Chute().etat & 1, 0);
  // (45, 18) lies in column 2, row 22.
  EXPECT_EQ(JournalLu(), (Journal{"DesFond1 1 21", "DesFond1 2 21", "DesFond1 3 21", "DesFond1 1 22",
                                  "DesFond1 2 22", "DesFond1 3 22", "DesFond1 1 23", "DesFond1 2 23",
                                  "DesFond1 3 23", "efface ecran memoire 90 45 18 1"}));
}

// Cells are 20 pixels wide and 16 high, with rows counted from the top. Position (0, 0) is column
// 0, row 23, so its neighbours reach column -1 and row 24. bonusefface passes them on unclipped,
// and it does not erase the picture itself: no "efface" entry follows.
TEST_F(Bonus, NineCellRepaintAtTheFieldsCornerNamesCellsOutsideTheGrid) {
  Chute().posx = 0;
  Chute().posy = 0;
  bonusefface(&Chute());
  EXPECT_EQ(JournalLu(),
            (Journal{"DesFond1 -1 22", "DesFond1 0 22", "DesFond1 1 22", "DesFond1 -1 23", "DesFond1 0 23",
                     "DesFond1 1 23", "DesFond1 -1 24", "DesFond1 0 24", "DesFond1 1 24"}));
}

// The wait is reloaded from attendref, here 4, and the picture count goes back to 8. The empty
// record shows that the screen is left to whoever repaints it.
TEST_F(Bonus, ServeDropsTheFallingBonusWithoutErasingIt) {
  ASSERT_EQ(BonusAjout(45, 200, 'P'), 0);
  Chute().attendref = 4;
  Chute().attend = 1;
  Chute().it = 3;
  JournalLu();
  bonusinit(&Chute());
  EXPECT_EQ(Chute().etat, 0);
  EXPECT_EQ(Chute().attend, 4);
  EXPECT_EQ(Chute().it, 8);
  EXPECT_TRUE(JournalLu().empty());
}

// --- Catch -------------------------------------------------------------------

TEST_F(Bonus, EachKindTakesEffectWhenThePaddleCatchesIt) {
  // The values a caught bonus may change, all compared for every kind, so that a side effect on
  // another kind's value shows as well.
  struct Etat {
    int32_t nbvie, score, attendref, compteur, phase, id_boule, comptbouler, missile;
  };
  struct {
    char fond;
    Etat apres;
    const char *quoi;
  } cas[] = {
      {'V', {3, 500, 0, 700, PHASE_JEU, 78, 0, 0}, "one more life"},
      {'P', {2, 1500, 0, 700, PHASE_JEU, 78, 0, 0}, "1000 points"},
      {'S', {2, 500, 1, 0, PHASE_JEU, 78, 0, 0}, "brake"},
      {'B', {2, 500, 0, 700, PHASE_PERTE_DE_VIE, 78, 0, 0}, "bomb"},
      {'M', {2, 500, 0, 700, PHASE_JEU, 78, 0, 1}, "missile"},
      {'R', {2, 500, 0, 700, PHASE_JEU, 105, 5, 0}, "super ball"},
  };
  for (auto c : cas) {
    // Resets the sprites and counters for each case, so that one effect, such as the super ball's
    // picture, is not carried into the next.
    SprDonneesInit();
    SprMotSeg.phase = PHASE_JEU;
    SprMotSeg.nbvie = 2;
    SprMotSeg.score = 500;
    // With the ball sped up and the count at 700, the brake is visible twice: attendref goes to 1
    // and COMPTEUR to 0. The other kinds must leave 0 and 700.
    Boule().attendref = 0;  // sped up
    Boule().attend = 0;
    COMPTEUR = 700;
    COMPTBOULER = 0;
    ASSERT_EQ(BonusAjout(150, 40, c.fond), 0);
    // No fall is played: the bonus is released at (150, 40) and handed to RaquetteBonus directly.
    RaquetteBonus(&Raquette(), &Chute());
    Etat e{SprMotSeg.nbvie, SprMotSeg.score, Boule().attendref, COMPTEUR,
           SprMotSeg.phase, Boule().id,      COMPTBOULER,       Missile().etat & 1};
    EXPECT_EQ(e.nbvie, c.apres.nbvie) << c.quoi;
    EXPECT_EQ(e.score, c.apres.score) << c.quoi;
    EXPECT_EQ(e.attendref, c.apres.attendref) << c.quoi;
    EXPECT_EQ(e.compteur, c.apres.compteur) << c.quoi;
    EXPECT_EQ(e.phase, c.apres.phase) << c.quoi;
    EXPECT_EQ(e.id_boule, c.apres.id_boule) << c.quoi;
    EXPECT_EQ(e.comptbouler, c.apres.comptbouler) << c.quoi;
    EXPECT_EQ(e.missile, c.apres.missile) << c.quoi;
    EXPECT_EQ(Boule().attend, 0) << c.quoi;  // the brake leaves the current wait
    EXPECT_EQ(Chute().etat & 1, 0) << c.quoi;
  }
}

// Eleven entries: nine background cells, the erased picture, then the panel. The cells start one
// column left of and one row above the bonus, hence "DesFond1 6 20".
TEST_F(Bonus, CatchRemovesTheBonusPictureAndItsSurroundings) {
  ASSERT_EQ(BonusAjout(150, 40, 'P'), 0);
  JournalLu();
  RaquetteBonus(&Raquette(), &Chute());
  Journal j = JournalLu();
  ASSERT_EQ(j.size(), 11u);
  EXPECT_EQ(j[0], "DesFond1 6 20");  // (150, 40): column 7, row 21
  EXPECT_EQ(j[9], "efface ecran memoire 84 150 40 1");
  EXPECT_EQ(j[10], "ScoreAfficheStatus");
}

// attendref is already 1 here, so the count is all that changes: from 950 back to 0, which gives
// the player the full slow span again.
TEST_F(Bonus, BrakeWhileTheBallIsStillSlowRestartsTheSpeedUpCount) {
  Boule().attendref = 1;
  Boule().attend = 1;
  COMPTEUR = 950;
  ASSERT_EQ(BonusAjout(150, 40, 'S'), 0);
  RaquetteBonus(&Raquette(), &Chute());
  EXPECT_EQ(Boule().attendref, 1);
  EXPECT_EQ(Boule().attend, 1);
  EXPECT_EQ(COMPTEUR, 0);
}

TEST_F(Bonus, SuperBallCaughtAgainRestartsItsCountdown) {
  ASSERT_EQ(BonusAjout(150, 40, 'R'), 0);
  RaquetteBonus(&Raquette(), &Chute());
  // The second catch sets the count to 5 again and does not add to what is left, which would give
  // 7.
  COMPTBOULER = 2;  // three paddle contacts later
  ASSERT_EQ(BonusAjout(150, 40, 'R'), 0);
  RaquetteBonus(&Raquette(), &Chute());
  EXPECT_EQ(Boule().id, 105);
  EXPECT_EQ(COMPTBOULER, 5);
}

// The bomb caught in the tick in which the last counted brick broke: the
// brick broke among the movements, so the cleared level is stored first and
// the player goes on to the next level with every life kept.
TEST_F(Bonus, BombCaughtInTheTickThatClearsTheLevelCostsNoLife) {
  SprMotSeg.phase = PHASE_JEU;
  SprMotSeg.nbvie = 2;
  // Stands for the last brick breaking. In PHASE_JEU the same bomb would lead to
  // PHASE_PERTE_DE_VIE, but it must not replace an end of level that is already stored.
  AugmenteNiveau();
  ASSERT_EQ(BonusAjout(150, 40, 'B'), 0);
  RaquetteBonus(&Raquette(), &Chute());
  EXPECT_EQ(SprMotSeg.phase, PHASE_FIN_DE_TABLEAU);
  SprPasse();
  EXPECT_EQ(SprMotSeg.phase, PHASE_DEBUT_DE_TABLEAU);
  // itableau counts from 0, so 1 is the second level.
  EXPECT_EQ(SprMotSeg.itableau, 1);
  EXPECT_EQ(SprMotSeg.nbvie, 2);
}

// --- Missile -----------------------------------------------------------------

TEST_F(Bonus, MissileBonusLaunchesFromWhereItWasCaughtAndASecondDoesNothing) {
  ASSERT_EQ(BonusAjout(150, 40, 'M'), 0);
  RaquetteBonus(&Raquette(), &Chute());
  EXPECT_EQ(Missile().etat & 1, 1);
  EXPECT_EQ(Missile().posx, 150);
  EXPECT_EQ(Missile().posy, 40);
  // One tick of flight takes the missile from 40 to 44. The second bonus is then caught at (60,
  // 100), so a restart would show in both coordinates.
  mismvt(&Missile());
  ASSERT_EQ(BonusAjout(60, 100, 'M'), 0);
  RaquetteBonus(&Raquette(), &Chute());
  EXPECT_EQ(Missile().posx, 150);
  EXPECT_EQ(Missile().posy, 44);
  EXPECT_EQ(BONUS_TYPE, 4);
  EXPECT_EQ(Chute().etat & 1, 0);  // the second bonus is used up all the same
}

TEST_F(Bonus, MissileFliesFourPixelsATickAndGoesPastTheTop) {
  Missile().etat = 0;
  Chute().posx = 150;
  Chute().posy = 40;
  // Only the missile is passed in; the start position comes from the bonus sprite, which is why
  // Chute is placed first.
  misinitapresbonus(&Missile());
  std::vector<int32_t> vol;
  while (Missile().etat & 1) {
    ASSERT_LT(vol.size(), 100u);
    mismvt(&Missile());
    vol.push_back(Missile().posy);
  }
  std::vector<int32_t> attendu;
  // The flight has 83 steps, from 44 to 372, below the limit of 100 in the loop. At 368 the
  // missile still flies; the step to 372 ends it, and the picture is erased at that last position.
  for (int32_t y = 44; y <= 372; y += 4) attendu.push_back(y);
  EXPECT_EQ(vol, attendu);
  Journal j = JournalLu();
  ASSERT_FALSE(j.empty());
  EXPECT_EQ(j.back(), "efface ecran memoire 101 150 372 1");
}

TEST_F(Bonus, ServeDropsAFlyingMissile) {
  // Bit 0 marks a missile in flight; the serve must clear it, or the old missile would go on
  // flying after the ball is served.
  Missile().etat = 1;
  misinit(&Missile());
  EXPECT_EQ(Missile().etat, 0);
}

}  // namespace
