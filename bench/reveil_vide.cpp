// What this machine charges a thread for waking up, whatever the thread
// then does: a thread that only sleeps in poll() for a period and wakes,
// for three seconds at each period, and its CPU time from the scheduler.
// The engine wakes every 10 ms by the game's rules (8 ms at Turbo) and a
// pad read by the clock every 16 ms; what a figure of theirs costs above
// this line is their own work.
//   build/bench/reveil_vide
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <fstream>

namespace {

long long CpuNs() {
  std::ifstream in("/proc/thread-self/schedstat");
  long long ns = 0;
  in >> ns;
  return ns;
}

}  // namespace

int main() {
  for (int ms : {8, 10, 16, 25}) {
    const int fois = 3000 / ms;
    const auto debut = std::chrono::steady_clock::now();
    const long long avant = CpuNs();
    for (int i = 0; i < fois; i++) poll(nullptr, 0, ms);
    const double ns = static_cast<double>(CpuNs() - avant);
    const double duree =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - debut).count();
    std::printf("every %2d ms: %5.1f us of CPU per wake-up, %.3f %% of a core\n", ms, ns / 1e3 / fois,
                100.0 * ns / duree);
  }
  return 0;
}
