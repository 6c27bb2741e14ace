// Tasks and waits.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "layer/dow.h"

namespace {

using Horloge = std::chrono::steady_clock;

std::atomic<int> tours{0};
std::atomic<int> apres_attente{0};
std::atomic<int> param_recu{-1};

// A task that waits long, then would record that it ran on.
int Dormeuse(int p) {
  param_recu = p;
  for (;;) {
    tours++;
    WowAttend(10000);
    apres_attente++;
  }
  return 0;
}

int Breve(int) { return 0; }

bool Attend(std::atomic<int> &v, int cible) {
  for (int i = 0; i < 400 && v < cible; i++) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return v >= cible;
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
  auto t0 = Horloge::now();
  EXPECT_EQ(DowDetruitTache(id), 0);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Horloge::now() - t0).count();
  EXPECT_LT(ms, 500);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(apres_attente, 0);
  EXPECT_EQ(tours, 1);
}

TEST(Dow, WaitsLastTheirTimeAndZeroReturnsAtOnce) {
  auto t0 = Horloge::now();
  EXPECT_EQ(WowAttend(0), 0);
  EXPECT_LT(Horloge::now() - t0, std::chrono::milliseconds(5));
  t0 = Horloge::now();
  EXPECT_EQ(WowAttend(30), 0);
  EXPECT_GE(Horloge::now() - t0, std::chrono::milliseconds(30));
}

TEST(Dow, FakeWaitsReturnAtOnceAndAreRecordedInOrder) {
  DowAttentesFictives(1);
  auto t0 = Horloge::now();
  WowAttend(300);
  WowAttend(1000);
  EXPECT_LT(Horloge::now() - t0, std::chrono::milliseconds(50));
  long ms[8];
  ASSERT_EQ(DowAttentesLues(ms, 8), 2);
  EXPECT_EQ(ms[0], 300);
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
