// The ball driven pass by pass: the serve, the walls and the ceiling, the
// loss below the paddle, the bricks on each axis, the super ball, the
// speed-up; and the brick hit as the missile uses it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field/terrain.h"
#include "game/bomvt.h"
#include "game/raqmvt.h"
#include "layer/sow.h"
#include "resources/sons.h"
#include "support/monde.h"

namespace {

class BouleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MondeDebut({""});
    Grille("");
    ServiceEtJeu();
  }
  void TearDown() override {
    MondeFin();
    SprDonneesInit();
  }
  // Puts the ball where a case wants it, ready to move at the next pass.
  static void Pose(int32_t id, int32_t x, int32_t y, int32_t px, int32_t py) {
    SOWSPRITE &b = Boule();
    b.id = id;
    b.posx = x;
    b.posy = y;
    b.pasx = px;
    b.pasy = py;
    b.attend = 0;
  }
};

struct Etat {
  int32_t posx, posy, pasx, pasy;
};

void AttendEtat(const Etat &e, const std::string &nom) {
  EXPECT_EQ(Boule().posx, e.posx) << nom;
  EXPECT_EQ(Boule().posy, e.posy) << nom;
  EXPECT_EQ(Boule().pasx, e.pasx) << nom;
  EXPECT_EQ(Boule().pasy, e.pasy) << nom;
}

}  // namespace

TEST_F(BouleTest, ServeSitsANormalBallOnThePaddleGoingUpAndRight) {
  SOWSPRITE &b = Boule();
  b.id = 105;
  b.pasx = -3;
  b.pasy = -4;
  b.etat = 6;
  b.attend = 1;
  b.attendref = 0;
  COMPTEUR = 700;
  ServiceEtJeu();
  AttendEtat({206, 52, 3, 4}, "serve");
  EXPECT_EQ(b.id, 78);
  EXPECT_EQ(b.etat, 1);
  EXPECT_EQ(b.attendref, 1);
  EXPECT_EQ(b.attend, 1);    // kept
  EXPECT_EQ(COMPTEUR, 700);  // a serve does not reset the speed-up count
}

TEST_F(BouleTest, BeforeAnyPaddleContactTheBallKeepsTheTableSteps) {
  EXPECT_EQ(Boule().pasx, 4);
  EXPECT_EQ(Boule().pasy, 4);
  // It moves on every second tick after a serve.
  std::vector<int32_t> xs;
  for (int i = 0; i < 5; i++) {
    SprPasse();
    xs.push_back(Boule().posx);
  }
  EXPECT_EQ(xs, (std::vector<int32_t>{210, 210, 214, 214, 218}));
  EXPECT_EQ(Boule().posy, 64);
}

TEST_F(BouleTest, WallsAndCeiling) {
  struct {
    const char *nom;
    Etat avant, apres;
  } cas[] = {
      {"left wall", {1, 200, -3, 4}, {1, 204, 3, 4}},
      {"near the left wall", {2, 200, -1, 4}, {1, 204, -1, 4}},
      {"right wall", {367, 200, 3, 4}, {367, 204, -3, 4}},
      {"near the right wall", {366, 200, 3, 4}, {369, 204, 3, 4}},
      {"ceiling", {100, 360, 1, 4}, {101, 364, 1, -4}},
      {"under the ceiling", {100, 356, 1, 4}, {101, 360, 1, 4}},
  };
  for (const auto &c : cas) {
    Pose(78, c.avant.posx, c.avant.posy, c.avant.pasx, c.avant.pasy);
    SprPasse();
    AttendEtat(c.apres, c.nom);
  }
  EXPECT_EQ(SprMotSeg.score, 0);
}

TEST_F(BouleTest, AfterTheCeilingReboundTheProbeLooksAtRowZero) {
  Cellule(Colonne(104), 0) = '1';
  NBBRIQUE = 1;
  Pose(78, 100, 360, 1, 4);
  SprPasse();
  // The ceiling sent it down, the brick sends it back: up, and put back.
  AttendEtat({101, 360, 1, 4}, "ceiling and brick");
  EXPECT_EQ(Cellule(Colonne(104), 0), '.');
  EXPECT_EQ(SprMotSeg.score, 10);
}

