// Tasks and waits.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "layer/dow.h"

namespace {

using Horloge = std::chrono::steady_clock;

// A wait far longer than any test may take: ending before it shows that
// something other than its time ended it.
const long UNE_HEURE = 3600L * 1000;

std::atomic<int> tours{0};
std::atomic<int> apres_attente{0};
std::atomic<int> param_recu{-1};

// A task that waits an hour, then would record that it ran on.
int Dormeuse(int p) {
  param_recu = p;
  for (;;) {
    tours++;
    WowAttend(UNE_HEURE);
    apres_attente++;
  }
  return 0;
}

int Breve(int) { return 0; }

// Waits for v to reach cible, a minute at most.
bool Attend(std::atomic<int> &v, int cible) {
  auto fin = Horloge::now() + std::chrono::seconds(60);
  while (v < cible && Horloge::now() < fin) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return v >= cible;
}

// Runs f on a thread of its own: true when it has returned within a minute,
// which a wait of an hour cannot, however loaded the machine.
template <class F>
bool FinitBienAvant(F f) {
  std::future<void> fin = std::async(std::launch::async, f);
  return fin.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
}

}  // namespace

TEST(Dow, NumbersAreGivenLowestFirstAndReused) {
  int a = -1, b = -1, c = -1;
  ASSERT_EQ(DowCreeTache(&a, 8192, Breve, nullptr), 0);
  ASSERT_EQ(DowCreeTache(&b, 8192, Breve, nullptr), 0);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(DowDetruitTache(a), 0);
  EXPECT_EQ(DowDetruitTache(a), 3);  // twice: no task there any more
  ASSERT_EQ(DowCreeTache(&c, 8192, Breve, nullptr), 0);
  EXPECT_EQ(c, 0);
  // A task whose routine returned keeps its number until it is stopped.
  EXPECT_EQ(DOWTACHEIDPRESENT[1], 1);
  EXPECT_EQ(DowDetruitTache(b), 0);
  EXPECT_EQ(DowDetruitTache(c), 0);
}

TEST(Dow, EleventhTaskIsRefusedAndNumbersOutsideTheTableHoldNoTask) {
  int ids[DOW_NBTACHE];
  for (int i = 0; i < DOW_NBTACHE; i++) ASSERT_EQ(DowCreeTache(&ids[i], 8192, Breve, nullptr), 0);
  int de_trop = 42;
  EXPECT_EQ(DowCreeTache(&de_trop, 8192, Breve, nullptr), 1);
  EXPECT_EQ(de_trop, 42);
  for (int i = 0; i < DOW_NBTACHE; i++) EXPECT_EQ(DowDetruitTache(ids[i]), 0);
  for (int id : {-1, 10, 1000}) EXPECT_EQ(DowDetruitTache(id), 3) << id;
}

TEST(Dow, StopDuringALongWaitEndsTheTaskAtOnceAndRunsNothingAfter) {
  tours = 0;
  apres_attente = 0;
  int id;
  ASSERT_EQ(DowCreeTache(&id, 8192, Dormeuse, reinterpret_cast<void *>(intptr_t{5})), 0);
  ASSERT_TRUE(Attend(tours, 1));
  EXPECT_EQ(param_recu, 5);
  // The stop cuts the hour's wait short; it returns once the thread has
  // ended, so nothing can run after it.
  int rc = -1;
  ASSERT_TRUE(FinitBienAvant([&] { rc = DowDetruitTache(id); })) << "the stop waited for the wait";
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(apres_attente, 0);
  EXPECT_EQ(tours, 1);
  EXPECT_EQ(DOWTACHEIDPRESENT[id], 0);
}

// A wait of zero or less does not wait for anything (taken as "forever" it
// would never return); a wait lasts at least its time, which load can only
// lengthen. Both on a task (woken by its stop) and on a plain thread.
static int Attentes(int) {
  for (long ms : {0L, -5L, 30L}) {
    auto t0 = Horloge::now();
    EXPECT_EQ(WowAttend(ms), 0) << ms;
    EXPECT_GE(Horloge::now() - t0, std::chrono::milliseconds(ms)) << ms;
  }
  tours++;
  return 0;
}

TEST(Dow, WaitsLastTheirTimeAndZeroReturnsAtOnce) {
  ASSERT_TRUE(FinitBienAvant([] { Attentes(0); }));
  tours = 0;
  int id;
  ASSERT_EQ(DowCreeTache(&id, 8192, Attentes, nullptr), 0);
  EXPECT_TRUE(Attend(tours, 1));
  EXPECT_EQ(DowDetruitTache(id), 0);
}

TEST(Dow, FakeWaitsReturnAtOnceAndAreRecordedInOrder) {
  DowAttentesFictives(1);
  EXPECT_TRUE(FinitBienAvant([] {
    WowAttend(UNE_HEURE);
    WowAttend(1000);
  }));
  long ms[8];
  ASSERT_EQ(DowAttentesLues(ms, 8), 2);
  EXPECT_EQ(ms[0], UNE_HEURE);
  EXPECT_EQ(ms[1], 1000);
  EXPECT_EQ(DowAttentesLues(ms, 8), 0);
  DowAttentesFictives(0);
}

TEST(Dow, StopAllEndsEveryLiveTask) {
  tours = 0;
  int a, b;
  ASSERT_EQ(DowCreeTache(&a, 8192, Dormeuse, nullptr), 0);
  ASSERT_EQ(DowCreeTache(&b, 8192, Dormeuse, nullptr), 0);
  ASSERT_TRUE(Attend(tours, 2));
  DowArretToutes();
  for (int i = 0; i < DOW_NBTACHE; i++) EXPECT_EQ(DOWTACHEIDPRESENT[i], 0);
}
