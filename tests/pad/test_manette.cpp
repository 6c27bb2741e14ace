// Gamepads over whole games: the program starts as a player starts it, and
// SDL's virtual pads, plugged in and out from the player's thread, drive it
// down to the main window's table and the held direction the engine reads.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/joueur.h"
#include "engine/sprdata.h"
#include "layer/prive/pow.h"
#include "layer/sow.h"
#include "pad/manette.h"
#include "playfield/cblitdec.h"
#include "support/monde.h"

namespace fs = std::filesystem;

namespace {

const int ATTENTE = 60000;  // the longest wait for a state: any load allows it
const char NOM[] = "Tuilerondo Test Pad";

// Level 1: a row of bricks for the served ball, no capsule, so that a
// game left alone only loses its lives.
const std::vector<std::string> NIVEAUX = {
    "1234567X.X.X.X.X6..\n...................\n...................\n.....555555555.....\n",
};

// Standard error into a file while the program runs (the pad's lines).
class Erreurs {
 public:
  explicit Erreurs(const std::string &chemin) : chemin(chemin) {
    std::fflush(stderr);
    sauve = dup(2);
    int fd = open(chemin.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    dup2(fd, 2);
    close(fd);
  }
  ~Erreurs() { Rend(); }
  void Rend() {
    if (sauve < 0) return;
    std::fflush(stderr);
    dup2(sauve, 2);
    close(sauve);
    sauve = -1;
  }
  // The lines that speak of gamepads.
  std::vector<std::string> Lignes() {
    std::ifstream in(chemin);
    std::vector<std::string> l;
    for (std::string s; std::getline(in, s);)
      if (s.find("gamepad") != std::string::npos) l.push_back(s);
    return l;
  }

 private:
  std::string chemin;
  int sauve = -1;
};

class Manette : public ::testing::Test {
 protected:
  void SetUp() override {
    racine = DossierTemporaire() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(racine + "/jeu");
    PrepareDossiers(racine, DossierTemporaire() + "/config");
    EcritFichierNiveaux("VEZODAZO.DEC", NIVEAUX);
    SprDonneesInit();
  }
  void TearDown() override {
    if (fd) KbFreeDec(fd);  // the level data a start kept (see the e2e tests)
    fd = nullptr;
  }
  std::string racine;
};

// The pad thread has SDL up: the standard pad's mapping, then pad m
// plugged in and opened by the game.
void Branche(ManetteVirtuelle &m, const char *nom = NOM, bool vibre = true) {
  ASSERT_TRUE(AttendQue([] { return Pow_Pret(); }, ATTENTE)) << "the pad thread never had SDL up";
  int avant = Pow_NbManettes();
  ASSERT_TRUE(ManettesMappage()) << SDL_GetError();
  ASSERT_TRUE(m.Branche(nom, vibre)) << SDL_GetError();
  ASSERT_TRUE(AttendQue([&] { return Pow_NbManettes() == avant + 1; }, ATTENTE))
      << "the game never opened the pad";
}

// Presses and lets go a button of pad m, each seen by the game.
void Appuie(ManetteVirtuelle &m, int bouton) {
  m.Bouton(bouton, true);
  m.Bouton(bouton, false);
}

// A mark in the pad's stream: Back (M) turns the sound over, which the
// player sees; every change pad m made before it has been handled by then.
void Barriere(ManetteVirtuelle &m) {
  int avant = SowEstMuet();
  m.Bouton(PAD_BACK, true);
  ASSERT_TRUE(AttendQue([&] { return SowEstMuet() != avant; }, ATTENTE)) << "Back never reached M";
  m.Bouton(PAD_BACK, false);
}

bool AttendDirection(int32_t d) {
  return AttendQue([d] { return SprMotSeg.direction == d; }, ATTENTE);
}
bool AttendPhase(int32_t p) {
  return AttendQue([p] { return SprMotSeg.phase == p; }, ATTENTE);
}

// The About dialog of every start, closed with A; then the serve's pause.
void APropos(ManetteVirtuelle &m) {
  ASSERT_TRUE(AttendQue([] { return DialogueOuvert().rfind("About", 0) == 0; }, ATTENTE));
  Appuie(m, PAD_A);
  ASSERT_TRUE(AttendQue([] { return DialogueOuvert().empty(); }, ATTENTE)) << "A left the About dialog open";
  ASSERT_TRUE(AttendPhase(PHASE_EN_PAUSE));
}

}  // namespace

TEST_F(Manette, APadAloneClosesAboutServesMovesPausesAndTurnsTheSoundOver) {
  Erreurs err(racine + "/stderr");
  ManetteVirtuelle m;
  int code = Joue([&] {
    Branche(m);
    APropos(m);
    // The D-pad is the arrows: the first press serves, and holds.
    m.Croix(SDL_HAT_LEFT);
    ASSERT_TRUE(AttendDirection(DIR_GAUCHE));
    EXPECT_EQ(SprMotSeg.phase, PHASE_JEU);
    m.Croix(SDL_HAT_CENTERED);
    EXPECT_TRUE(AttendDirection(0));
    m.Croix(SDL_HAT_RIGHT);
    EXPECT_TRUE(AttendDirection(DIR_DROITE));
    m.Croix(SDL_HAT_CENTERED);
    EXPECT_TRUE(AttendDirection(0));
    // Start is P: it pauses play; in the pause it does nothing more, and an
    // arrow ends the pause.
    Appuie(m, PAD_START);
    ASSERT_TRUE(AttendPhase(PHASE_EN_PAUSE));
    Appuie(m, PAD_START);
    Barriere(m);
    EXPECT_EQ(SprMotSeg.phase, PHASE_EN_PAUSE);
    m.Croix(SDL_HAT_RIGHT);
    EXPECT_TRUE(AttendPhase(PHASE_JEU));
    m.Croix(SDL_HAT_CENTERED);
    // Back is M, both ways.
    int muet = SowEstMuet();
    Barriere(m);
    EXPECT_NE(SowEstMuet(), muet);
    Barriere(m);
    EXPECT_EQ(SowEstMuet(), muet);
    m.Debranche();
    ASSERT_TRUE(AttendQue([] { return Pow_NbManettes() == 0; }, ATTENTE));
  });
  err.Rend();
  EXPECT_EQ(code, 0);
  std::vector<std::string> l = err.Lignes();
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0], std::string("tuilerondo: gamepad connected: ") + NOM);
  EXPECT_EQ(l[1], std::string("tuilerondo: gamepad disconnected: ") + NOM);
}

