// The cost of a play tick while a bonus falls and the missile flies, beside
// one with the paddle and the ball alone; and the pass that ends a game.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include "engine/sprdata.h"
#include "engine/sprjournal.h"
#include "engine/sprtache.h"
#include "game/bomvt.h"
#include "game/mismvt.h"
#include "mainwin/tuirejeu.h"
#include "playfield/cblitdec.h"
#include "support/monde.h"

namespace {

// A field of bricks that the missile and the ball work through.
const std::vector<std::string> kNiveau = {
    "\n\n\n3333333333333333333\n3333333333333333333\n3333333333333333333\n"
    "3333333333333333333\n3333333333333333333\n",
};

// Sets up a serve and starts play.
void EnJeu() {
  SprTacheInit();
  for (int i = 0; i < 10 && SprMotSeg.phase != PHASE_EN_PAUSE; i++) SprPasse();
  SprMotSeg.phase = PHASE_JEU;
}

void BM_TickRaquetteEtBoule(benchmark::State &state) {
  MondeDebut(kNiveau);
  EnJeu();
  for (auto _ : state) {
    if (SprMotSeg.phase != PHASE_JEU) EnJeu();
    SprPasse();
  }
  MondeFin();
}
BENCHMARK(BM_TickRaquetteEtBoule);

void BM_TickAvecBonusEtMissile(benchmark::State &state) {
  MondeDebut(kNiveau);
  EnJeu();
  for (auto _ : state) {
    if (SprMotSeg.phase != PHASE_JEU) EnJeu();
    SOWSPRITE &bonus = SpriteTab[SPR_BONUS];
    if (!(bonus.etat & 1)) BonusAjout(100, 300, 'P');
    SOWSPRITE &missile = SpriteTab[SPR_MISSILE];
    if (!(missile.etat & 1)) misinitapresbonus(&missile);
    SprPasse();
  }
  MondeFin();
}
BENCHMARK(BM_TickAvecBonusEtMissile);

// The game-over pass (best score entered, record frozen, sound asked, the
// window told), with another program holding the settings' lock all along:
// the pass touches no file, so the lock costs it nothing.
void BM_PasseDeFinDePartie(benchmark::State &state) {
  MondeDebut(kNiveau);
  RejeuEtatsEnregistre();
  uint32_t taille = 0, somme = 0;
  KbIdentiteDec("NIVEAUX.DEC", &taille, &somme);
  SprJournalNiveaux(taille, somme);
  const std::string dossier = DossierTemporaire() + "/config/Quintavell";
  std::filesystem::create_directories(dossier);
  int verrou = open((dossier + "/TUILROND.ini.verrou").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (verrou < 0 || flock(verrou, LOCK_EX) != 0) state.SkipWithError("no lock");
  for (auto _ : state) {
    state.PauseTiming();
    SprJournalRaz();  // the frozen record saved, as the window does
    EnJeu();
    SprMotSeg.nbvie = 1;
    SprMotSeg.phase = PHASE_PERTE_DE_VIE;
    SprPasse();  // the last life's animation (its waits return at once)
    state.ResumeTiming();
    SprPasse();
  }
  if (verrou >= 0) close(verrou);
  MondeFin();
}
BENCHMARK(BM_PasseDeFinDePartie);

}  // namespace
