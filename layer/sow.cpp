// Sound effects through SDL2's audio: one output stream for the life of the
// program, opened on the desktop's sound server, and a small mixer of our
// own in its callback.
//
// Three parties share this module's state:
//  - the game (any thread, the engine task above all) only sets one bit of
//    the request word per sound, and writes the wake-up descriptor when that
//    word goes from "asleep and empty" to set: one atomic operation and at
//    most one non-blocking write;
//  - SDL's audio thread calls Melange every 512 frames: it takes the request
//    word, starts a voice per sound asked for, sums the voices in 32 bits
//    under a soft limiter and clamps;
//  - the sound thread of our own sleeps on the wake-up descriptor, with no
//    timer, and does everything that talks to the server: connecting,
//    pausing the stream after half a second of silence (it holds SDL's
//    device lock, so SDL's thread sleeps too), resuming it, and closing it
//    when the server goes away.
//
// Every SDL call that may wait on the server runs on the sound thread, and
// the program's end never waits on that thread while it is in one: the
// thread and SDL's use only storage that lives until the process ends (the
// samples are in a static pool, the state in plain atomics), so a thread
// left in a hung server's call harms nothing as the program ends.
#include "layer/sow.h"

#include <SDL.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "layer/gowvar.h"
#include "layer/prive/sow.h"
#include "layer/prive/wowargs.h"