TEST_F(Manette, TheStickTakesADirectionPastItsDeadZoneAndLetsGoWithHysteresis) {
  // Each step sets the stick, then the direction held after it.
  struct Pas {
    int16_t x;
    int32_t direction;
  };
  const Pas pas[] = {
      {-(POW_ZONE_ENTREE - 200), 0},           // inside the dead zone: nothing
      {-(POW_ZONE_ENTREE + 200), DIR_GAUCHE},  // past it
      {-(POW_ZONE_SORTIE + 200), DIR_GAUCHE},  // back a little: still held
      {-(POW_ZONE_SORTIE - 200), 0},           // inside the lower edge: let go
      {-(POW_ZONE_ENTREE - 200), 0},           // out again short of the edge: nothing
      {POW_ZONE_ENTREE + 200, DIR_DROITE},     // the other side
      {POW_ZONE_SORTIE + 200, DIR_DROITE},
      {0, 0},                // let go of the stick
      {-32768, DIR_GAUCHE},  // swung from one end
      {32767, DIR_DROITE},   // to the other: ends on the new side
      {0, 0},
  };
  ManetteVirtuelle m;
  int code = Joue([&] {
    Branche(m);
    APropos(m);
    m.Croix(SDL_HAT_RIGHT);  // the serve
    ASSERT_TRUE(AttendPhase(PHASE_JEU));
    m.Croix(SDL_HAT_CENTERED);
    ASSERT_TRUE(AttendDirection(0));
    for (const Pas &p : pas) {
      m.Axe(PAD_AXE_X, p.x);
      if (p.direction) {
        EXPECT_TRUE(AttendDirection(p.direction)) << "stick at " << p.x;
      }
      Barriere(m);
      EXPECT_EQ(SprMotSeg.direction, p.direction) << "stick at " << p.x;
    }
  });
  EXPECT_EQ(code, 0);
}

