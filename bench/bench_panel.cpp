// The status panel's drawing: the repaint's labels and values, the values
// alone after a score change, and the background painted at a level start.
#include <benchmark/benchmark.h>

#include "engine/sprdata.h"
#include "score/scoreaff.h"
#include "support/monde.h"

namespace {

// The world of a game at its first level start, with a score on the panel.
struct Panneau {
  Panneau() {
    MondeDebut({"1111111111111111111\n"});
    ScoreAfficheInit("%05d", 380, 0, 200, 384, 107, 107, 108);
    ScoreDessinMemoireInit();
    SprMotSeg.score = 123450;
    SprMotSeg.nbvie = 3;
    SprMotSeg.itableau = 0;
  }
  ~Panneau() { MondeFin(); }
};

void BM_PanneauTableau(benchmark::State &state) {
  Panneau p;
  for (auto _ : state) ScoreAfficheTableau();
}
BENCHMARK(BM_PanneauTableau)->Unit(benchmark::kMicrosecond);

void BM_PanneauValeurs(benchmark::State &state) {
  Panneau p;
  for (auto _ : state) {
    SprMotSeg.score += 10;
    ScoreAfficheStatus();
  }
}
BENCHMARK(BM_PanneauValeurs)->Unit(benchmark::kMicrosecond);

void BM_PanneauFond(benchmark::State &state) {
  Panneau p;
  for (auto _ : state) ScoreDessinMemoireInit();
}
BENCHMARK(BM_PanneauFond)->Unit(benchmark::kMicrosecond);

}  // namespace
