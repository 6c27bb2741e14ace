// What the pads cost: the pad thread's wake-ups and CPU with no pad and
// with one in play, and how long its start takes and keeps the window
// thread. The whole program runs through its own entry, as the end-to-end
// tests start it; the pad is SDL's virtual one (tests/pad). Figures come
// from the scheduler: voluntary_ctxt_switches and schedstat of each thread.
// Beside them, a thread that does nothing but sleep 16 ms at a time (the
// period of a pad read by the clock) gives what the machine itself charges
// for a wake-up at that rate, whatever the thread does once awake.
//   QT_QPA_PLATFORM=offscreen build/bench/mesure_manettes [SECONDS]
#include <dirent.h>
#include <poll.h>
#include <pthread.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>

#include "e2e/joueur.h"
#include "engine/sprdata.h"
#include "layer/pow.h"
#include "layer/prive/pow.h"
#include "pad/manette.h"
#include "support/monde.h"

namespace {

struct Fil {
  std::string tid, nom;
  long long reveils = 0;  // voluntary context switches
  long long ns = 0;       // CPU time
};

std::string Lit(const std::string &chemin) {
  std::ifstream in(chemin);
  std::string s;
  std::getline(in, s, '\0');
  return s;
}

// Every thread of this process and its counts now.
std::vector<Fil> Fils() {
  std::vector<Fil> f;
  DIR *d = opendir("/proc/self/task");
  if (!d) return f;
  while (dirent *e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    std::string base = std::string("/proc/self/task/") + e->d_name;
    Fil t{e->d_name, Lit(base + "/comm")};
    if (!t.nom.empty() && t.nom.back() == '\n') t.nom.pop_back();
    std::string st = Lit(base + "/status");
    size_t p = st.find("voluntary_ctxt_switches:");
    if (p != std::string::npos && (p == 0 || st[p - 1] == '\n')) t.reveils = std::atoll(st.c_str() + p + 24);
    t.ns = std::atoll(Lit(base + "/schedstat").c_str());
    f.push_back(t);
  }
  closedir(d);
  return f;
}

// Wake-ups a second and CPU in percent of a core of each thread over s seconds.
void Mesure(const char *quoi, int s) {
  std::vector<Fil> a = Fils();
  Pendant(s * 1000);
  std::vector<Fil> b = Fils();
  std::printf("%s, over %d s:\n", quoi, s);
  for (const Fil &y : b)
    for (const Fil &x : a)
      if (x.tid == y.tid)
        std::printf("  %-16s %8.1f wake-ups/s %8.3f %% CPU\n", y.nom.c_str(),
                    static_cast<double>(y.reveils - x.reveils) / s,
                    100.0 * static_cast<double>(y.ns - x.ns) / 1e9 / s);
}

}  // namespace

void JoueurApplicationCree();  // tests/e2e/joueur.cpp

int main(int argc, char **argv) {
  qAddPreRoutine(JoueurApplicationCree);
  int s = argc > 1 ? std::atoi(argv[1]) : 10;
  std::atomic<bool> fin{false};
  std::thread vide([&fin] {
    pthread_setname_np(pthread_self(), "empty-16ms");
    while (!fin.load()) poll(nullptr, 0, 16);
  });
  std::string racine = DossierTemporaire();
  std::filesystem::create_directories(racine + "/jeu");
  PrepareDossiers(racine, racine + "/config");
  EcritFichierNiveaux("VEZODAZO.DEC", {"1234567X.X.X.X.X6..\n...................\n.....555555555.....\n"});
  SprDonneesInit();

  // The start: what PowInit keeps the window thread, and how long the pad
  // thread takes to have SDL up, over 10 starts.
  {
    int un = 1;
    QCoreApplication app(un, argv);
    for (int i = 0; i < 10; i++) {
      auto t0 = std::chrono::steady_clock::now();
      PowInit();
      auto t1 = std::chrono::steady_clock::now();
      while (!Pow_Pret()) Pendant(1);
      auto t2 = std::chrono::steady_clock::now();
      PowTermine();
      std::printf("start %d: PowInit on the window thread %.3f ms; SDL up on the pad thread after %.1f ms\n",
                  i, std::chrono::duration<double, std::milli>(t1 - t0).count(),
                  std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
  }

  Joue([&] {
    AttendQue([] { return Pow_Pret() && DialogueOuvert().rfind("About", 0) == 0; }, 60000);
    FermeDialogue();
    AttendQue([] { return SprMotSeg.phase == PHASE_EN_PAUSE; }, 60000);
    Pendant(1000);
    Mesure("no pad, the serve's pause", s);
    ManetteVirtuelle m;
    ManettesMappage();
    m.Branche("Tuilerondo Test Pad");
    AttendQue([] { return Pow_NbManettes() == 1; }, 60000);
    m.Croix(SDL_HAT_RIGHT);
    m.Croix(SDL_HAT_CENTERED);
    Pendant(200);
    Mesure("one pad, in play (the served ball left alone)", s < 3 ? s : 3);
    m.Croix(SDL_HAT_LEFT);
    Mesure("one pad, left held (its repeat) in play or in the serve's pause", s);
    m.Croix(SDL_HAT_CENTERED);
    Mesure("one pad, nothing held", s);
    m.Debranche();
    AttendQue([] { return Pow_NbManettes() == 0; }, 60000);
    Pendant(1500);
    Mesure("the pad unplugged again", s);
  });
  fin = true;
  vide.join();
  return 0;
}
