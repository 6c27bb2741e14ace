// The fixed tables and their lookups.
#include <gtest/gtest.h>

#include <set>

#include "engine/sprdata.h"
#include "engine/sprindex.h"

TEST(SprIndex, AbsentIdsGiveMinusOne) {
  SprDonneesInit();
  // 69 and 110 sit just outside the picture ids 70 to 109. -1 is also the id held by the end rows
  // of both tables, so a search that ran onto an end row would return its index instead of -1.
  for (int32_t id : {-1, 0, 69, 110, 1000}) {
    EXPECT_EQ(IFromSprBmp(id), -1) << id;
    EXPECT_EQ(ISpriteFromID(id), -1) << id;
    EXPECT_EQ(ISpriteFromActID(id), -1) << id;
    EXPECT_EQ(IDecorsFromID(id), -1) << id;
  }
}

TEST(SprIndex, EveryPictureFrom70To109HasOneRow) {
  std::set<int32_t> vus;
  for (int32_t id = 70; id <= 109; id++) {
    int32_t i = IFromSprBmp(id);
    // This must stop the test, because a -1 would index before the table on the next line.
    ASSERT_GE(i, 0) << id;
    EXPECT_EQ(SpriteBmpTab[i].id, id);
    vus.insert(i);
  }
  // The set drops repeats, so 40 entries for 40 ids prove that no two ids share a row.
  EXPECT_EQ(vus.size(), 40u);
  EXPECT_EQ(SpriteBmpTab[NB_SPRBMP].id, -1);
  // Laid side by side in row order they take 844 of the store's 1000 pixels.
  int largeur = 0;
  for (int i = 0; i < NB_SPRBMP; i++) largeur += SpriteBmpTab[i].bmpcx;
  EXPECT_EQ(largeur, 844);
}

TEST(SprIndex, SizesOfThePicturesTheRulesMeasure) {
  struct {
    int32_t id, cx, cy;
  } cas[] = {
      {70, 32, 32}, {80, 32, 32},  {78, 8, 8},  {105, 8, 8}, {101, 8, 16},
      {81, 20, 16}, {104, 20, 16}, {107, 6, 6}, {108, 6, 6}, {100, 32, 32},
  };
  for (auto c : cas) {
    const SOWSPRBMP &b = SpriteBmpTab[IFromSprBmp(c.id)];
    EXPECT_EQ(b.bmpcx, c.cx) << c.id;
    EXPECT_EQ(b.bmpcy, c.cy) << c.id;
  }
}

TEST(SprIndex, BonusIsFoundByIdentityWhateverItShows) {
  SprDonneesInit();
  for (int32_t image : {81, 84, 87, 90, 93, 102}) {
    // Only the current picture changes here. With 84, ISpriteFromID(81) still gives row 2, while
    // ISpriteFromActID(81) gives -1 because no row shows 81 any more.
    SpriteTab[SPR_BONUS].id = image;
    EXPECT_EQ(ISpriteFromID(81), 2) << image;
    EXPECT_EQ(ISpriteFromActID(81), image == 81 ? 2 : -1) << image;
  }
  EXPECT_EQ(ISpriteFromActID(105), -1);
  SpriteTab[SPR_BOULE].id = 105;
  EXPECT_EQ(ISpriteFromActID(105), 1);
  // The ball's row still answers to 78 although its id field now holds 105.
  EXPECT_EQ(ISpriteFromID(78), 1);
  EXPECT_EQ(ISpriteFromID(70), 0);
  EXPECT_EQ(ISpriteFromID(101), 3);
  // SpriteTab is shared by the tests, so the changed ids are put back.
  SprDonneesInit();
}

TEST(SprData, InitialRecordsAreTheTablesStartValues) {
  SprDonneesInit();
  const SOWSPRITE &r = SpriteTab[SPR_RAQUETTE];
  EXPECT_EQ(r.ry1, 16);
  EXPECT_EQ(r.pasx, 5);
  EXPECT_EQ(r.attendref, 4);
  EXPECT_EQ(r.etat, 1);
  const SOWSPRITE &b = SpriteTab[SPR_BOULE];
  EXPECT_EQ(b.posx, 200);
  EXPECT_EQ(b.pasx, 4);
  EXPECT_EQ(b.pasy, 4);
  EXPECT_EQ(SpriteTab[SPR_BONUS].etat, 0);
  EXPECT_EQ(SpriteTab[SPR_MISSILE].pasy, 6);
  // Index SPR_NB is the end row, one past the last sprite.
  EXPECT_EQ(SpriteTab[SPR_NB].id, -1);
  EXPECT_EQ(SpriteTab[SPR_NB].init, nullptr);
  EXPECT_STREQ(SprMotSeg.applnom, "TUILROND");
  EXPECT_STREQ(SprMotSeg.appllib, "Tuilerondo");
  EXPECT_EQ(SprMotSeg.idelai, 1);
  EXPECT_EQ(SprMotSeg.phase, 0);
}