TEST_F(Manette, BothDirectionsAtOnceActAsBothArrowsDo) {
  ManetteVirtuelle m;
  int code = Joue([&] {
    Branche(m);
    APropos(m);
    m.Croix(SDL_HAT_LEFT);
    ASSERT_TRUE(AttendDirection(DIR_GAUCHE));
    // The stick to the right while the D-pad holds left: the later press wins.
    m.Axe(PAD_AXE_X, 20000);
    ASSERT_TRUE(AttendDirection(DIR_DROITE));
    // Left let go: the paddle stops though right is held, as with the keys,
    // and right's repeat (the key pressed last repeats) moves it again.
    m.Croix(SDL_HAT_CENTERED);
    EXPECT_TRUE(AttendDirection(0));
    EXPECT_TRUE(AttendDirection(DIR_DROITE)) << "the held right never repeated";
    m.Axe(PAD_AXE_X, 0);
    EXPECT_TRUE(AttendDirection(0));
    // Both D-pad sides at once: the pad reports them together; releasing
    // both stops the paddle.
    m.Croix(SDL_HAT_LEFT | SDL_HAT_RIGHT);
    EXPECT_TRUE(AttendQue([] { return SprMotSeg.direction != 0; }, ATTENTE));
    m.Croix(SDL_HAT_CENTERED);
    EXPECT_TRUE(AttendDirection(0));
  });
  EXPECT_EQ(code, 0);
}

TEST_F(Manette, AAndBAnswerTheDialogInFront) {
  ManetteVirtuelle m;
  int code = Joue([&] {
    Branche(m);
    APropos(m);
    // Options, chosen from the menu: the D-pad's arrows go to the dialog,
    // as the keys' do, not to the game behind it; A presses OK.
    ASSERT_TRUE(Commande("&Options", ""));
    ASSERT_TRUE(AttendQue([] { return DialogueOuvert() == "Options"; }, ATTENTE));
    ASSERT_TRUE(CliqueControle(1014));  // Turbo
    int32_t phase = SprMotSeg.phase;
    m.Croix(SDL_HAT_RIGHT);
    m.Croix(SDL_HAT_CENTERED);
    Appuie(m, PAD_A);
    ASSERT_TRUE(AttendQue([] { return DialogueOuvert().empty(); }, ATTENTE)) << "A left Options open";
    EXPECT_EQ(SprMotSeg.idelai, 2);  // Turbo, taken by OK
    EXPECT_EQ(SprMotSeg.phase, phase) << "the arrow reached the game behind the dialog";
    // B is the close box, of every dialog.
    const char *const menus[][3] = {
        {"&Info", "&About", "About"},
        {"&Info", "&Best of", "Best score"},
        {"&Options", "", "Options"},
    };
    for (const auto &c : menus) {
      ASSERT_TRUE(Commande(c[0], c[1]));
      ASSERT_TRUE(AttendQue([&] { return DialogueOuvert().rfind(c[2], 0) == 0; }, ATTENTE)) << c[2];
      Appuie(m, PAD_B);
      EXPECT_TRUE(AttendQue([] { return DialogueOuvert().empty(); }, ATTENTE)) << "B left open: " << c[2];
    }
    EXPECT_EQ(SprMotSeg.idelai, 2);  // closing Options changed nothing
  });
  EXPECT_EQ(code, 0);
}

TEST_F(Manette, StartOnTheGameOverScreenBeginsANewGame) {
  ManetteVirtuelle m;
  int code = Joue([&] {
    Branche(m);
    APropos(m);
    // Each serve is tapped and the ball left alone until no life is left.
    bool fini = AttendQue(
        [&] {
          if (SprMotSeg.phase == PHASE_EN_PAUSE) {
            m.Croix(SDL_HAT_RIGHT);
            m.Croix(SDL_HAT_CENTERED);
          }
          return SprMotSeg.phase == PHASE_FIN_DE_PARTIE;
        },
        5 * ATTENTE);
    ASSERT_TRUE(fini) << "phase " << SprMotSeg.phase;
    Appuie(m, PAD_START);
    ASSERT_TRUE(AttendPhase(PHASE_EN_PAUSE));  // the new game's serve
    EXPECT_EQ(SprMotSeg.nbvie, 3);
    EXPECT_EQ(SprMotSeg.score, 0);
    EXPECT_EQ(SprMotSeg.itableau, 0);
  });
  EXPECT_EQ(code, 0);
}

