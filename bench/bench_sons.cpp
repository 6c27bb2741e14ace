// What sound requests add to a play tick. The rules ask for a sound with
// SowJoue, which sets one bit of an atomic word; the mixer's callback takes
// the word every 256 frames (some 12 ms) while the stream plays. The busiest tick the game has asks for four
// sounds (the ball off a wall and a brick, off the paddle, a capsule
// caught), so the tick below is run bare, with four requests, and with four
// requests while another thread takes the word every 12 ms as the mixer's
// callback does. The four requests are also timed alone, with and without a
// thread that takes the word without pause, so that every request meets
// the word on another core: the worst the game could see.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/sprdata.h"
#include "engine/sprtache.h"
#include "layer/sow.h"
#include "resources/sons.h"
#include "support/monde.h"

namespace {

// Bricks high up: the same ticks in the same order in every variant (the
// iteration count is fixed), so the variants differ by the requests alone.
const std::vector<std::string> kNiveau = {"3333333333333333333\n"};
const int kTicks = 300000;

void EnJeu() {
  SprTacheInit();
  for (int i = 0; i < 10 && SprMotSeg.phase != PHASE_EN_PAUSE; i++) SprPasse();
  SprMotSeg.phase = PHASE_JEU;
}

// The four requests of a busy tick, as the rules make them.
void QuatreDemandes() {
  SowJoue(SON_MUR);
  SowJoue(SON_BRIQUE + 2);
  SowJoue(SON_RAQUETTE);
  SowJoue(SON_CAPSULE + 1);
}

// requetes: 0 a bare tick, 1 with four requests, 2 the same while another
// thread takes the requests every 12 ms.
void Tick(benchmark::State &state, int requetes) {
  MondeDebut(kNiveau);
  EnJeu();
  SowMuet(0);
  std::atomic<bool> fin{false};
  std::thread releveur;
  if (requetes == 2)
    releveur = std::thread([&fin] {
      while (!fin.load(std::memory_order_relaxed)) {
        Sow_DemandesLues();
        std::this_thread::sleep_for(std::chrono::milliseconds(12));
      }
    });
  for (auto _ : state) {
    if (SprMotSeg.phase != PHASE_JEU) EnJeu();
    if (requetes) QuatreDemandes();
    SprPasse();
  }
  fin = true;
  if (releveur.joinable()) releveur.join();
  Sow_DemandesLues();
  MondeFin();
}

void BM_TickSansSon(benchmark::State &state) { Tick(state, 0); }
BENCHMARK(BM_TickSansSon)->Iterations(kTicks);

void BM_TickAvecQuatreSons(benchmark::State &state) { Tick(state, 1); }
BENCHMARK(BM_TickAvecQuatreSons)->Iterations(kTicks);

void BM_TickAvecQuatreSonsReleves(benchmark::State &state) { Tick(state, 2); }
BENCHMARK(BM_TickAvecQuatreSonsReleves)->Iterations(kTicks);

// The four requests alone, without and with the thread that takes them:
// what they add to a tick, away from the tick's own spread.
void BM_QuatreDemandes(benchmark::State &state) {
  SowMuet(0);
  std::atomic<bool> fin{false};
  std::thread releveur;
  if (state.range(0))
    releveur = std::thread([&fin] {
      while (!fin.load(std::memory_order_relaxed)) Sow_DemandesLues();
    });
  for (auto _ : state) QuatreDemandes();
  fin = true;
  if (releveur.joinable()) releveur.join();
  Sow_DemandesLues();
}
BENCHMARK(BM_QuatreDemandes)->Arg(0)->Arg(1);

// One request alone, and one while the sound is off.
void BM_SowJoue(benchmark::State &state) {
  SowMuet(state.range(0));
  for (auto _ : state) SowJoue(SON_MUR);
  SowMuet(0);
  Sow_DemandesLues();
}
BENCHMARK(BM_SowJoue)->Arg(0)->Arg(1);

}  // namespace
