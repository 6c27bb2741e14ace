// The phase actions and the counters: what each draws, waits for and asks
// the main window, in order, and what it leaves in the game's state.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/sprdata.h"
#include "engine/sprtache.h"
#include "game/boulmvt.h"
#include "game/raqmvt.h"
#include "game/tuiphase.h"
#include "journal.h"
#include "mainwin/tuiwin.h"
#include "playfield/cblitdec.h"
#include "playfield/mbdecors.h"
#include "support/monde.h"

namespace {

using Journal = std::vector<std::string>;

const std::vector<std::string> kNiveaux = {
    "..1234567.\n"
    "XXVPSBMRX.\n",
    "X.X.X\n",
};

class Phase : public ::testing::Test {
 protected:
  void SetUp() override {
    MondeDebut(kNiveaux);
    JournalDebut();
  }
  void TearDown() override {
    JournalSurAppel({});
    JournalFin();
    MondeFin();
    SprDonneesInit();
  }
  SOWSPRITE &Raquette() { return SpriteTab[SPR_RAQUETTE]; }
  SOWSPRITE &Boule() { return SpriteTab[SPR_BOULE]; }
  SOWSPRITE &Bonus() { return SpriteTab[SPR_BONUS]; }
  SOWSPRITE &Missile() { return SpriteTab[SPR_MISSILE]; }
};

std::string Poste() { return "poste " + std::to_string(DHHFEN) + " 507"; }

// --- Losing a life -----------------------------------------------------------

// The explosion at the paddle's place, then "TRY AGAIN" only when a life
// remains after this one.
TEST_F(Phase, LifeLossShowsTheExplosionThenTryAgainOnlyWhenALifeRemains) {
  struct {
    int32_t nbvie;
    bool encore;
  } cas[] = {{3, true}, {2, true}, {1, false}};
  for (auto c : cas) {
    SprMotSeg.nbvie = c.nbvie;
    Raquette().posx = 123;
    Raquette().posy = 20;
    Bonus().etat = 1;
    Missile().etat = 1;
    COMPTEUR = 640;
    JournalLu();
    JeuPerteDeVie();
    Journal attendu;
    for (int image : {96, 97, 98, 99, 100}) {
      attendu.push_back("mbgenefface 0");
      attendu.push_back("affiche ecran sprites " + std::to_string(image) + " 123 20 1");
      attendu.push_back("attend 300");
    }
    attendu.push_back("mbgenefface 0");
    if (c.encore) {
      attendu.push_back("ScorePrint TRY AGAIN 95 192");
      attendu.push_back("attend 1000");
    }
    attendu.push_back(Poste());
    EXPECT_EQ(JournalLu(), attendu) << "nbvie " << c.nbvie;
    EXPECT_EQ(COMPTEUR, 0);
    EXPECT_EQ(Bonus().etat, 0);
    EXPECT_EQ(Missile().etat, 0);
    EXPECT_EQ(SprMotSeg.nbvie, c.nbvie);  // the engine counts it down afterwards
  }
}

// Game, New while the explosion runs: the engine keeps the new game and
// starts it as soon as the animation is over.
TEST_F(Phase, NewGameChosenDuringTheExplosionStartsWhenItEnds) {
  for (int32_t nbvie : {2, 1}) {
    SprMotSeg.phase = PHASE_PERTE_DE_VIE;
    SprMotSeg.nbvie = nbvie;
    SprMotSeg.score = 800;
    SprMotSeg.itableau = 1;
    bool fini = false;
    JournalSurAppel([&](const std::string &e) {
      if (e.rfind("affiche ecran sprites 98", 0) == 0) NouveauJeu(DHHFEN);
      if (e == Poste()) fini = true;
    });
    SprPasse();
    EXPECT_TRUE(fini);
    EXPECT_EQ(SprMotSeg.phase, PHASE_DEBUT_DE_PARTIE) << "nbvie " << nbvie;
    SprPasse();
    EXPECT_EQ(SprMotSeg.nbvie, 3);
    EXPECT_EQ(SprMotSeg.score, 0);
    EXPECT_EQ(SprMotSeg.itableau, 0);
    EXPECT_EQ(SprMotSeg.phase, PHASE_DEBUT_DE_TABLEAU);
  }
}

// --- The other actions -------------------------------------------------------

TEST_F(Phase, ServePauseShowsPaddleAndBallWithoutTheirFrame) {
  struct {
    int32_t id_raquette, ibmp, id_boule;
  } cas[] = {{70, 0, 78}, {70, 2, 105}};
  for (auto c : cas) {
    Raquette().id = c.id_raquette;
    Raquette().ibmp = c.ibmp;
    Raquette().posx = 190;
    Raquette().posy = 20;
    Boule().id = c.id_boule;
    Boule().posx = 206;
    Boule().posy = 52;
    JeuEnPause();
    EXPECT_EQ(JournalLu(), (Journal{"affiche ecran sprites 70 190 20 1",
                                    "affiche ecran sprites " + std::to_string(c.id_boule) + " 206 52 1"}));
  }
}

TEST_F(Phase, GameOverIsWrittenAgainOnEveryPassOfItsPhase) {
  SprMotSeg.phase = PHASE_FIN_DE_PARTIE;
  Passes(3);
  EXPECT_EQ(JournalLu(), Journal(3, "ScorePrint GAME OVER 95 192"));
  EXPECT_EQ(SprMotSeg.phase, PHASE_FIN_DE_PARTIE);
}

TEST_F(Phase, ClearingTheScreenPaintsMemoryThenScreenBlack) {
  EffaceEcranJeu();
  EXPECT_EQ(JournalLu(), (Journal{"pinceau memoire 0 1 0", "rectangle memoire 0 0 580 384 1",
                                  "pinceau ecran 0 1 0", "rectangle ecran 0 0 580 384 1"}));
}

TEST_F(Phase, SupprimeAutreStopsMissileAndBonusOnlyAndDrawsNothing) {
  for (int i = 0; i < SPR_NB; i++) SpriteTab[i].etat = 3;
  SupprimeAutre();
  EXPECT_EQ(Raquette().etat, 3);
  EXPECT_EQ(Boule().etat, 3);
  EXPECT_EQ(Bonus().etat, 0);
  EXPECT_EQ(Missile().etat, 0);
  EXPECT_TRUE(JournalLu().empty());
}

TEST_F(Phase, TitlePageAsksForANewGame) {
  SprTacheInit();
  SprPasse();
  EXPECT_EQ(SprMotSeg.phase, PHASE_DEBUT_DE_PARTIE);
}

// --- Counters ----------------------------------------------------------------

TEST_F(Phase, ScoreAndLifeGainsAreShownOnThePanelAtOnce) {
  SprMotSeg.score = 120;
  SprMotSeg.nbvie = 2;
  AjoutScore(30);
  EXPECT_EQ(SprMotSeg.score, 150);
  AjoutScore(0);  // still redrawn
  AugmenteVie();
  EXPECT_EQ(SprMotSeg.nbvie, 3);
  EXPECT_EQ(JournalLu(), Journal(3, "ScoreAfficheStatus"));
}

// The cleared level, against what else may have changed the phase in the
// same tick.
TEST_F(Phase, ClearedLevelAgainstTheOtherPhaseChangesOfTheTick) {
  struct {
    int32_t avant, apres;
    const char *pourquoi;
  } cas[] = {
      {PHASE_JEU, PHASE_FIN_DE_TABLEAU, "play running"},
      {PHASE_EN_PAUSE, PHASE_FIN_DE_TABLEAU, "pause stored in this tick gives way"},
      {PHASE_PERTE_DE_VIE, PHASE_FIN_DE_TABLEAU, "ball lost earlier in this tick gives way"},
      {PHASE_DEBUT_DE_PARTIE, PHASE_DEBUT_DE_PARTIE, "new game chosen meanwhile stays"},
  };
  for (auto c : cas) {
    SprMotSeg.phase = c.avant;
    AugmenteNiveau();
    EXPECT_EQ(SprMotSeg.phase, c.apres) << c.pourquoi;
  }
  // And a life lost after the level was cleared in the tick changes nothing.
  SprMotSeg.phase = PHASE_JEU;
  AugmenteNiveau();
  DetruitRaquette();
  RaqVieMoins();
  EXPECT_EQ(SprMotSeg.phase, PHASE_FIN_DE_TABLEAU);
}

// --- Level start ---------------------------------------------------------------

// The cells that a level of kNiveaux gives the grid, row by row.
std::string Cellules(const std::string &niveau) {
  std::string cells, ligne;
  for (char c : niveau) {
    if (c != '\n') {
      ligne.push_back(c);
      continue;
    }
    ligne.resize(19, '.');
    cells += ligne;
    ligne.clear();
  }
  cells.resize(456, '.');
  return cells;
}

TEST_F(Phase, LevelStartLoadsCountsAndDrawsTheLevelThenAsksForARepaint) {
  Bonus().etat = 1;
  Missile().etat = 1;
  SprMotSeg.dessine = 0;
  JeuDebutDeTableau();
  EXPECT_EQ(JournalLu(), (Journal{"KbLitDec 0", "pinceau memoire 0 1 0", "rectangle memoire 0 0 580 384 1",
                                  "pinceau ecran 0 1 0", "rectangle ecran 0 0 580 384 1",
                                  "ScoreDessinMemoireInit", "KbDessineDecors memoire sprites", Poste()}));
  EXPECT_EQ(Bonus().etat, 0);
  EXPECT_EQ(Missile().etat, 0);
  EXPECT_EQ(SprMotSeg.dessine, 1);
}

// Past the file's last level the count goes on with the first. Every cell
// but '.' and 'X' counts as one brick, '6', '7' and the bonus bricks too. A
// level of walls only has none: it is passed over for the next level, as if
// cleared, so that it cannot hold the player for good.
TEST_F(Phase, LevelStartTakesTheLevelOfTheCounterAndCountsItsBricks) {
  struct {
    int32_t itableau;
    Journal lus;
    int32_t niveau, itableau_apres, briques;
  } cas[] = {
      {0, {"KbLitDec 0"}, 0, 0, 13},
      {1, {"KbLitDec 1", "KbLitDec 0"}, 0, 2, 13},
      {2, {"KbLitDec 0"}, 0, 2, 13},
      {5, {"KbLitDec 1", "KbLitDec 0"}, 0, 6, 13},
  };
  for (const auto &c : cas) {
    SprMotSeg.itableau = c.itableau;
    JeuDebutDeTableau();
    Journal lus;
    for (const std::string &e : JournalLu())
      if (e.rfind("KbLitDec", 0) == 0) lus.push_back(e);
    EXPECT_EQ(lus, c.lus) << c.itableau;
    EXPECT_EQ(std::string(mbvdecors, 456), Cellules(kNiveaux[c.niveau])) << c.itableau;
    EXPECT_EQ(SprMotSeg.itableau, c.itableau_apres) << c.itableau;
    EXPECT_EQ(NBBRIQUE, c.briques) << c.itableau;
  }
}

// The level file is read again at each level start: replaced during play by
// one with other levels, the next level comes from the new file, counted
// with the new file's level count; gone, or holding nothing to break, the
// grid is emptied and the main window is asked to end the game as it does
// for a missing file.
TEST_F(Phase, LevelStartReadsTheFileAsItStandsNow) {
  const std::string plus_de_niveau =
      "poste " + std::to_string(DHHFEN) + " " + std::to_string(MSG_PLUS_DE_NIVEAU);
  struct Cas {
    const char *nom;
    bool present;
    std::vector<std::string> niveaux;
    char annonce;  // the header's level count, 0: as many as held
    int32_t itableau, itableau_apres;
    bool fini;          // the end asked of the main window
    const char *case0;  // the first cell afterwards
  } cas[] = {
      {"three new levels: counter 4 is level 1", true, {"1\n", "2\n", "3\n"}, 0, 4, 4, false, "2"},
      {"one new level", true, {"4\n"}, 0, 7, 7, false, "4"},
      {"third record missing: the next level", true, {"5\n", "6\n"}, 3, 2, 3, false, "5"},
      {"only walls", true, {"XXX\n"}, 0, 0, 1, true, "."},
      {"removed", false, {}, 0, 2, 2, true, "."},
  };
  for (const Cas &c : cas) {
    SCOPED_TRACE(c.nom);
    std::filesystem::remove("NIVEAUX.DEC");
    if (c.present) {
      std::string octets = OctetsFichierNiveaux(c.niveaux);
      if (c.annonce) octets[30] = c.annonce;
      std::ofstream(std::string("NIVEAUX.DEC"), std::ios::binary) << octets;
    }
    SprMotSeg.itableau = c.itableau;
    JeuDebutDeTableau();
    Journal j = JournalLu();
    EXPECT_EQ(std::count(j.begin(), j.end(), plus_de_niveau), c.fini ? 1 : 0);
    EXPECT_EQ(std::string(1, mbvdecors[0]), c.case0);
    EXPECT_EQ(SprMotSeg.itableau, c.itableau_apres);
    EXPECT_EQ(NBBRIQUE > 0, !c.fini);
  }
}

// --- Level start with a level file that announces no level -------------------

TEST_F(Phase, LevelStartWithoutALevelToReadKeepsTheGrid) {
  static SKBFICDECORS vide{};  // a descriptor that announces 0 levels
  SKBFICDECORS *ouvert = fd;
  for (SKBFICDECORS *f : {&vide, static_cast<SKBFICDECORS *>(nullptr)}) {
    fd = f;
    for (char &c : mbvdecors) c = '.';
    mbvdecors[5] = '3';
    SprMotSeg.itableau = 4;
    JeuDebutDeTableau();
    EXPECT_EQ(mbvdecors[5], '3');
    for (const std::string &e : JournalLu()) EXPECT_EQ(e.rfind("KbLitDec", 0), std::string::npos);
  }
  fd = ouvert;
}

}  // namespace
