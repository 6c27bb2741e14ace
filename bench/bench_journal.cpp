// What the game's record adds to a pass: the three reads a pass makes
// through it (phase, held direction, speed), with a change noted at every
// read of the direction, as when the arrows change at each pass.
#include <benchmark/benchmark.h>

#include "engine/sprdata.h"
#include "engine/sprjournal.h"

namespace {

void BM_LecturesEnregistreesDUnePasse(benchmark::State &state) {
  SprDonneesInit();
  SprMotSeg.phase = PHASE_JEU;
  SprJournalDebutPartie();
  int32_t dir = DIR_GAUCHE;
  for (auto _ : state) {
    if (SprJournalLu().nbevt >= JRN_NBEVT - 1) {  // a new record before the buffer fills
      state.PauseTiming();
      SprJournalDebutPartie();
      state.ResumeTiming();
    }
    dir = dir == DIR_GAUCHE ? DIR_DROITE : DIR_GAUCHE;
    SprMotSeg.direction.store(dir, std::memory_order_relaxed);
    SprJournalPasse();
    benchmark::DoNotOptimize(SprJournalLit(JRN_PHASE, SprMotSeg.phase));
    benchmark::DoNotOptimize(SprJournalLit(JRN_DIRECTION, SprMotSeg.direction));
    benchmark::DoNotOptimize(SprJournalLit(JRN_VITESSE, SprMotSeg.idelai));
  }
  if (SprJournalLu().deborde) state.SkipWithError("the record overflowed");
  SprDonneesInit();
}
BENCHMARK(BM_LecturesEnregistreesDUnePasse);

}  // namespace
