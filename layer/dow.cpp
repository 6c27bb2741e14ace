// Tasks and waits over pthreads.
//
// A task cannot be cut off at an arbitrary point safely (it may hold the
// drawing lock or a library lock), so the stop is cooperative: the stop
// request wakes the task if it waits in WowAttend, and the wait then unwinds
// the task's stack with an exception that the thread's entry catches. The
// engine waits at every pass, so it ends within one pass; DowDetruitTache
// returns only once the thread has ended.
#include "layer/dow.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

int32_t DOWTACHEIDPRESENT[DOW_NBTACHE];

namespace {

pthread_t DOWTACHEID[DOW_NBTACHE];

// Thrown by WowAttend in a task asked to stop; caught by the thread's entry.
struct DowArret {};

// Eight tasks at most: their layout is not worth packing.
struct Tache {  // NOLINT(clang-analyzer-optin.performance.Padding)
  int (*routine)(int);
  int param;
  std::mutex verrou;
  std::condition_variable reveil;
  bool arret;
};
Tache taches[DOW_NBTACHE];

thread_local Tache *tache_courante = nullptr;
thread_local long attentes_faites = 0;

const size_t PILE_MIN = 256 * 1024;  // Linux refuses smaller; text drawing needs ~100 KiB

std::atomic<int> acceleration{1};  // DowAccelere's factor

std::mutex journal_verrou;
bool attentes_fictives = false;
long journal[256];
int njournal = 0;

void *Entree(void *p) {
  Tache *t = static_cast<Tache *>(p);
  tache_courante = t;
  try {
    t->routine(t->param);
  } catch (const DowArret &) {
    // stopped in a wait: nothing more runs
  }
  return nullptr;
}

void (*rappel_attente)(long) = nullptr;

bool Fictive(long ms) {
  void (*rappel)(long);
  {
    std::lock_guard<std::mutex> l(journal_verrou);
    if (!attentes_fictives) return false;
    if (njournal < 256) journal[njournal++] = ms;
    rappel = rappel_attente;
  }
  if (rappel) rappel(ms);
  return true;
}

}  // namespace

int DowCreeTache(int *id, int taille, int (*routine)(int), void *param) {
  int n = 0;
  while (n < DOW_NBTACHE && DOWTACHEIDPRESENT[n]) n++;
  if (n == DOW_NBTACHE) return 1;
  Tache &t = taches[n];
  t.routine = routine;
  t.param = static_cast<int>(reinterpret_cast<intptr_t>(param));
  t.arret = false;
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return 2;
  size_t pile = std::max(PILE_MIN, static_cast<size_t>(std::max(taille, 0)));
  int rc = pthread_attr_setstacksize(&attr, pile);
  if (rc == 0) rc = pthread_create(&DOWTACHEID[n], &attr, Entree, &t);
  pthread_attr_destroy(&attr);
  if (rc != 0) return 2;
  DOWTACHEIDPRESENT[n] = 1;
  *id = n;
  return 0;
}

int DowDetruitTache(int id) {
  if (id < 0 || id >= DOW_NBTACHE || !DOWTACHEIDPRESENT[id]) return 3;
  Tache &t = taches[id];
  {
    std::lock_guard<std::mutex> l(t.verrou);
    t.arret = true;
  }
  t.reveil.notify_all();
  if (pthread_equal(DOWTACHEID[id], pthread_self()))
    pthread_detach(DOWTACHEID[id]);  // a task stopping itself ends at its next wait
  else pthread_join(DOWTACHEID[id], nullptr);
  DOWTACHEIDPRESENT[id] = 0;
  return 0;
}

long DowAttentesFaites() { return attentes_faites; }

int WowAttend(long ms) {
  attentes_faites++;
  if (Fictive(ms)) {
    if (tache_courante) {
      std::lock_guard<std::mutex> l(tache_courante->verrou);
      if (tache_courante->arret) throw DowArret{};
    }
    return 0;
  }
  if (ms < 0) ms = 0;
  const std::chrono::microseconds duree(ms * 1000 / acceleration.load(std::memory_order_relaxed));
  Tache *t = tache_courante;
  if (!t) {
    std::this_thread::sleep_for(duree);
    return 0;
  }
  std::unique_lock<std::mutex> l(t->verrou);
  if (t->reveil.wait_for(l, duree, [t] { return t->arret; })) throw DowArret{};
  return 0;
}

void DowAccelere(int facteur) { acceleration.store(facteur >= 1 ? facteur : 1, std::memory_order_relaxed); }

void DowArretToutes() {
  for (int i = 0; i < DOW_NBTACHE; i++)
    if (DOWTACHEIDPRESENT[i]) DowDetruitTache(i);
}

void DowAttentesFictives(int actif) {
  std::lock_guard<std::mutex> l(journal_verrou);
  attentes_fictives = actif != 0;
  njournal = 0;
}

void DowAttentesRappel(void (*rappel)(long ms)) {
  std::lock_guard<std::mutex> l(journal_verrou);
  rappel_attente = rappel;
}

int DowAttentesLues(long *ms, int max) {
  std::lock_guard<std::mutex> l(journal_verrou);
  int n = std::min(njournal, max);
  for (int i = 0; i < n; i++) ms[i] = journal[i];
  njournal = 0;
  return n;
}

namespace {
// Backstop: no task outlives the program's data, even on a path that
// forgets DowArretToutes.
struct ArretFinal {
  ~ArretFinal() { DowArretToutes(); }
} arret_final;
}  // namespace