TEST_F(BouleTest, LostBelowThePaddleBeforeMoving) {
  struct {
    int32_t posy;
    bool perdue;
    int32_t posy_apres;
  } cas[] = {
      {16, true, 16},
      {19, true, 19},
      {20, false, 16},
  };
  for (auto c : cas) {
    SprMotSeg.phase = PHASE_JEU;
    Pose(78, 100, c.posy, 1, -4);
    SprPasse();
    EXPECT_EQ(SprMotSeg.phase, c.perdue ? PHASE_PERTE_DE_VIE : PHASE_JEU) << c.posy;
    EXPECT_EQ(Boule().posy, c.posy_apres) << c.posy;
    EXPECT_EQ(Boule().posx, c.perdue ? 100 : 101) << c.posy;
    EXPECT_EQ(Boule().etat, 1) << c.posy;  // not deactivated
  }
  // The ball that reached 16 is lost at its next move.
  SprMotSeg.phase = PHASE_JEU;
  Boule().attend = 0;
  SprPasse();
  EXPECT_EQ(SprMotSeg.phase, PHASE_PERTE_DE_VIE);
}

// One move of the ball against the cells around it. The ball starts at
// (55, 200): its centre (59, 204) is in column 2, row 11. Moving +3, +4, the
// horizontal probe looks at column 3, row 11 and the vertical probe at
// column 2, row 10 (after a horizontal rebound) or column 3, row 10.
TEST_F(BouleTest, BricksOnEachAxis) {
  struct Cas {
    const char *nom;
    int32_t id;
    std::string h, v, diag;  // cells (3,11), (2,10), (3,10)
    Etat apres;
    int32_t points, bricks_off;
    std::string h_apres, v_apres, diag_apres;
    int32_t id_apres;
  } cas[] = {
      {"wall on x", 78, "X", ".", ".", {55, 204, -3, 4}, 0, 0, "X", ".", ".", 78},
      {"wall on y", 78, ".", ".", "X", {58, 200, 3, -4}, 0, 0, ".", ".", "X", 78},
      {"brick on x, the diagonal untouched", 78, "1", ".", "5", {55, 204, -3, 4}, 10, 1, ".", ".", "5", 78},
      {"two bricks in one move", 78, "1", "2", "5", {55, 200, -3, -4}, 30, 2, ".", ".", "5", 78},
      {"seven cracks to six", 78, ".", ".", "7", {58, 200, 3, -4}, 70, 0, ".", ".", "6", 78},
      {"six breaks", 78, ".", ".", "6", {58, 200, 3, -4}, 60, 1, ".", ".", ".", 78},
      {"bonus brick", 78, ".", ".", "P", {58, 200, 3, -4}, 0, 1, ".", ".", ".", 78},
      {"super ball through a 3 on y", 105, ".", ".", "3", {58, 200, 3, 4}, 30, 1, ".", ".", ".", 105},
      {"super ball through two bricks", 105, "4", "3", "5", {55, 200, 3, 4}, 70, 2, ".", ".", "5", 105},
      {"super ball off a wall", 105, ".", ".", "X", {58, 200, 3, -4}, 0, 0, ".", ".", "X", 105},
      {"super ball through on x, off a wall on y",
       105,
       "2",
       "X",
       ".",
       {55, 200, 3, -4},
       20,
       1,
       ".",
       "X",
       ".",
       105},
  };
  for (const Cas &c : cas) {
    Grille("");
    Cellule(3, 11) = c.h[0];
    Cellule(2, 10) = c.v[0];
    Cellule(3, 10) = c.diag[0];
    Cellule(5, 5) = '1';  // one more brick, so the level is not cleared
    NBBRIQUE = 456 - NbDec1Car('.') - NbDec1Car('X');
    int32_t nb = NBBRIQUE;
    SprMotSeg.score = 0;
    SprMotSeg.phase = PHASE_JEU;
    Pose(c.id, 55, 200, 3, 4);
    SprPasse();
    AttendEtat(c.apres, c.nom);
    EXPECT_EQ(SprMotSeg.score, c.points) << c.nom;
    EXPECT_EQ(NBBRIQUE, nb - c.bricks_off) << c.nom;
    EXPECT_EQ(Cellule(3, 11), c.h_apres[0]) << c.nom;
    EXPECT_EQ(Cellule(2, 10), c.v_apres[0]) << c.nom;
    EXPECT_EQ(Cellule(3, 10), c.diag_apres[0]) << c.nom;
    EXPECT_EQ(Boule().id, c.id_apres) << c.nom;
    EXPECT_EQ(SprMotSeg.phase, PHASE_JEU) << c.nom;
  }
}

