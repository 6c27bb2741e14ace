// Gamepads through SDL2's game controller API, which names the buttons of
// most pads alike and sees pads come and go.
//
// Everything SDL is done on a thread of this module's own: bringing the
// library up (never on the window thread, so the start is not delayed),
// opening and closing pads, reading them, the rumble. That thread turns
// what the pads do into presses and releases of a few buttons, merged over
// every pad, and hands them to the window thread through a ring of fixed
// size and an eventfd that a socket notifier watches: no allocation, no
// lock, and nothing posted through Qt's queue from another thread. The
// window thread delivers each one where a key would go: to the main
// window's table as the arrows, P and M, or to the modal dialog in front.
//
// Waits: SDL's own wait polls every millisecond here (no video subsystem),
// so the thread never uses it. It sleeps in poll(): on the input devices'
// folder, so a pad plugged in wakes it, with a check once a second; and on
// a reader of its own of each pad's input device, so a pad wakes it only
// when it sends something (then it reads every 10 ms until the pad is
// quiet again). A pad with no such device (SDL's own HID drivers, a
// virtual pad) is read every 16 ms. A held direction's repeat and the end
// of a rumble wake it when they are due.
#include "layer/pow.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMainWindow>
#include <QSocketNotifier>

#include "layer/prive/pow.h"
#include "layer/prive/sow.h"
#include "layer/prive/wowslots.h"
#include "layer/sow.h"

namespace {

enum { NB_MANETTES = 8 };   // pads open at once; more are not read
enum { NB_ACTIONS = 256 };  // the ring to the window thread
enum { TAILLE_NOM = 64 };   // a pad's name as printed, its end included
enum {
  RELEVE_MS = 10,          // a pad sending: how often it is read
  HORLOGE_MS = 16,         // a pad with no device to wake on: how often it is read
  VEILLE_MS = 1000,        // none open: the slow check for a new one
  ARRIVEE_MS = 20,         // something appeared under /dev/input: looked at
  ARRIVEE_DUREE_MS = 500,  //   this often for this long, while udev sets it up
  REPETE_DELAI_MS = 500,   // a held direction repeats after this, as a key does
  REPETE_MS = 33,          //   and then this often
  VIBRE_MS = 200,          // the rumble of a lost life
};
enum : uint16_t { VIBRE_GRAVE = 0x6000, VIBRE_AIGU = 0x9000 };  // its two motors' strengths

// The buttons the game knows, merged over every pad.
enum Bouton : uint8_t { B_GAUCHE, B_DROITE, B_START, B_BACK, B_A, B_B, NB_BOUTONS };

// clang-format off
// The pad's buttons that are read, and what each is.
struct SBOUTONSDL {
  SDL_GameControllerButton sdl;
  Bouton bouton;
};
const SBOUTONSDL BoutonsSdl[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT,  B_GAUCHE},  // D-pad left
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, B_DROITE},  // D-pad right
    {SDL_CONTROLLER_BUTTON_START,      B_START},   // Start
    {SDL_CONTROLLER_BUTTON_BACK,       B_BACK},    // Back, or Select
    {SDL_CONTROLLER_BUTTON_A,          B_A},       // A (the bottom face button)
    {SDL_CONTROLLER_BUTTON_B,          B_B},       // B (the right face button)
};
static_assert(sizeof BoutonsSdl / sizeof BoutonsSdl[0] == 6);

// What a button does: in the main window, the key code its table gets (0:
// none); in a dialog, the key it gets (0: none) or its close request.
struct SBOUTONFEN {
  int32_t code;
  int qt;
  bool ferme;
};
const SBOUTONFEN BoutonsFen[] = {
    // code                qt              ferme
    {WOW_FLECHE_GAUCHE,    Qt::Key_Left,   false},  // B_GAUCHE: the left arrow
    {WOW_FLECHE_DROITE,    Qt::Key_Right,  false},  // B_DROITE: the right arrow
    {WOW_MANETTE_START,    0,              false},  // B_START: P, or a new game
    {'M',                  0,              false},  // B_BACK: M
    {0,                    Qt::Key_Return, false},  // B_A: the dialog's button
    {0,                    0,              true},   // B_B: the dialog's close box
};
static_assert(sizeof BoutonsFen / sizeof BoutonsFen[0] == NB_BOUTONS);
// clang-format on

// ---------------------------------------------------------------------------
// From the pad thread to the window thread.

