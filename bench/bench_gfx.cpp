// The graphics layer's costs in play: one tick's frame redraw (16 block
// transfers and 4 picture draws for the four sprite rows, all active) and a
// whole 580 x 384 surface copy (the window's repaint from the background).
#include <benchmark/benchmark.h>

#include "engine/sprdata.h"
#include "engine/sprtache.h"
#include "layer/gow.h"
#include "layer/prive/gowtab.h"
#include "support/monde.h"

namespace {

// The game's surfaces and pictures, and the four sprite rows active at
// positions that move by one step each tick.
bool Monde() {
  MondeDebut({""});
  const int pos[SPR_NB][4] = {
      {100, 20, 95, 20},     // paddle moving left
      {200, 150, 196, 146},  // ball
      {300, 250, 300, 254},  // bonus falling
      {60, 120, 54, 114},    // missile
  };
  for (int i = 0; i < SPR_NB; i++) {
    SOWSPRITE &s = SpriteTab[i];
    s.etat = 1;
    s.posx = pos[i][0], s.posy = pos[i][1], s.x1 = pos[i][2], s.y1 = pos[i][3];
  }
  return LibSpriteInd.nbsprite == NB_SPRBMP;
}

void BM_RedessinDUnTick(benchmark::State &state) {
  if (!Monde()) state.SkipWithError("the pictures did not load");
  for (auto _ : state) SprRedessineToutLeMonde();
  MondeFin();
}
BENCHMARK(BM_RedessinDUnTick);

void BM_CopieDeSurfaceEntiere(benchmark::State &state) {
  Monde();
  const SSPRMOTSEG &m = SprMotSeg;
  for (auto _ : state) GowTransfertBit(m.idmemoire, m.iddessin, 0, 0, 580, 384, 0, 0, 1);
  state.SetBytesProcessed(state.iterations() * 580 * 384 * 4);
  MondeFin();
}
BENCHMARK(BM_CopieDeSurfaceEntiere);

}  // namespace