TEST_F(Manette, APadUnpluggedWhileHeldLetsGoPausesAndAnotherWorksAtOnce) {
  Erreurs err(racine + "/stderr");
  ManetteVirtuelle m, autre, troisieme;
  int code = Joue([&] {
    Branche(m);
    APropos(m);
    m.Croix(SDL_HAT_LEFT);
    ASSERT_TRUE(AttendDirection(DIR_GAUCHE));
    ASSERT_EQ(SprMotSeg.phase, PHASE_JEU);
    m.Debranche();  // in the middle of the held left
    EXPECT_TRUE(AttendDirection(0));
    EXPECT_TRUE(AttendPhase(PHASE_EN_PAUSE)) << "play went on without its pad";
    ASSERT_TRUE(AttendQue([] { return Pow_NbManettes() == 0; }, ATTENTE));
    // Another pad, plugged in during the game, plays at once.
    Branche(autre, "Second Pad");
    autre.Croix(SDL_HAT_RIGHT);
    EXPECT_TRUE(AttendDirection(DIR_DROITE));
    EXPECT_EQ(SprMotSeg.phase, PHASE_JEU);
    autre.Croix(SDL_HAT_CENTERED);
    EXPECT_TRUE(AttendDirection(0));
    // A third beside it: either drives, and a direction held on both stays
    // held until both let go.
    Branche(troisieme, "Third Pad");
    troisieme.Croix(SDL_HAT_LEFT);
    EXPECT_TRUE(AttendDirection(DIR_GAUCHE));
    autre.Croix(SDL_HAT_LEFT);
    troisieme.Croix(SDL_HAT_CENTERED);
    Barriere(troisieme);
    EXPECT_EQ(SprMotSeg.direction, DIR_GAUCHE) << "one pad let go while the other held";
    autre.Croix(SDL_HAT_CENTERED);
    EXPECT_TRUE(AttendDirection(0));
    // A pad lost outside play (here in the serve's pause) changes nothing.
    Appuie(autre, PAD_START);
    ASSERT_TRUE(AttendPhase(PHASE_EN_PAUSE));
    troisieme.Debranche();
    ASSERT_TRUE(AttendQue([] { return Pow_NbManettes() == 1; }, ATTENTE));
    autre.Croix(SDL_HAT_RIGHT);
    EXPECT_TRUE(AttendPhase(PHASE_JEU)) << "the pad left did not play on";
    autre.Croix(SDL_HAT_CENTERED);
  });
  err.Rend();
  EXPECT_EQ(code, 0);
  // The first pad seen, and each one lost; the ones after the first are
  // not announced, nor the one still plugged in when the program ends.
  std::vector<std::string> l = err.Lignes();
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[0], std::string("tuilerondo: gamepad connected: ") + NOM);
  EXPECT_EQ(l[1], std::string("tuilerondo: gamepad disconnected: ") + NOM);
  EXPECT_EQ(l[2], "tuilerondo: gamepad disconnected: Third Pad");
}

TEST_F(Manette, ALostLifeRumblesUnlessTheSoundIsOff) {
  // Started with --mute, or with the sound turned off by M after a first
  // lost life: rumbles only while the sound is on.
  struct Cas {
    std::vector<std::string> args;
    bool vibre_d_abord;
  };
  const Cas cas[] = {{{}, true}, {{"--mute"}, false}};
  for (const Cas &c : cas) {
    SCOPED_TRACE(c.args.empty() ? "sound on" : "--mute");
    SprDonneesInit();
    ManetteVirtuelle m, muette;
    int code = Joue(
        [&] {
          Branche(m);
          Branche(muette, "Pad Without Motors", false);  // a pad that cannot: nothing happens to it
          APropos(m);
          auto PerdUneVie = [&] {
            int32_t vies = SprMotSeg.nbvie;
            m.Croix(SDL_HAT_RIGHT);
            m.Croix(SDL_HAT_CENTERED);
            ASSERT_TRUE(AttendQue([&] { return SprMotSeg.nbvie == vies - 1; }, 3 * ATTENTE));
            ASSERT_TRUE(AttendPhase(PHASE_EN_PAUSE));
          };
          PerdUneVie();
          if (c.vibre_d_abord) {
            EXPECT_TRUE(AttendQue([&] { return m.Vibrations() == 1; }, ATTENTE)) << "no rumble";
            Barriere(m);  // M: the sound off
            ASSERT_EQ(SowEstMuet(), 1);
          }
          int avant = m.Vibrations();
          PerdUneVie();
          Barriere(m);  // M again: the sound on, once what came before is handled
          EXPECT_EQ(m.Vibrations(), avant) << "a rumble with the sound off";
        },
        c.args);
    EXPECT_EQ(code, 0);
    if (fd) KbFreeDec(fd);
    fd = nullptr;
  }
}
