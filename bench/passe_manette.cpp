// What one pass of SDL's game controllers costs with one virtual pad open,
// the pass the pad thread makes at each read by the clock: warm, in a loop,
// and cold, after a 16 ms sleep before each pass (the caches and the page
// tables then hold other work). CPU time of this thread only.
//   build/bench/passe_manette
#include <poll.h>
#include <time.h>

#include <SDL.h>

#include <cstdio>

namespace {

double Cpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void Passe() {
  SDL_Event e;
  SDL_PumpEvents();
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {}
}

}  // namespace

int main() {
  if (SDL_Init(SDL_INIT_GAMECONTROLLER) != 0) {
    std::fprintf(stderr, "passe_manette: %s\n", SDL_GetError());
    return 1;
  }
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 1);
  SDL_GameController *pad = index < 0 ? nullptr : SDL_GameControllerOpen(index);
  if (!pad) {
    std::fprintf(stderr, "passe_manette: %s\n", SDL_GetError());
    return 1;
  }
  const int chaud = 20000, froid = 300;
  double t = Cpu();
  for (int i = 0; i < chaud; i++) Passe();
  std::printf("warm pass: %.2f us\n", (Cpu() - t) / chaud * 1e6);
  double passes = 0, tout = Cpu();
  for (int i = 0; i < froid; i++) {
    poll(nullptr, 0, 16);
    t = Cpu();
    Passe();
    passes += Cpu() - t;
  }
  const double pas = (Cpu() - tout) / froid;
  std::printf("pass after a 16 ms sleep: %.2f us (with the wake-up: %.2f us)\n", passes / froid * 1e6,
              pas * 1e6);
  SDL_GameControllerClose(pad);
  SDL_Quit();
  return 0;
}