namespace {

enum { NB_SONS = 32 };                    // one bit of the request word per sound
const int NB_VOIX = 8;                    // sounds that play at once; the oldest gives way
const int TRAME = 512;                    // frames per callback: about 23 ms at 22050 Hz
const int POOL = 1 << 17;                 // room for every sound's samples
const int REPOS_PAR_S = 2;                // the stream is paused after 1/2 s of silence
const int64_t REESSAI_NS = 2000000000;    // between two tries to reach the server
const float GENOU = 0.5f;                 // the limiter bends the sum above this
const uint64_t DORT = uint64_t{1} << 32;  // request word: nothing awake takes it
const uint64_t BITS = DORT - 1;           // request word: the sounds asked for

// The request word: the sounds asked for, and DORT while the callback does
// not run (stream paused or not open), so that a request must wake the
// sound thread.
std::atomic<uint64_t> demandes{0};
std::atomic<bool> muet{false};      // turned off (key M, --mute, SOUND=0)
std::atomic<bool> fin{false};       // SowTermine asked the sound thread to end
std::atomic<bool> vivant{false};    // the sound thread runs
std::atomic<bool> dans_sdl{false};  // the sound thread is in a call that may wait on the server
std::atomic<bool> repos{false};     // Melange: half a second of silence, pause the stream
std::atomic<bool> perdu{false};     // Melange: SDL's device stopped (server gone)
int reveil = -1;                    // the eventfd the sound thread sleeps on
bool choix = true;                  // the player's choice, as stored (window thread)
bool garde = false;                 // SOUND was stored, or M pressed: write it at the end

// The samples of every sound, loaded once by SowInit, never freed.
int16_t pool[POOL];
struct Son {
  const int16_t *d;
  int32_t n;  // 0: no such sound
};
Son sons[NB_SONS];
int frequence = 0;  // every sound's rate, the stream's rate

// The voices: only Melange touches them, and the sound thread while it
// holds SDL's device lock.
struct Voix {
  int32_t son;  // -1 when free
  int32_t pos;
};
Voix voix[NB_VOIX];
int64_t silence = 0;  // frames mixed since the last voice ended
SDL_AudioDeviceID sortie = 0;

void Reveille() {
  if (reveil < 0) return;
  uint64_t un = 1;
  ssize_t r = write(reveil, &un, sizeof un);  // never blocks: the counter only adds
  (void)r;
}

int64_t Maintenant() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

// The stored choice, SOUND: 1 on, 0 off, on when absent or unreadable;
// kept under the game's application name, beside its values. Written back
// only when it was stored or the player pressed M, so a player who never
// touches the sound finds the settings file as it was. Kept to these two
// calls so that they can join the other settings' single read and write.
bool ChoixLu() {
  const std::string appli = GowVarAppli();
  if (appli.empty()) return true;  // nothing read yet: no file to follow
  char texte[8];
  garde = GowVarLit(appli.c_str(), "SOUND", "1", texte, sizeof texte) == 0;
  return std::strcmp(texte, "0") != 0;
}

// The choice joins every later write of the settings, in the same single
// replacement of the file as the game's values; nothing when it is not kept.
void ChoixNote(bool son) { GowVar_AjouteAuLot("SOUND", garde ? (son ? "1" : "0") : nullptr); }

// ---------------------------------------------------------------- loading

uint32_t Mot(const QByteArray &f, qsizetype i, int n) {
  uint32_t v = 0;
  for (int k = n - 1; k >= 0; k--) v = v << 8 | static_cast<uint8_t>(f[i + k]);
  return v;
}

// The samples of a WAV file as tools/fait_sons.py writes them (PCM, 16
// bits, mono) into the pool from *libre; false for anything else.
bool LitWav(const QByteArray &f, Son &s, int &taux, int &libre) {
  if (f.size() < 12 || !f.startsWith("RIFF") || f.mid(8, 4) != "WAVE") return false;
  bool fmt = false;
  for (qsizetype i = 12; i + 8 <= f.size();) {
    QByteArray id = f.mid(i, 4);
    qsizetype n = Mot(f, i + 4, 4);
    if (n > f.size() - i - 8) return false;  // a chunk past the end
    if (id == "fmt " && n >= 16) {
      if (Mot(f, i + 8, 2) != 1 || Mot(f, i + 10, 2) != 1 || Mot(f, i + 22, 2) != 16) return false;
      taux = static_cast<int>(Mot(f, i + 12, 4));
      fmt = taux >= 8000 && taux <= 192000;
    } else if (id == "data") {
      qsizetype m = n / 2;
      if (!fmt || m == 0 || m > POOL - libre) return false;  // no format, empty or too long
      s.d = pool + libre;
      s.n = static_cast<int32_t>(m);
      std::memcpy(pool + libre, f.constData() + i + 8, static_cast<size_t>(m) * 2);
      libre += static_cast<int>(m);
      return true;
    }
    i += 8 + n + (n & 1);
  }
  return false;
}

// Every embedded sound into the pool; false (and nothing loaded) when one is
// unreadable or their rates differ.
bool Charge() {
  int libre = 0;
  for (int n = 0; n < NB_SONS; n++) {
    QFile f(QStringLiteral(":/sounds/%1.wav").arg(n));
    sons[n] = {nullptr, 0};
    if (!f.exists()) continue;
    int taux = 0;
    if (!f.open(QIODevice::ReadOnly) || !LitWav(f.readAll(), sons[n], taux, libre) ||
        (frequence && taux != frequence)) {
      for (Son &s : sons) s = {nullptr, 0};
      return false;
    }
    frequence = taux;
  }
  return frequence != 0;
}

// ---------------------------------------------------------------- mixing

// Starts sound n: its own voice again when it still plays (as arcade
// machines do), else a free voice, else the one that has played longest.
void Demarre(int n) {
  int v = -1, plus_vieille = 0;
  for (int i = 0; i < NB_VOIX; i++) {
    if (voix[i].son == n) {
      v = i;
      break;
    }
    if (v < 0 && voix[i].son < 0) v = i;
    if (voix[i].pos > voix[plus_vieille].pos) plus_vieille = i;
  }
  if (v < 0) v = plus_vieille;
  voix[v] = {n, 0};
}

// The soft limiter: the sum passes unchanged up to GENOU and bends smoothly
// towards full scale above it, so overlapping sounds never clip.
int16_t Limite(int32_t somme) {
  float x = static_cast<float>(somme) / 32768.0f;
  float a = std::fabs(x);
  if (a > GENOU) {
    a = GENOU + (1.0f - GENOU) * std::tanh((a - GENOU) / (1.0f - GENOU));
    x = x < 0 ? -a : a;
  }
  long v = std::lround(x * 32767.0f);
  return static_cast<int16_t>(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
}

// SDL's audio callback, on SDL's audio thread: takes the requests, mixes the
// voices into the buffer, and tells the sound thread when the stream has
// been silent long enough to pause, or when SDL has lost the device.
void Melange(void *, Uint8 *flux, int octets) {
  int16_t *sortie16 = reinterpret_cast<int16_t *>(flux);
  const int trames = octets / 2;
  uint64_t mot = demandes.fetch_and(DORT, std::memory_order_acquire);
  bool coupe = muet.load(std::memory_order_relaxed);
  for (int n = 0; n < NB_SONS; n++)
    if (!coupe && (mot >> n & 1) && sons[n].n) Demarre(n);

  int actives = 0;
  for (Voix &v : voix)
    if (coupe) v.son = -1;
    else if (v.son >= 0) actives++;
  for (int i = 0; i < trames; i++) {
    int32_t somme = 0;
    if (actives)
      for (Voix &v : voix) {
        if (v.son < 0) continue;
        somme += sons[v.son].d[v.pos];
        if (++v.pos >= sons[v.son].n) v.son = -1;
      }
    sortie16[i] = Limite(somme);
  }

  bool joue = false;
  for (const Voix &v : voix) joue |= v.son >= 0;
  silence = joue ? 0 : silence + trames;
  bool eveille = !(mot & DORT);
  if (eveille && silence >= frequence / REPOS_PAR_S && !repos.load(std::memory_order_relaxed)) {
    uint64_t vide = 0;  // no request waiting: from now on a request wakes the sound thread
    if (demandes.compare_exchange_strong(vide, DORT)) {
      repos = true;
      Reveille();
    }
  }
  if (!perdu.load(std::memory_order_relaxed) && SDL_GetAudioDeviceStatus(sortie) == SDL_AUDIO_STOPPED) {
    perdu = true;
    Reveille();
  }
}

// ---------------------------------------------------------------- the server

// Once per failure or return: one line of ours on standard error.
void Dit(const char *quoi) { std::fprintf(stderr, "tuilerondo: %s\n", quoi); }

// Marks the sound thread as in a call that may wait on the server; false
// when the program's end has begun, and then nothing must be called.
bool EntreSdl() {
  dans_sdl.store(true);
  if (!fin.load()) return true;
  dans_sdl.store(false);
  return false;
}
void SortSdl() { dans_sdl.store(false); }

// The names and role the desktop's mixer shows, and the driver: the sound
// server's protocol, which PulseAudio and PipeWire both serve (never a raw
// device: with no server the game is silent, as it says).
void Indices() {
  SDL_SetHint(SDL_HINT_APP_NAME, "Tuilerondo");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Tuilerondo");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Tuilerondo");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, "game");
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "pulseaudio");  // the environment's choice wins
}