enum Genre : uint8_t { PRESSE, REPETE, RELACHE, PERDUE };
struct SACTION {
  Genre genre;
  Bouton bouton;  // unused for PERDUE
};

// One writer (the pad thread), one reader (the window thread).
SACTION anneau[NB_ACTIONS];
std::atomic<uint32_t> ecrites{0}, lues{0};
int fd_fenetre = -1;  // eventfd: the ring has something
int fd_arret = -1;    // eventfd: the pad thread is asked to end
int fd_reveil = -1;   // eventfd: a rumble is asked for

// Pad thread: queues one action; false when the ring is full (the window
// thread has stalled), and the caller tries again at its next pass.
bool Pousse(Genre g, Bouton b) {
  uint32_t e = ecrites.load(std::memory_order_relaxed);
  if (e - lues.load(std::memory_order_acquire) >= NB_ACTIONS) return false;  // full
  anneau[e % NB_ACTIONS] = {g, b};
  ecrites.store(e + 1, std::memory_order_release);
  return true;
}

// Pad thread: wakes the window thread once for what this pass queued.
void Signale() {
  uint64_t un = 1;
  ssize_t n = write(fd_fenetre, &un, sizeof un);
  (void)n;  // a full counter still wakes the reader
}

// ---------------------------------------------------------------------------
// The pad thread's own state.

struct SMANETTE {
  SDL_GameController *c;  // null: a free row
  SDL_JoystickID id;
  bool tenu[NB_BOUTONS];  // its buttons held (the D-pad's two among them)
  int zone;               // its left stick: -1 left, 0 at rest, 1 right
  int fd;                 // our own reader of its input device, or -1
  char nom[TAILLE_NOM];
};
SMANETTE manettes[NB_MANETTES];
bool dits[NB_BOUTONS];  // what the window thread was told is held
int repete = -1;        // the direction that repeats, as the last key pressed does
Uint64 prochaine = 0;   // when it repeats next
bool une_vue = false;   // the first pad was announced
Uint64 vibre_fin = 0;   // when the last rumble asked for ends
bool a_signaler = false;

std::atomic<bool> pret{false};    // SDL is up on the pad thread
std::atomic<bool> fini{false};    // the pad thread has ended
std::atomic<int> ouvertes{0};     // pads open
std::atomic<bool> vibre{false};   // a rumble asked for
std::atomic<unsigned> passes{0};  // passes made, for tests
std::mutex fin_verrou;            // with fin_change: PowTermine waits for the end
std::condition_variable fin_change;
std::thread fil;
QSocketNotifier *notificateur = nullptr;

// A device's name as printed: no control characters, cut to the room.
void NomCopie(char *nom, const char *source) {
  if (!source) source = "unnamed pad";
  size_t i = 0;
  for (; source[i] && i + 1 < TAILLE_NOM; i++) {
    unsigned char c = static_cast<unsigned char>(source[i]);
    nom[i] = c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c);
  }
  nom[i] = 0;
}

SMANETTE *ManetteDe(SDL_JoystickID id) {
  for (SMANETTE &m : manettes)
    if (m.c && m.id == id) return &m;
  return nullptr;
}

// Whether any open pad holds button b (the stick counts as the D-pad).
bool Tenu(int b) {
  for (const SMANETTE &m : manettes) {
    if (!m.c) continue;
    if (m.tenu[b] || (b == B_GAUCHE && m.zone < 0) || (b == B_DROITE && m.zone > 0)) return true;
  }
  return false;
}

// After every change: tells the window thread what is now held or let go,
// releases first, so a stick swung across ends on its new side. A change
// the ring had no room for stays to tell at the next pass.
void Compare() {
  for (int b = 0; b < NB_BOUTONS; b++) {
    if (!dits[b] || Tenu(b) || !Pousse(RELACHE, static_cast<Bouton>(b))) continue;
    dits[b] = false;
    if (repete == b) repete = -1;
    a_signaler = true;
  }
  for (int b = 0; b < NB_BOUTONS; b++) {
    if (dits[b] || !Tenu(b) || !Pousse(PRESSE, static_cast<Bouton>(b))) continue;
    dits[b] = true;
    // As with keys, the button pressed last repeats, and only an arrow's
    // repeat does anything.
    repete = b == B_GAUCHE || b == B_DROITE ? b : -1;
    prochaine = SDL_GetTicks64() + REPETE_DELAI_MS;
    a_signaler = true;
  }
}

