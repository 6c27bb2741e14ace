// One SDL2 output stream of the game's kind (22050 Hz, mono, 16 bits) in a
// given state, for bench/flux_son.sh to read what it costs the sound
// server: "none" opens no stream, "held" opens one and holds its callback
// on the device lock (what the game does in silence), "playing" lets it
// play silence. Prints "ready" once in that state, then waits.
//   build/bench/flux_son none|held|playing FRAMES SECONDS
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void Silence(void *, Uint8 *flux, int octets) { std::memset(flux, 0, static_cast<size_t>(octets)); }

}  // namespace

int main(int argc, char **argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: flux_son none|held|playing FRAMES SECONDS\n");
    return 2;
  }
  const char *etat = argv[1];
  const int trames = std::atoi(argv[2]);
  const int secondes = std::atoi(argv[3]);
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "pulseaudio");
  if (SDL_Init(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "flux_son: %s\n", SDL_GetError());
    return 1;
  }
  if (std::strcmp(etat, "none") != 0) {
    SDL_AudioSpec voulu{}, obtenu{};
    voulu.freq = 22050;
    voulu.format = AUDIO_S16SYS;
    voulu.channels = 1;
    voulu.samples = static_cast<Uint16>(trames);
    voulu.callback = Silence;
    SDL_AudioDeviceID d = SDL_OpenAudioDevice(nullptr, 0, &voulu, &obtenu, 0);
    if (d == 0) {
      std::fprintf(stderr, "flux_son: %s\n", SDL_GetError());
      return 1;
    }
    SDL_PauseAudioDevice(d, 0);
    if (std::strcmp(etat, "held") == 0) {
      SDL_Delay(300);  // a few callbacks first, as after a sound
      SDL_LockAudioDevice(d);
    }
  }
  std::printf("ready\n");
  std::fflush(stdout);
  SDL_Delay(static_cast<Uint32>(secondes) * 1000);
  return 0;
}
