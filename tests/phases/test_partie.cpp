// A whole game driven pass by pass on two small levels: the serve, play to
// a cleared level, the next level with lives and score kept, lives lost
// with the bricks kept as they were, and game over with the best scores
// entered once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/sprdata.h"
#include "engine/sprtache.h"
#include "game/boulmvt.h"
#include "layer/dow.h"
#include "playfield/mbdecors.h"
#include "support/monde.h"

namespace {

const std::string kRangee = "1111111111111111111\n";
const std::vector<std::string> kNiveaux = {
    // Level 1: one row of 19 bricks; the walls at its ends do not count.
    "\n\n\n\n\n\n" + kRangee + "\n\nX.................X\n",
    // Level 2: three rows of '3', enough that a few balls cannot clear it.
    "\n\n\n3333333333333333333\n3333333333333333333\n3333333333333333333\n",
};

class Partie : public ::testing::Test {
 protected:
  void SetUp() override { MondeDebut(kNiveaux); }
  void TearDown() override {
    MondeFin();
    SprDonneesInit();
  }

  static std::string Grille() { return std::string(mbvdecors, 456); }

  // The player at the arrow keys. Catching, the paddle follows the ball and
  // meets it off its middle by an amount that changes at every contact, so
  // that the ball's path keeps changing; missing, it runs away from it.
  void Joueur(bool rattrape) {
    int32_t ecart = visee.Ecart();
    if (!rattrape) {
      SprMotSeg.direction = ecart > 0 ? DIR_GAUCHE : DIR_DROITE;
    } else {
      SprMotSeg.direction = ecart > 3 ? DIR_DROITE : ecart < -3 ? DIR_GAUCHE : 0;
    }
  }

  // Plays (serving with an arrow key whenever the game waits for one) until
  // the phase is one of the two given; returns false when it never comes.
  bool JoueJusqua(int32_t p1, int32_t p2, bool rattrape, int max = 400000) {
    for (int i = 0; i < max; i++) {
      int32_t p = SprMotSeg.phase;
      if (p == p1 || p == p2) return true;
      if (p == PHASE_EN_PAUSE) SprSortPause();
      if (SprMotSeg.phase == PHASE_JEU) Joueur(rattrape);
      SprPasse();
    }
    return false;
  }

  Visee visee;
};

TEST_F(Partie, AWholeGame) {
  // Start: title, game, level, serve set-up, then the wait for an arrow key.
  SprTacheInit();
  std::vector<int32_t> vues = {SprMotSeg.phase};
  for (int i = 0; i < 10; i++) {
    SprPasse();
    if (SprMotSeg.phase != vues.back()) vues.push_back(SprMotSeg.phase);
  }
  ASSERT_EQ(vues, (std::vector<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(NBBRIQUE, 19);
  EXPECT_EQ(SprMotSeg.nbvie, 3);
  EXPECT_EQ(Grille().substr(6 * 19, 19), std::string(19, '1'));

  // Serve and play until the level is cleared.
  ASSERT_TRUE(JoueJusqua(PHASE_FIN_DE_TABLEAU, PHASE_FIN_DE_PARTIE, true));
  ASSERT_EQ(SprMotSeg.phase, PHASE_FIN_DE_TABLEAU);
  EXPECT_EQ(NBBRIQUE, 0);
  EXPECT_EQ(Grille().substr(6 * 19, 19), std::string(19, '.'));
  EXPECT_EQ(SprMotSeg.score, 190);
  const int32_t vies = SprMotSeg.nbvie;
  ASSERT_GE(vies, 1);

  // The next level, with lives and score kept.
  SprPasse();
  EXPECT_EQ(SprMotSeg.itableau, 1);
  ASSERT_TRUE(JoueJusqua(PHASE_EN_PAUSE, PHASE_EN_PAUSE, true, 5));
  EXPECT_EQ(NBBRIQUE, 57);
  EXPECT_EQ(Grille().substr(3 * 19, 57), std::string(57, '3'));
  EXPECT_EQ(SprMotSeg.nbvie, vies);
  EXPECT_EQ(SprMotSeg.score, 190);

  // Every life lost in turn: the bricks stay as they were, "TRY AGAIN" (the
  // second wait) only while a life remains, and the same level is served.
  for (int32_t reste = vies; reste >= 1; reste--) {
    ASSERT_TRUE(JoueJusqua(PHASE_PERTE_DE_VIE, PHASE_FIN_DE_TABLEAU, false));
    ASSERT_EQ(SprMotSeg.phase, PHASE_PERTE_DE_VIE);
    const std::string briques = Grille();
    const int32_t nb = NBBRIQUE;
    const int32_t score = SprMotSeg.score;
    DowAttentesLues(nullptr, 0);
    SprPasse();
    long ms[16];
    int n = DowAttentesLues(ms, 16);
    std::vector<long> attentes(ms, ms + n);
    std::vector<long> attendu(5, 300);
    if (reste > 1) attendu.push_back(1000);
    EXPECT_EQ(attentes, attendu) << reste << " lives";
    EXPECT_EQ(SprMotSeg.nbvie, reste - 1);
    EXPECT_EQ(COMPTEUR, 0);
    if (reste > 1) {
      ASSERT_EQ(SprMotSeg.phase, PHASE_EN_ATTENTE);
      SprPasse();
      EXPECT_EQ(SprMotSeg.phase, PHASE_EN_PAUSE);
    }
    EXPECT_EQ(Grille(), briques);
    EXPECT_EQ(NBBRIQUE, nb);
    EXPECT_EQ(SprMotSeg.score, score);
    EXPECT_EQ(SprMotSeg.itableau, 1);
  }

  // Game over: the best scores get the score and the level shown, once.
  ASSERT_EQ(SprMotSeg.phase, PHASE_FIN_DE_PARTIE);
  Passes(100);
  EXPECT_EQ(SprMotSeg.phase, PHASE_FIN_DE_PARTIE);
  EXPECT_GE(SprMotSeg.score, 190);
  EXPECT_EQ(SprMotSeg.bstscr[0], SprMotSeg.score);
  EXPECT_EQ(SprMotSeg.bstlvl[0], 2);
  EXPECT_EQ(SprMotSeg.bstscr[1], 0);
  EXPECT_EQ(SprMotSeg.bstlvl[1], 0);
}

// A level of walls and empty cells only has no brick to count, and nothing
// ends it: play goes on (or the lives run out) but the level never clears.
// A file whose only level has nothing to break cannot hold the player for
// good: its level start empties the field and the game is ended, as for a
// missing file (the main window is asked through its message).
TEST_F(Partie, ALevelWithoutBricksNeverHoldsThePlayer) {
  MondeFin();
  MondeDebut({"X.X.X.X.X.X.X.X.X.X\n\n\n\n\nXXXX...........XXXX\n"});
  SprTacheInit();
  ASSERT_TRUE(JoueJusqua(PHASE_EN_PAUSE, PHASE_EN_PAUSE, true, 10));
  EXPECT_EQ(NBBRIQUE, 0);
  EXPECT_EQ(Grille(), std::string(456, '.'));
}

}  // namespace
