// The engine loop's phase machine, driven pass by pass, and its sharing of
// the phase with the window thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/sprdata.h"
#include "engine/sprtache.h"
#include "game/raqmvt.h"
#include "layer/dow.h"
#include "mainwin/tuiwin.h"
#include "support/monde.h"

namespace {

const std::vector<std::string> kNiveaux = {
    "...................\n"
    "..1111111111111....\n"
    "..2222222222222....\n",
    "XXXXXXXXXXXXXXXXXXX\n"
    "33333333333333333.3\n",
};

class Phases : public ::testing::Test {
 protected:
  void SetUp() override { MondeDebut(kNiveaux); }
  void TearDown() override {
    MondeFin();
    SprDonneesInit();
  }
  // Runs passes from the start until the serve pause.
  void JusquAuService() {
    SprTacheInit();
    for (int i = 0; i < 20 && SprMotSeg.phase != PHASE_EN_PAUSE; i++) SprPasse();
    ASSERT_EQ(SprMotSeg.phase, PHASE_EN_PAUSE);
  }
};

// Spies put into SpriteTab's routine slots.
std::vector<int> appels;
int32_t InitEspion(SOWSPRITE *s) {
  appels.push_back(static_cast<int>(s - SpriteTab));
  return 0;
}
int32_t MvtEspion(SOWSPRITE *s) {
  appels.push_back(static_cast<int>(s - SpriteTab));
  return 0;
}

}  // namespace

