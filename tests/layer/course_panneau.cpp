// Built in the ThreadSanitizer build only: whether the thread checker sees a
// race between the engine task and the handler of an event the engine task
// posted before the racing access.
//
// "course" runs the panel's layout the way it once was: the engine task
// posts a repaint, then sets the layout as a level start did; the repaint's
// handler reads the layout. The engine task posts another code after its
// writes and before the repaint runs, as it does in play. The checker must
// report a data race on ScoreAffSeg: nothing orders those writes before
// that read. It would not, were every event taken ordered after every post
// made so far.
//
// "sure" is the game's order: the layout is set on the window thread before
// the engine task starts, and the engine task only draws the panel's ground
// from it. The same run must end with status 0 and no report.
//
// The order of the steps is forced with relaxed flags, which order nothing
// for the checker, so that it holds whatever the machine's load:
//   1. the window thread queues a code of its own (A), starts the engine
//      task and waits until the engine task has posted the repaint and
//      done its level start;
//   2. Qt wakes the window thread for the codes queued meanwhile;
//   3. A's handler waits until the engine task has posted its last code;
//   4. the repaint runs, in the same pass as A: the window thread took
//      nothing from the engine task since step 2.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include <QApplication>

#include "layer/prive/wowslots.h"
#include "layer/wow.h"
#include "score/scoreaff.h"

namespace {

bool course = false;
std::atomic<int> etape{0};  // the last step done, relaxed
std::thread moteur;

enum { CODE_A = WOW_USER + 1, CODE_FIN = WOW_USER + 2 };

void Disposition() { ScoreAfficheInit("%05d", 380, 0, 200, 384, 107, 107, 108); }

// Waits for step n (relaxed), a minute at most.
bool Attend(int n) {
  auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (etape.load(std::memory_order_relaxed) < n)
    if (std::chrono::steady_clock::now() > fin) return false;
    else std::this_thread::yield();
  return true;
}

int32_t Peint(HFEN) {
  ScoreAfficheTableau();
  return 0;
}

int32_t Demarre(HFEN h) {
  WowMsgPosteSansParam(h, CODE_A);
  moteur = std::thread([h] {
    WowMsgPosteSansParam(h, WOW_PEINT);
    if (course) Disposition();      // the layout as each level start once set it
    else ScoreDessinMemoireInit();  // the level start now: the ground from the layout
    etape.store(1, std::memory_order_relaxed);
    Attend(2);
    WowMsgPosteSansParam(h, CODE_FIN);
    etape.store(3, std::memory_order_relaxed);
  });
  Attend(1);
  return 0;
}

int32_t A(HFEN) {
  etape.store(2, std::memory_order_relaxed);
  Attend(3);
  return 0;
}

int32_t Fin(HFEN h) {
  WowMsgPosteMessageQuit(h);
  return 0;
}

const WOW_EVNTFONCTION Table[] = {
    {WOW_USER, 0, Demarre},
    {CODE_A, 0, A},
    {CODE_FIN, 0, Fin},
    {WOW_PEINT, 0, Peint},
};

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2 || (std::strcmp(argv[1], "course") != 0 && std::strcmp(argv[1], "sure") != 0)) {
    std::fprintf(stderr, "usage: %s course|sure\n", argv[0]);
    return 2;
  }
  course = std::strcmp(argv[1], "course") == 0;
  QApplication app(argc, argv);
  WowSystemeInit();
  if (!course) Disposition();
  if (WowFenetreTableReponse(100, 4, Table, nullptr) != 0) return 3;
  HFEN h = 0;
  WowFenetreStandardCree(100, "course", &h, 2);
  WowMsgPosteSansParam(h, WOW_USER);
  int code = Wow_Boucle();
  if (moteur.joinable()) moteur.join();
  if (etape.load() != 3) {
    std::fprintf(stderr, "the steps did not all run: %d\n", etape.load());
    return 4;
  }
  Wow_FenetresFin();
  std::printf("ended with %d\n", code);
  return code;
}