// The left stick's new side, with the dead zone's hysteresis: a stick
// resting near the edge of the zone does not flicker.
int Zone(int avant, int valeur) {
  if (valeur <= -POW_ZONE_ENTREE) return -1;
  if (valeur >= POW_ZONE_ENTREE) return 1;
  if (avant < 0 && valeur > -POW_ZONE_SORTIE) return 0;
  if (avant > 0 && valeur < POW_ZONE_SORTIE) return 0;
  return avant;
}

void Ouvre(int index) {
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
  if (id < 0 || ManetteDe(id)) return;  // gone already, or open
  SMANETTE *libre = nullptr;
  for (SMANETTE &m : manettes)
    if (!m.c) {
      libre = &m;
      break;
    }
  if (!libre) return;  // too many pads: this one is not read
  SDL_GameController *c = SDL_GameControllerOpen(index);
  if (!c) return;
  *libre = {};
  libre->c = c;
  libre->id = id;
  // The device's own name, which tells two pads of one kind apart (the
  // mapping's is the kind's).
  const char *nom = SDL_JoystickName(SDL_GameControllerGetJoystick(c));
  NomCopie(libre->nom, nom ? nom : SDL_GameControllerName(c));
  // A reader of its own of the same input device, to sleep until it sends.
  libre->fd = -1;
  const char *chemin = SDL_GameControllerPath(c);
  if (chemin && std::strncmp(chemin, "/dev/input/event", 16) == 0)
    libre->fd = open(chemin, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ouvertes.fetch_add(1);
  if (!une_vue) std::fprintf(stderr, "tuilerondo: gamepad connected: %s\n", libre->nom);
  une_vue = true;
}

// A pad gone: what it held is let go, and the window is told it lost one.
void Ferme(SMANETTE *m) {
  std::fprintf(stderr, "tuilerondo: gamepad disconnected: %s\n", m->nom);
  SDL_GameControllerClose(m->c);
  m->c = nullptr;
  if (m->fd >= 0) close(m->fd);
  m->fd = -1;
  ouvertes.fetch_sub(1);
  Compare();
  if (Pousse(PERDUE, B_GAUCHE)) a_signaler = true;
}

void Bouge(const SDL_Event &e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: Ouvre(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (SMANETTE *m = ManetteDe(e.cdevice.which)) Ferme(m);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (SMANETTE *m = ManetteDe(e.cbutton.which))
        for (const SBOUTONSDL &b : BoutonsSdl)
          if (b.sdl == e.cbutton.button) m->tenu[b.bouton] = e.cbutton.state == SDL_PRESSED;
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX) break;
      if (SMANETTE *m = ManetteDe(e.caxis.which)) m->zone = Zone(m->zone, e.caxis.value);
      break;
    default: return;
  }
  Compare();
}

// One pass of the pad thread: every pad read once, their events taken in
// order, the held direction's repeat, a rumble asked for.
void Passe() {
  SDL_PumpEvents();
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERDEVICEREMAPPED) == 1)
    Bouge(e);
  SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_JOYBATTERYUPDATED);  // the same, as joystick events
  Compare();                                                  // what the ring had no room for last time
  Uint64 t = SDL_GetTicks64();
  if (repete >= 0 && t >= prochaine && Pousse(REPETE, static_cast<Bouton>(repete))) {
    // Kept to its own schedule, so that a repeat served late by a pass of
    // the clock still comes REPETE_MS apart on average.
    prochaine = prochaine + REPETE_MS > t ? prochaine + REPETE_MS : t + REPETE_MS;
    a_signaler = true;
  }
  if (vibre.exchange(false)) {
    for (SMANETTE &m : manettes)
      if (m.c) SDL_GameControllerRumble(m.c, VIBRE_GRAVE, VIBRE_AIGU, VIBRE_MS);  // not every pad can
    vibre_fin = t + VIBRE_MS;
  }
  if (a_signaler) Signale();
  a_signaler = false;
  passes.fetch_add(1, std::memory_order_release);
}

// Before a pass: empties our readers of the pads' devices (SDL reads its
// own); whether anything came. A reader that fails (its device gone) is
// closed, and its pad read by the clock until SDL sees it go.
bool Vide() {
  bool venu = false;
  char tampon[1024];
  for (SMANETTE &m : manettes) {
    if (!m.c || m.fd < 0) continue;
    ssize_t n;
    while ((n = read(m.fd, tampon, sizeof tampon)) > 0) venu = true;
    if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
      close(m.fd);
      m.fd = -1;
    }
  }
  return venu;
}

