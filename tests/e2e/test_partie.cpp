// The whole program as a player meets it: started by its entry, run by its
// message loop with the engine on its task and real waits, driven by keys
// and menu commands, and judged by what its window shows and what it keeps.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/sprdata.h"
#include "joueur.h"
#include "playfield/cblitdec.h"
#include "support/monde.h"

namespace {

namespace fs = std::filesystem;

// Level 1: one cell of each kind in the top row, a row of bricks that the
// served ball breaks into, nothing in between. Level 2 differs everywhere.
// How long the player waits for a state at most: a minute allows any load.
const int ATTENTE = 60000;

const char *const HAUT = "1234567XVPSBMR6....";
const char *const RANGEE = ".....555555555.....";
const std::vector<std::string> NIVEAUX = {
    std::string(HAUT) + "\n...................\n...................\n" + RANGEE + "\n",
    "7777777777777777777\n",
};
// The same without capsules, for a whole game whose lives only go.
const std::vector<std::string> SANS_CAPSULES = {
    "1234567X.X.X.X.X6..\n...................\n...................\n" + std::string(RANGEE) + "\n",
};

// The panel's values as text, as the panel writes them.
std::string Chiffres(int valeur, int n) {
  char s[16];
  std::snprintf(s, sizeof s, "%0*d", n, valeur);
  return s;
}

class JeuEntier : public ::testing::Test {
 protected:
  void SetUp() override {
    racine = DossierTemporaire() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(racine + "/jeu");
    // Settings in a temporary folder, one for the whole test program (Qt
    // notes where the settings are once per process), emptied for each
    // test; the level file only in the folder the game is started from.
    config = DossierTemporaire() + "/config";
    PrepareDossiers(racine, config);
    EcritFichierNiveaux("VEZODAZO.DEC", NIVEAUX);
    SprDonneesInit();  // the game's data as a fresh program has it
  }
  void TearDown() override { FinDuProcessus(); }
  // A program's end gives its memory back to the system; here another start
  // follows in the same process, so the level data that a start kept goes
  // by hand (Game, Quit ends the loop without freeing it, as it is meant to).
  static void FinDuProcessus() {
    if (fd) KbFreeDec(fd);
    fd = nullptr;
  }
  // The stored settings, one "name=value" line each.
  std::string Ini() {
    std::ifstream in(config + "/Quintavell/TUILROND.ini");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string racine, config;
};

ValeursPanneau PanneauStable();

// The About dialog of every start, closed by its OK button.
void FermeAPropos() {
  ASSERT_TRUE(AttendQue([] { return DialogueOuvert().rfind("About", 0) == 0; }, ATTENTE))
      << "no About dialog at start-up";
  ASSERT_TRUE(FermeDialogue());
}

// Waits for the serve of the first level: phase 5, with the level and the
// panel shown (the panel reads its three lives).
void AttendService() {
  ASSERT_TRUE(AttendQue([] { return SprMotSeg.phase == PHASE_EN_PAUSE; }, ATTENTE))
      << "phase " << SprMotSeg.phase;
  ASSERT_TRUE(AttendQue([] { return PanneauStable().vies == "003"; }, ATTENTE));
}

bool ChampChange(const Image &a, const Image &b) {
  for (int y = 0; y < 384; y++)
    for (int x = 0; x < 380; x++)
      if (a.At(x, y) != b.At(x, y)) return true;
  return false;
}

bool Pareil(const ValeursPanneau &a, const ValeursPanneau &b) {
  return a.score == b.score && a.vies == b.vies && a.niveau == b.niveau;
}

// The panel as it stands: the engine writes a value digit by digit, so a
// reading counts once two in a row agree (a minute at most).
ValeursPanneau PanneauStable() {
  ValeursPanneau v = Panneau();
  AttendQue(
      [&] {
        ValeursPanneau w = Panneau();
        bool stable = Pareil(v, w);
        v = w;
        return stable;
      },
      ATTENTE);
  return v;
}

// What the panel showed while the game went on, each change noted once.
struct Releve {
  std::vector<ValeursPanneau> vus;
  void Note(const ValeursPanneau &v) {
    if (vus.empty() || !Pareil(vus.back(), v)) vus.push_back(v);
  }
  std::string Texte() const {
    std::string t;
    for (const ValeursPanneau &v : vus) t += v.score + "/" + v.vies + "/" + v.niveau + " ";
    return t;
  }
};

// Every change the panel showed is one a game can make: the score only
// grows, by whole bricks; a life goes one at a time; the level stays 1.
void VerifieReleve(const Releve &r) {
  SCOPED_TRACE(r.Texte());
  for (size_t i = 1; i < r.vus.size(); i++) {
    const ValeursPanneau &a = r.vus[i - 1], &b = r.vus[i];
    ASSERT_EQ(b.score.size(), 5u);
    EXPECT_GE(std::stoi(b.score), std::stoi(a.score));
    EXPECT_EQ(std::stoi(b.score) % 10, 0);
    int perdues = std::stoi(a.vies) - std::stoi(b.vies);
    EXPECT_TRUE(perdues == 0 || perdues == 1);
    EXPECT_EQ(b.niveau, "001");
  }
}

TEST_F(JeuEntier, StartUpShowsTheFirstLevelAndTheServeLetsTheBallBreakBricks) {
  int code = Joue([&] {
    // Behind the About dialog the first level is already drawn and waits.
    AttendService();
    ASSERT_FALSE(DialogueOuvert().empty()) << "the About dialog stays until closed";
    FermeAPropos();
    Image e = Ecran();
    for (int c = 0; c < 19; c++) {
      EXPECT_TRUE(CaseMontre(e, c, 0, HAUT[c])) << "top row, column " << c;
      EXPECT_TRUE(CaseMontre(e, c, 1, '.')) << "empty row, column " << c;
      EXPECT_TRUE(CaseMontre(e, c, 3, RANGEE[c])) << "bricks, column " << c;
    }
    ValeursPanneau v = PanneauStable();
    EXPECT_EQ(v.score, "00000");
    EXPECT_EQ(v.vies, "003");
    EXPECT_EQ(v.niveau, "001");
    // The serve: an arrow starts play and the ball flies.
    Tape(Qt::Key_Right);
    EXPECT_EQ(SprMotSeg.phase, PHASE_JEU);
    Image avant = Ecran();
    EXPECT_TRUE(AttendQue([&] { return ChampChange(avant, Ecran()); }, ATTENTE));
    // Left alone, the ball breaks a brick and comes down past the paddle.
    Releve r;
    AttendQue(
        [&] {
          r.Note(PanneauStable());
          return r.vus.back().vies != "003";
        },
        ATTENTE);
    VerifieReleve(r);
    ASSERT_EQ(r.vus.back().vies, "002") << r.Texte();
    EXPECT_GT(std::stoi(r.vus.back().score), 0) << r.Texte();
    // The panel shows what the game counts.
    EXPECT_EQ(r.vus.back().score, Chiffres(SprMotSeg.score, 5));
    // A brick of the row is gone from the window.
    e = Ecran();
    int briques = 0;
    for (int c = 0; c < 19; c++) briques += RANGEE[c] == '5' && CaseMontre(e, c, 3, '5');
    EXPECT_LT(briques, 9);
  });
  EXPECT_EQ(code, 0);
}

TEST_F(JeuEntier, GameQuitKeepsAFinishedGamesScoreAndTheSpeedForTheNextStart) {
  EcritFichierNiveaux("VEZODAZO.DEC", SANS_CAPSULES);
  std::string score;
  int code = Joue([&] {
    AttendService();
    FermeAPropos();
    // Options: Turbo.
    ASSERT_TRUE(Commande("&Options", ""));
    ASSERT_TRUE(AttendQue([] { return DialogueOuvert() == "Options"; }, ATTENTE));
    EXPECT_TRUE(Coche(1013)) << "Normal is the speed of a first start";
    ASSERT_TRUE(CliqueControle(1014));
    ASSERT_TRUE(AttendQue([] { return Coche(1014); }, ATTENTE));
    ASSERT_TRUE(FermeDialogue());
    // A whole game: each serve is left alone until the last life is lost.
    Releve r;
    bool fini = AttendQue(
        [&] {
          r.Note(PanneauStable());
          if (SprMotSeg.phase == PHASE_EN_PAUSE) Tape(Qt::Key_Right);
          return SprMotSeg.phase == PHASE_FIN_DE_PARTIE;
        },
        3 * ATTENTE);
    ASSERT_TRUE(fini) << r.Texte();
    // The last life goes from the panel too.
    AttendQue(
        [&] {
          r.Note(PanneauStable());
          return r.vus.back().vies == "000";
        },
        ATTENTE);
    VerifieReleve(r);
    // Every life was seen going on the panel.
    std::string vies;
    for (const ValeursPanneau &v : r.vus)
      if (vies.empty() || vies.back() != v.vies.back()) vies += v.vies.back();
    EXPECT_EQ(vies, "3210") << r.Texte();
    score = r.vus.back().score;
    EXPECT_GT(std::stoi(score), 0);
    ASSERT_TRUE(Commande("&Game", "&Quit"));
  });
  EXPECT_EQ(code, 0);
  ASSERT_FALSE(score.empty());
  std::string ini = Ini();
  EXPECT_NE(ini.find("BSTSCR0=" + std::to_string(std::stoi(score)) + "\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("BSTLVL0=1\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("SPEED=2\n"), std::string::npos) << ini;

  // The next start: the best score and the speed are back.
  FinDuProcessus();
  SprDonneesInit();
  code = Joue([&] {
    FermeAPropos();
    ASSERT_TRUE(Commande("&Info", "&Best of"));
    ASSERT_TRUE(AttendQue([] { return DialogueOuvert() == "Best score"; }, ATTENTE));
    EXPECT_EQ(TexteControle(1001), Chiffres(std::stoi(score), 7));
    EXPECT_EQ(TexteControle(1004), "001");
    ASSERT_TRUE(FermeDialogue());
    ASSERT_TRUE(Commande("&Options", ""));
    ASSERT_TRUE(AttendQue([] { return DialogueOuvert() == "Options"; }, ATTENTE));
    EXPECT_TRUE(Coche(1014)) << "Turbo, as chosen before";
    ASSERT_TRUE(FermeDialogue());
    ASSERT_TRUE(Commande("&Game", "&Quit"));
  });
  EXPECT_EQ(code, 0);
}

// Game, New chosen again and again, in play and in the serve pause: every
// level start draws the panel while the window repaints it (a
// ThreadSanitizer build checks their every shared access). The last new
// game waits for its serve at level 1 with a fresh score and three lives.
TEST_F(JeuEntier, GameNewPressedInQuickSuccessionEndsOnAFreshGame) {
  int code = Joue([&] {
    AttendService();
    FermeAPropos();
    for (int i = 0; i < 30; i++) {
      if (i % 3 == 0) Tape(Qt::Key_Right);  // a serve: some of the new games come in play
      ASSERT_TRUE(Commande("&Game", "&New"));
    }
    ValeursPanneau v;
    AttendQue(
        [&] {
          v = PanneauStable();
          return SprMotSeg.phase == PHASE_EN_PAUSE && v.score == "00000" && v.vies == "003";
        },
        ATTENTE);
    EXPECT_EQ(SprMotSeg.phase, PHASE_EN_PAUSE);
    EXPECT_EQ(v.score, "00000");
    EXPECT_EQ(v.vies, "003");
    EXPECT_EQ(v.niveau, "001");
    EXPECT_EQ(SprMotSeg.score, 0);
    EXPECT_EQ(SprMotSeg.nbvie, 3);
    EXPECT_EQ(SprMotSeg.itableau, 0);
    Image e = Ecran();
    for (int c = 0; c < 19; c++) EXPECT_TRUE(CaseMontre(e, c, 0, HAUT[c])) << "top row, column " << c;
    ASSERT_TRUE(Commande("&Game", "&Quit"));
  });
  EXPECT_EQ(code, 0);
}

}  // namespace