TEST_F(BouleTest, SevenTakesTwoHits) {
  Grille("");
  Cellule(5, 5) = '7';
  Cellule(9, 9) = 'X';
  NBBRIQUE = 1;
  const int32_t y = (23 - 5) * 16 - 8;           // its centre enters row 5 moving up
  std::vector<std::pair<int32_t, int32_t>> vus;  // score, bricks left
  for (int coup = 0; coup < 2; coup++) {
    Pose(78, 100, y, 1, 4);
    SprPasse();
    vus.push_back({SprMotSeg.score, NBBRIQUE});
    if (coup == 0) {
      EXPECT_EQ(Cellule(5, 5), '6');
    }
  }
  EXPECT_EQ(vus, (std::vector<std::pair<int32_t, int32_t>>{{70, 1}, {130, 0}}));
  EXPECT_EQ(Cellule(5, 5), '.');
  // The last counted brick clears the level though a wall remains.
  EXPECT_EQ(SprMotSeg.phase, PHASE_FIN_DE_TABLEAU);
  EXPECT_EQ(Cellule(9, 9), 'X');
}

TEST_F(BouleTest, SpeedUpAtTheThousandAndFirstMoveAndNotAgain) {
  // The ball flies up and down in mid-field, put back before each move.
  auto passe = [] {  // whether the ball moved in this pass
    bool prete = Boule().attend == 0;
    if (prete) Pose(78, 100, 200, 1, 4);
    SprPasse();
    return prete && Boule().posx == 101;
  };
  int mouvements = 0, passes = 0;
  while (mouvements < 1000 && passes < 3000) {
    mouvements += passe();
    passes++;
  }
  EXPECT_EQ(passes, 1999);  // one move every second tick
  EXPECT_EQ(Boule().attendref, 1);
  EXPECT_EQ(COMPTEUR, 1000);
  SprPasse();  // the wait after move 1000
  EXPECT_TRUE(passe());
  EXPECT_EQ(Boule().attendref, 0);
  EXPECT_EQ(COMPTEUR, 0);
  // From now on it moves on every tick, and later thousands change nothing.
  for (int i = 0; i < 2500; i++) ASSERT_TRUE(passe()) << i;
  EXPECT_EQ(Boule().attendref, 0);
  EXPECT_EQ(COMPTEUR, 2500);
}

TEST_F(BouleTest, MissileHitsBreakAtOnceAndClearWalls) {
  struct {
    char cell;
    int32_t points, bricks_off;
  } cas[] = {
      {'7', 70, 1},  // no second hit needed
      {'X', 0, 0},   // cleared, not counted off
      {'P', 0, 1},   // no points, no bonus
      {'3', 30, 1},
  };
  for (auto c : cas) {
    Grille("");
    Cellule(4, 0) = c.cell;
    Cellule(9, 9) = '1';
    NBBRIQUE = 5;
    SprMotSeg.score = 0;
    SOWSPRITE m = SpriteTab[SPR_MISSILE];
    m.posx = 80;
    m.posy = 368;  // centre (84, 376): column 4, row 0
    EffaceBrique(&m, 0);
    EXPECT_EQ(Cellule(4, 0), '.') << c.cell;
    EXPECT_EQ(SprMotSeg.score, c.points) << c.cell;
    EXPECT_EQ(NBBRIQUE, 5 - c.bricks_off) << c.cell;
    EXPECT_FALSE(SpriteTab[SPR_BONUS].etat & 1) << c.cell;
  }
}

