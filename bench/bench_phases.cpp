// The cost of a play tick while a bonus falls and the missile flies, beside
// one with the paddle and the ball alone.
#include <benchmark/benchmark.h>

#include "engine/sprdata.h"
#include "engine/sprtache.h"
#include "game/bomvt.h"
#include "game/mismvt.h"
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

}  // namespace