// How long the pad thread may sleep after a pass at time t: a second, less
// when a pad must be read by the clock, sends now (actif), repeats a
// direction, ends a rumble, or a device has just appeared. While the clock
// reads a pad, a repeat waits for its next pass (at most HORLOGE_MS late)
// instead of waking the thread once more between two.
int Attente(Uint64 t, bool actif, Uint64 arrivee) {
  Uint64 a = VEILLE_MS;
  for (const SMANETTE &m : manettes)
    if (m.c && m.fd < 0) a = HORLOGE_MS;
  const bool horloge = a == HORLOGE_MS;
  if (actif) a = std::min<Uint64>(a, RELEVE_MS);
  if (repete >= 0 && !horloge) a = std::min<Uint64>(a, prochaine > t ? prochaine - t : 0);
  if (vibre_fin > t) a = std::min<Uint64>(a, vibre_fin - t + 1);  // SDL stops the motors at a pass
  if (arrivee > t) a = std::min<Uint64>(a, ARRIVEE_MS);
  return static_cast<int>(a);
}

// The pad thread's last step: PowTermine may go on.
void Fini() {
  std::lock_guard<std::mutex> l(fin_verrou);
  fini = true;
  fin_change.notify_all();
}

// The pad thread: brings SDL's game controllers up, passes until asked to
// end, then lets every pad and the subsystem go (only that subsystem: the
// sound has SDL's audio on a thread of its own).
void Fil() {
  pthread_setname_np(pthread_self(), "tuilerondo-pad");  // for whoever looks at its costs
  Sow_PrepareSdl();
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {  // no pad library: the keys still play
    SDL_TLSCleanup();
    return Fini();
  }
  int fd_dev = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_dev >= 0 && inotify_add_watch(fd_dev, "/dev/input", IN_CREATE | IN_ATTRIB | IN_MOVED_TO) < 0) {
    close(fd_dev);  // no such folder here: the slow check alone
    fd_dev = -1;
  }
  pret = true;
  Uint64 arrivee = 0;  // until then a device that just appeared is looked for often
  for (;;) {
    bool actif = Vide();
    Passe();
    // The stop, the devices' folder, a rumble asked for, and, unless they
    // are read by the clock now, the pads' devices.
    pollfd p[3 + NB_MANETTES] = {{fd_arret, POLLIN, 0}, {fd_dev, POLLIN, 0}, {fd_reveil, POLLIN, 0}};
    nfds_t n = 3;
    for (const SMANETTE &m : manettes)
      if (m.c && m.fd >= 0 && !actif) p[n++] = {m.fd, POLLIN, 0};
    if (poll(p, n, Attente(SDL_GetTicks64(), actif, arrivee)) <= 0) continue;
    if (p[0].revents) break;
    if (p[1].revents) {  // poll() leaves a negative descriptor alone
      char tampon[4096];
      while (read(fd_dev, tampon, sizeof tampon) > 0) {}
      arrivee = SDL_GetTicks64() + ARRIVEE_DUREE_MS;
    }
    uint64_t compte;
    if (p[2].revents && read(fd_reveil, &compte, sizeof compte) < 0) {}  // the rumble starts at the next pass
  }
  for (SMANETTE &m : manettes)
    if (m.c) {
      SDL_GameControllerClose(m.c);
      m.c = nullptr;
      if (m.fd >= 0) close(m.fd);
      m.fd = -1;
    }
  ouvertes = 0;
  if (fd_dev >= 0) close(fd_dev);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  pret = false;
  SDL_TLSCleanup();  // what SDL kept for this thread (its error text), which it did not start
  Fini();
}

// ---------------------------------------------------------------------------
// The window thread's side.

// The window slot of the active window; while the application is active
// with no window of its own active (a dialog just closed and the window
// system gave the keyboard back to no one), the main window's; else -1.
int32_t SlotActif() {
  QWidget *w = QApplication::activeWindow();
  for (int s = 0; s < WOW_NBFENETRE; s++) {
    QWidget *f = WOWFENETREEVNT[s].hwnd;
    if (f && (f == w || (!w && f->isVisible() && qobject_cast<QMainWindow *>(f)))) return s;
  }
  return -1;
}

// A pad lost: every window hears it as when the player leaves for another
// application (in play, the game pauses).
void ManettePerdue() {
  for (int s = 0; s < WOW_NBFENETRE; s++) {
    QWidget *w = WOWFENETREEVNT[s].hwnd;
    if (qobject_cast<QMainWindow *>(w)) Wow_TableAppelle(s, WOW_APPLI_INACTIVE, 0, 0, nullptr);
  }
}