// Connects and opens the one stream, started, with the requests waiting in
// the word for its first callback. False when the server is absent or
// refuses; may wait on a hung server, so only the sound thread calls it.
bool Ouvre() {
  if (!EntreSdl()) return false;
  bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (ok) {
    SDL_AudioSpec voulu = {}, obtenu = {};
    voulu.freq = frequence;
    voulu.format = AUDIO_S16SYS;
    voulu.channels = 1;
    voulu.samples = TRAME;
    voulu.callback = Melange;
    for (Voix &v : voix) v = {-1, 0};
    silence = 0;
    repos = false;
    perdu = false;
    sortie = SDL_OpenAudioDevice(nullptr, 0, &voulu, &obtenu, 0);
    ok = sortie != 0;
    if (ok) {
      demandes.fetch_and(BITS);  // awake: the callback takes what is asked
      SDL_PauseAudioDevice(sortie, 0);
    } else {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }
  SortSdl();
  return ok;
}

// After SDL lost the device: closes it and lets go of the server.
void Ferme(bool verrouille) {
  if (!EntreSdl()) return;
  if (verrouille) SDL_UnlockAudioDevice(sortie);
  SDL_CloseAudioDevice(sortie);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  sortie = 0;
  SortSdl();
}

// Waits on the wake-up descriptor, for ever or until the time given.
void Dort(int64_t jusqua) {
  int ms = -1;
  if (jusqua) {
    int64_t reste = jusqua - Maintenant();
    ms = reste <= 0 ? 0 : static_cast<int>(reste / 1000000) + 1;
  }
  pollfd p = {reveil, POLLIN, 0};
  if (poll(&p, 1, ms) > 0) {
    uint64_t n;
    ssize_t r = read(reveil, &n, sizeof n);
    (void)r;
  }
}

// The sound thread, until SowTermine: opens the stream when the sound is on
// (at once, then at a request at most every two seconds while the server is
// away), pauses it after silence, resumes it at the next request, and closes
// it when the server goes away.
void Fil() {
  pthread_setname_np(pthread_self(), "son");  // named in ps and /proc
  if (EntreSdl()) {  // SDL's set-up may wait on a hung D-Bus: the end does not wait for it
    Sow_PrepareSdl();
    SortSdl();
  }
  bool ouvert = sortie != 0, verrou = false, deja_dit = false, absent = false;
  int64_t prochain = 0;  // no try before this time
  for (;;) {
    while (!fin.load()) {
      if (!ouvert) {
        if (muet.load()) {  // no connection while off; SowMuet(0) wakes us
          demandes.store(DORT);
          Dort(0);
          continue;
        }
        int64_t t = Maintenant();
        if (t < prochain) {
          // Too soon: requests gather without waking us until the next try,
          // which is made only if some came.
          demandes.fetch_and(BITS);
          Dort(prochain);
          if (fin.load()) break;
          if (!(demandes.load() & BITS) && Maintenant() >= prochain) {
            demandes.store(DORT);
            Dort(0);
          }
          continue;
        }
        demandes.fetch_and(BITS);  // requests during the try wake nobody
        ouvert = Ouvre();
        if (ouvert && absent) Dit("the sound is back");
        if (!ouvert && !deja_dit)
          Dit("no sound output (is a sound server running?); the game plays without sound");
        deja_dit |= !ouvert;
        absent = !ouvert;
        if (ouvert) deja_dit = false;
        prochain = Maintenant() + REESSAI_NS;
        if (!ouvert) demandes.store(DORT);
        continue;
      }
      Dort(0);
      if (fin.load()) break;
      if (perdu.load()) {
        Ferme(verrou);
        verrou = ouvert = false;
        absent = deja_dit = true;
        Dit("the sound server went away; the game plays without sound until it is back");
        prochain = Maintenant() + REESSAI_NS;
        demandes.store(DORT);
        continue;
      }
      if (!verrou && repos.load()) {  // silence: SDL's thread waits on the lock
        SDL_LockAudioDevice(sortie);
        verrou = true;
        repos = false;
      }
      bool actif = false;
      if (verrou)
        for (const Voix &v : voix) actif |= v.son >= 0;
      if (verrou && ((demandes.load() & BITS) || actif)) {
        demandes.fetch_and(BITS);
        SDL_UnlockAudioDevice(sortie);
        verrou = false;
      }
    }
    // The end: a paused stream is let go so SDL's thread is not left on a
    // lock nobody holds; the stream itself closes with the process.
    if (verrou) SDL_UnlockAudioDevice(sortie);
    verrou = false;
    if (ouvert) demandes.fetch_and(BITS);  // the callback runs and takes what comes
    vivant.store(false);
    if (fin.load() || vivant.exchange(true)) return;  // a new SowInit came in time: go on
  }
}

std::thread *fil = nullptr;  // the sound thread's handle, while SowTermine may join it

}  // namespace