TEST_F(Phases, FromTheStartWithoutKeysTheGameWaitsForTheServe) {
  SprTacheInit();
  std::vector<int32_t> vues = {SprMotSeg.phase};
  for (int i = 0; i < 12; i++) {
    SprPasse();
    if (SprMotSeg.phase != vues.back()) vues.push_back(SprMotSeg.phase);
  }
  EXPECT_EQ(vues, (std::vector<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(SprMotSeg.nbvie, 3);
  EXPECT_EQ(SprMotSeg.score, 0);
  EXPECT_EQ(SprMotSeg.itableau, 0);
}

TEST_F(Phases, LostLifeWithLivesLeftServesAgain) {
  JusquAuService();
  SprMotSeg.phase = PHASE_PERTE_DE_VIE;
  SprPasse();
  EXPECT_EQ(SprMotSeg.nbvie, 2);
  EXPECT_EQ(SprMotSeg.phase, PHASE_EN_ATTENTE);
  SprPasse();
  EXPECT_EQ(SprMotSeg.phase, PHASE_EN_PAUSE);
  EXPECT_EQ(SprMotSeg.itableau, 0);
}

TEST_F(Phases, LastLifeEndsTheGameAndEntersTheBestScoresOnce) {
  JusquAuService();
  SprMotSeg.nbvie = 1;
  SprMotSeg.score = 1234;
  SprMotSeg.itableau = 4;
  SprMotSeg.phase = PHASE_PERTE_DE_VIE;
  SprPasse();
  EXPECT_EQ(SprMotSeg.nbvie, 0);
  EXPECT_EQ(SprMotSeg.phase, PHASE_FIN_DE_PARTIE);
  Passes(50);
  EXPECT_EQ(SprMotSeg.phase, PHASE_FIN_DE_PARTIE);
  EXPECT_EQ(SprMotSeg.bstscr[0], 1234);
  EXPECT_EQ(SprMotSeg.bstlvl[0], 5);  // the level shown to the player
  EXPECT_EQ(SprMotSeg.bstscr[1], 0);
  EXPECT_EQ(SprMotSeg.bstlvl[1], 0);
}

TEST_F(Phases, ClearedLevelStartsTheNextOneWithLivesAndScoreKept) {
  JusquAuService();
  SprMotSeg.score = 500;
  SprMotSeg.nbvie = 2;
  SprMotSeg.phase = PHASE_FIN_DE_TABLEAU;
  SprPasse();
  EXPECT_EQ(SprMotSeg.itableau, 1);
  EXPECT_EQ(SprMotSeg.phase, PHASE_DEBUT_DE_TABLEAU);
  Passes(3);
  EXPECT_EQ(SprMotSeg.phase, PHASE_EN_PAUSE);
  EXPECT_EQ(SprMotSeg.score, 500);
  EXPECT_EQ(SprMotSeg.nbvie, 2);
}

TEST_F(Phases, RestartRequestSendsTheServeBackToTheLevelStart) {
  JusquAuService();
  for (int i = 0; i < SPR_NB; i++) SpriteTab[i].init = InitEspion;
  appels.clear();
  SprMotSeg.redemarre_tableau = 1;
  SprMotSeg.phase = PHASE_EN_ATTENTE;
  SprPasse();
  EXPECT_EQ(SprMotSeg.phase, PHASE_DEBUT_DE_TABLEAU);
  EXPECT_TRUE(appels.empty());
  SprPasse();
  EXPECT_EQ(SprMotSeg.redemarre_tableau, 0);
  EXPECT_EQ(SprMotSeg.phase, PHASE_EN_ATTENTE);
}

TEST_F(Phases, ServeCallsEveryInitRoutineInRowOrderActiveOrNot) {
  JusquAuService();
  for (int i = 0; i < SPR_NB; i++) {
    SpriteTab[i].init = InitEspion;
    SpriteTab[i].etat = 0;
  }
  SpriteTab[SPR_MISSILE].init = nullptr;  // a null slot is skipped
  appels.clear();
  SprMotSeg.phase = PHASE_EN_ATTENTE;
  SprPasse();
  EXPECT_EQ(appels, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(SprMotSeg.phase, PHASE_EN_PAUSE);
}

namespace {
// Row 0's movement activates row 2 and deactivates row 1 in the same tick.
int32_t MvtActive(SOWSPRITE *s) {
  appels.push_back(0);
  SpriteTab[SPR_BONUS].etat = 1;
  SpriteTab[SPR_BOULE].etat = 0;
  s->posx += 7;
  return 0;
}
}  // namespace

TEST_F(Phases, PlayTickMovesTheRowsActiveAtTheirTurn) {
  JusquAuService();
  for (int i = 0; i < SPR_NB; i++) {
    SpriteTab[i].mouvement = MvtEspion;
    SpriteTab[i].etat = 1;
  }
  SpriteTab[SPR_RAQUETTE].mouvement = MvtActive;
  SpriteTab[SPR_BONUS].etat = 0;
  SpriteTab[SPR_MISSILE].mouvement = nullptr;
  SpriteTab[SPR_RAQUETTE].posx = 100;
  SpriteTab[SPR_RAQUETTE].x1 = -5;
  appels.clear();
  SprMotSeg.phase = PHASE_JEU;
  SprPasse();
  EXPECT_EQ(appels, (std::vector<int>{0, 2}));
  EXPECT_EQ(SpriteTab[SPR_RAQUETTE].x1, 100);  // the position before the move
  EXPECT_EQ(SpriteTab[SPR_RAQUETTE].posx, 107);
  EXPECT_EQ(SprMotSeg.phase, PHASE_JEU);
}

TEST_F(Phases, PhasesZeroAndAboveNineDoNothing) {
  for (int32_t p : {0, 10, 99, -3}) {
    SprMotSeg.phase = p;
    SprMotSeg.nbvie = 7;
    SprPasse();
    EXPECT_EQ(SprMotSeg.phase, p);
    EXPECT_EQ(SprMotSeg.nbvie, 7);
  }
}

TEST_F(Phases, PauseOnlyInPlayAndEndOfPauseOnlyWhenPaused) {
  struct {
    int32_t avant;
    int32_t apres_pause;
    int32_t apres_sortie;
  } cas[] = {
      {PHASE_JEU, PHASE_EN_PAUSE, PHASE_JEU},
      {PHASE_EN_PAUSE, PHASE_EN_PAUSE, PHASE_JEU},
      {PHASE_PERTE_DE_VIE, PHASE_PERTE_DE_VIE, PHASE_PERTE_DE_VIE},
      {PHASE_FIN_DE_PARTIE, PHASE_FIN_DE_PARTIE, PHASE_FIN_DE_PARTIE},
      {PHASE_EN_ATTENTE, PHASE_EN_ATTENTE, PHASE_EN_ATTENTE},
  };
  for (auto c : cas) {
    SprMotSeg.phase = c.avant;
    SprMotSeg.direction = DIR_GAUCHE;
    EXPECT_EQ(SprPausePossible(), c.avant == PHASE_JEU ? 1 : 0);
    EXPECT_EQ(SprEstJeuEnPause(), c.avant == PHASE_EN_PAUSE ? 1 : 0);
    if (SprPausePossible()) SprPause();
    EXPECT_EQ(SprMotSeg.phase, c.apres_pause) << c.avant;
    SprSortPause();
    EXPECT_EQ(SprMotSeg.phase, c.apres_sortie) << c.avant;
  }
  SprMotSeg.phase = PHASE_JEU;
  SprMotSeg.direction = DIR_DROITE;
  SprPause();
  EXPECT_EQ(SprMotSeg.direction, 0);
}

TEST(Delai, SpeedIndexPicksTheWaitAndABadIndexPlaysAtNormal) {
  SprDonneesInit();
  struct {
    int32_t idelai, ms;
  } cas[] = {{0, 20}, {1, 10}, {2, 8}, {-1, 10}, {3, 10}, {1000000, 10}};
  for (auto c : cas) {
    SprMotSeg.idelai = c.idelai;
    EXPECT_EQ(SprDelai(), c.ms) << c.idelai;
  }
  SprDonneesInit();
}

// --- No phase change of either thread is lost --------------------------------

namespace {
int32_t MvtNouveauJeuPuisPerte(SOWSPRITE *) {
  NouveauJeu(DHHFEN);  // the window thread chooses Game, New mid-tick
  RaqVieMoins();       // then the ball is lost in the same tick
  return 0;
}
int32_t MvtPausePuisPerte(SOWSPRITE *) {
  SprPause();
  RaqVieMoins();
  return 0;
}
int32_t MvtPertePuisPause(SOWSPRITE *) {
  RaqVieMoins();
  if (SprPausePossible()) SprPause();
  return 0;
}
int32_t InitNouveauJeu(SOWSPRITE *) {
  NouveauJeu(DHHFEN);
  return 0;
}
}  // namespace

TEST_F(Phases, NewGameChosenDuringATickOrAnActionIsNotOverwritten) {
  JusquAuService();
  SpriteTab[SPR_RAQUETTE].mouvement = MvtNouveauJeuPuisPerte;
  SprMotSeg.phase = PHASE_JEU;
  SprPasse();
  EXPECT_EQ(SprMotSeg.phase, PHASE_DEBUT_DE_PARTIE);

  SpriteTab[SPR_RAQUETTE].init = InitNouveauJeu;
  SprMotSeg.phase = PHASE_EN_ATTENTE;
  SprPasse();
  EXPECT_EQ(SprMotSeg.phase, PHASE_DEBUT_DE_PARTIE);
}

TEST_F(Phases, LifeLossWinsOverAPauseInTheSameTickWhicheverComesFirst) {
  for (SOWSPRFCT f : {MvtPausePuisPerte, MvtPertePuisPause}) {
    JusquAuService();
    SpriteTab[SPR_RAQUETTE].mouvement = f;
    SprMotSeg.phase = PHASE_JEU;
    SprPasse();
    EXPECT_EQ(SprMotSeg.phase, PHASE_PERTE_DE_VIE);
    SprDonneesInit();
  }
}

// Two threads that live through all the rounds: each waits for the round to
// be opened, acts at once and says it is done; the test thread checks the
// phase and sets up the next round. Both spin on the same opening, so their
// actions meet as closely as two fresh threads' did.
TEST(PhaseRace, PauseAgainstLifeLossOnTwoThreads) {
  const int TOURS = 2000;
  SprDonneesInit();
  std::atomic<int> ouvert{-1};  // the round the threads may play
  std::atomic<int> faits{0};    // threads done with it
  auto joueur = [&](void (*action)()) {
    return std::thread([&, action] {
      for (int i = 0; i < TOURS; i++) {
        while (ouvert.load() < i) std::this_thread::yield();
        action();
        faits++;
      }
    });
  };
  std::thread moteur = joueur([] { RaqVieMoins(); });
  std::thread fenetre = joueur([] {
    if (SprPausePossible()) SprPause();
  });
  int perdu = -1;  // the first round that ended in another phase
  int32_t phase = PHASE_PERTE_DE_VIE;
  for (int i = 0; i < TOURS; i++) {
    SprMotSeg.phase = PHASE_JEU;
    faits = 0;
    ouvert = i;
    while (faits.load() < 2) std::this_thread::yield();
    if (perdu < 0 && SprMotSeg.phase != PHASE_PERTE_DE_VIE) {
      perdu = i;
      phase = SprMotSeg.phase;
    }
  }
  moteur.join();
  fenetre.join();
  EXPECT_EQ(perdu, -1) << "round " << perdu << " ended in phase " << phase;
  SprDonneesInit();
}

namespace {
std::atomic<int> inits_longues{0};
std::atomic<bool> dans_action{false};
// A serve whose set-up takes a while, as the life-loss animation does.
int32_t InitLongue(SOWSPRITE *) {
  inits_longues++;
  dans_action = true;
  WowAttend(150);
  dans_action = false;
  return 0;
}
}  // namespace

TEST_F(Phases, NewGameDuringALongActionOfTheRealEngineTask) {
  DowAttentesFictives(0);
  SpriteTab[SPR_RAQUETTE].init = InitLongue;
  inits_longues = 0;
  ASSERT_EQ(SprLanceTache(0), 0);
  auto attend = [](auto cond) {
    auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!cond() && std::chrono::steady_clock::now() < fin)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return cond();
  };
  ASSERT_TRUE(attend([] { return dans_action.load(); }));
  SprMotSeg.score = 77;
  NouveauJeu(DHHFEN);
  // The action ends; the engine must take up the new game, not serve.
  EXPECT_TRUE(attend([] { return inits_longues.load() == 2 && SprMotSeg.phase == PHASE_EN_PAUSE; }));
  EXPECT_EQ(SprMotSeg.score, 0);
  // Window-thread traffic while the engine runs (a ThreadSanitizer run sees
  // every shared access here).
  for (int i = 0; i < 200; i++) {
    SprMotSeg.direction = (i & 1) ? DIR_GAUCHE : 0;
    if (SprEstJeuEnPause()) SprSortPause();
    if (SprPausePossible()) SprPause();
    SprMotSeg.idelai = i % 3;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  EXPECT_EQ(SprArretTache(0), 0);
  EXPECT_EQ(DOWTACHEIDPRESENT[_SprTacheId], 0);
}