// Where a key would go: nowhere while another application or an open menu
// has the keyboard; to the modal dialog in front; else to the active
// window's table. An unanswered Start is P.
void Livre(const SACTION &a) {
  if (a.genre == PERDUE) return ManettePerdue();
  if (QGuiApplication::applicationState() != Qt::ApplicationActive) return;  // keys go elsewhere
  if (QApplication::activePopupWidget()) return;                             // a menu is open
  const SBOUTONFEN &b = BoutonsFen[a.bouton];
  if (QWidget *dialogue = QApplication::activeModalWidget()) {
    if (b.ferme) {
      if (a.genre == PRESSE) dialogue->close();
      return;
    }
    if (!b.qt) return;
    QKeyEvent e(a.genre == RELACHE ? QEvent::KeyRelease : QEvent::KeyPress, b.qt, Qt::NoModifier, QString(),
                a.genre == REPETE);
    // To the control that has the keyboard; unanswered, it goes up to the
    // dialog, which presses its default button.
    QApplication::sendEvent(dialogue->focusWidget() ? dialogue->focusWidget() : dialogue, &e);
    return;
  }
  int32_t s = SlotActif();
  if (s < 0 || !b.code) return;
  int32_t evnt = a.genre == RELACHE ? WOW_TOUCHE_RELACHEE : WOW_TOUCHE_PRESSEE;
  if (!Wow_TableAppelle(s, evnt, static_cast<uint32_t>(b.code), 1, nullptr) && a.bouton == B_START)
    Wow_TableAppelle(s, evnt, 'P', 1, nullptr);
}

// The socket notifier: every action queued since, in order. The index
// moves on before each delivery, so a dialog that a delivery runs (and
// the deliveries inside its loop) take the next ones.
void Recoit() {
  uint64_t n;
  ssize_t lu = read(fd_fenetre, &n, sizeof n);
  (void)lu;
  for (;;) {
    uint32_t l = lues.load(std::memory_order_relaxed);
    if (l == ecrites.load(std::memory_order_acquire)) return;
    SACTION a = anneau[l % NB_ACTIONS];
    lues.store(l + 1, std::memory_order_release);
    Livre(a);
  }
}

}  // namespace

void PowInit() {
  if (fil.joinable() || notificateur) return;
  fd_fenetre = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  fd_arret = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  fd_reveil = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (fd_fenetre < 0 || fd_arret < 0 || fd_reveil < 0) return PowTermine();  // no pads, the keys still play
  ecrites = 0;
  lues = 0;
  for (bool &d : dits) d = false;
  repete = -1;
  une_vue = false;
  fini = false;
  vibre = false;
  notificateur = new QSocketNotifier(fd_fenetre, QSocketNotifier::Read);
  QObject::connect(notificateur, &QSocketNotifier::activated, [] { Recoit(); });
  fil = std::thread(Fil);
}

void PowVibre() {
  if (ouvertes.load(std::memory_order_relaxed) == 0 || SowEstMuet()) return;
  if (vibre.exchange(true, std::memory_order_relaxed)) return;  // already on its way
  uint64_t un = 1;
  ssize_t n = write(fd_reveil, &un, sizeof un);  // never blocks
  (void)n;
}

// The thread is given two seconds: one stuck in a device's driver is left
// to end with the program rather than hold up its exit.
void PowTermine() {
  bool fin = true;
  if (fil.joinable()) {
    uint64_t un = 1;
    ssize_t n = write(fd_arret, &un, sizeof un);
    (void)n;
    std::unique_lock<std::mutex> l(fin_verrou);
    fin = fin_change.wait_for(l, std::chrono::seconds(2), [] { return fini.load(); });
    l.unlock();
    if (fin) fil.join();
    else fil.detach();
  }
  delete notificateur;
  notificateur = nullptr;
  if (!fin) return;  // the thread may still use its descriptors
  if (fd_fenetre >= 0) close(fd_fenetre);
  if (fd_arret >= 0) close(fd_arret);
  if (fd_reveil >= 0) close(fd_reveil);
  fd_fenetre = fd_arret = fd_reveil = -1;
}

bool Pow_Pret() { return pret; }

int Pow_NbManettes() { return ouvertes; }

unsigned Pow_Passes() { return passes.load(std::memory_order_acquire); }