void Sow_PrepareSdl() {
  static std::once_flag une_fois;
  std::call_once(une_fois, [] {
    SDL_Init(0);
    Indices();
  });
}

void SowInit() {
  choix = ChoixLu();
  ChoixNote(choix);
  SowMuet(!choix || Wow_Args.muet);
  if (reveil < 0) {
    reveil = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    // The icon and role the desktop's mixer shows beside the name; the sound
    // server's library reads them from the environment.
    setenv("PULSE_PROP_application.icon_name", "tuilerondo", 0);
    setenv("PULSE_PROP_media.role", "game", 0);  // SDL 2.26 gives PulseAudio no role of its own
    if (reveil < 0 || !Charge()) {
      Dit("the sounds could not be loaded; the game plays without sound");
      if (reveil >= 0) close(reveil);
      reveil = -1;
      return;
    }
  }
  fin.store(false);
  if (vivant.exchange(true)) return Reveille();  // the thread left in a call still runs: it goes on
  if (sortie == 0) demandes.fetch_or(DORT);
  fil = new std::thread(Fil);
}

void SowJoue(int32_t numero) {
  if (numero < 0 || numero >= NB_SONS || muet.load(std::memory_order_relaxed)) return;
  if (demandes.fetch_or(uint64_t{1} << numero, std::memory_order_release) == DORT) Reveille();
}

void SowMuet(int32_t m) {
  bool etait = muet.exchange(m != 0);
  if (m) demandes.fetch_and(DORT);
  if (etait && !m) Reveille();  // back on: the sound thread may connect now
}

int32_t SowEstMuet() { return muet.load(std::memory_order_relaxed) ? 1 : 0; }

// Ends the sound thread, without waiting on it when it is in a call that
// may wait on the server: it then ends with the program.
void SowTermine() {
  fin.store(true);
  Reveille();
  if (!fil) return;                    // only one left in a call since runs: it ends when the call returns
  if (dans_sdl.load()) fil->detach();  // it sees fin when that call returns, and ends
  else fil->join();
  delete fil;
  fil = nullptr;
}

int32_t SowBascule(HFEN hfen) {
  choix = muet.load();  // on when it was off, and the other way round
  garde = true;
  ChoixNote(choix);
  GowVar_EcritLeLot();  // stored at once, so a run that ends without its exit keeps it
  SowMuet(!choix);
  return 0;
}

uint32_t Sow_DemandesLues() { return static_cast<uint32_t>(demandes.fetch_and(DORT) & BITS); }