TEST_F(BouleTest, EachBrokenCellAsksForItsSoundHigherForMorePoints) {
  struct {
    char cell;
    int32_t bbonus, son;
  } cas[] = {
      {'1', 1, SON_BRIQUE},     {'2', 1, SON_BRIQUE + 1},
      {'5', 1, SON_BRIQUE + 4}, {'6', 1, SON_BRIQUE + 5},  // a real '6', or a '7' already cracked
      {'7', 1, SON_FELURE},                                // the ball only cracks a '7'
      {'7', 0, SON_BRIQUE + 6},                            // the missile breaks it at once
      {'P', 1, SON_BRIQUE},                                // a capsule brick sounds as the lowest brick
      {'X', 0, SON_MUR_X},                                 // the missile through a wall
  };
  for (auto c : cas) {
    Grille("");
    Cellule(4, 0) = c.cell;
    Cellule(9, 9) = '1';
    NBBRIQUE = 5;
    SOWSPRITE m = SpriteTab[SPR_MISSILE];
    m.posx = 80;
    m.posy = 368;  // centre (84, 376): column 4, row 0
    Sow_DemandesLues();
    EffaceBrique(&m, c.bbonus);
    EXPECT_EQ(Sow_DemandesLues(), uint32_t{1} << c.son) << c.cell << " " << c.bbonus;
  }
}

TEST_F(BouleTest, ABallOffTheFieldTouchesNoCell) {
  // Walls everywhere: any cell the ball's code reads or writes would show.
  for (int i = 0; i < 456; i++) mbvdecors[i] = '1';
  NBBRIQUE = 456;
  const std::string avant(mbvdecors, 456);
  struct {
    int32_t posx, posy, pasx, pasy;
  } cas[] = {
      {-40, 200, -3, 4},
      {600, 200, 3, 4},
      {100, 2000, 1, 4},
      {-3000, -3000, -1, -4},
  };
  for (auto c : cas) {
    SprMotSeg.phase = PHASE_JEU;
    Pose(78, c.posx, c.posy, c.pasx, c.pasy);
    SprPasse();
    EffaceBrique(&Boule(), 1);
  }
  EXPECT_EQ(std::string(mbvdecors, 456), avant);
  EXPECT_EQ(NBBRIQUE, 456);
  EXPECT_EQ(SprMotSeg.score, 0);
}

TEST_F(BouleTest, BonusBrickReleasesItsBonusWhereTheBallIsUnlessOneFalls) {
  struct {
    bool deja;
    int32_t genre_apres, x_apres;
  } cas[] = {
      {false, 1, 58},  // 'P' releases the points bonus at the ball's x
      {true, 4, 300},  // a bonus already falls: no new one
  };
  for (auto c : cas) {
    Grille("");
    Cellule(3, 10) = 'P';
    Cellule(9, 9) = '1';
    NBBRIQUE = 2;
    SprMotSeg.score = 0;
    SOWSPRITE &bonus = SpriteTab[SPR_BONUS];
    bonus.etat = c.deja ? 1 : 0;
    bonus.posx = 300;
    bonus.posy = 300;
    BONUS_TYPE = 4;
    Pose(78, 55, 200, 3, 4);  // the vertical probe finds (3, 10) with the ball at x 58
    SprPasse();
    EXPECT_EQ(Cellule(3, 10), '.') << c.deja;
    EXPECT_EQ(NBBRIQUE, 1) << c.deja;
    EXPECT_EQ(SprMotSeg.score, 0) << c.deja;
    EXPECT_EQ(bonus.etat & 1, 1) << c.deja;
    EXPECT_EQ(BONUS_TYPE, c.genre_apres) << c.deja;
    EXPECT_EQ(bonus.posx, c.x_apres) << c.deja;
  }
}
