// SIGINT, SIGTERM and SIGHUP as the windows' close requests: the handler
// only writes one byte into a pipe, and the window thread reads it.
#include "layer/prive/wowsignal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <QApplication>
#include <QMainWindow>
#include <QSocketNotifier>

#include "layer/prive/wowslots.h"
#include "layer/wow.h"

namespace {

// Self-pipe of the signals: the handler only writes one byte.
int signal_tube[2] = {-1, -1};

void SignalRecu(int) {
  int e = errno;
  char c = 1;
  ssize_t n = write(signal_tube[1], &c, 1);
  (void)n;
  errno = e;
}

// SIGPIPE: a write to a socket whose other end has closed (the X server
// gone, the display's connection dropped) then fails with EPIPE instead of
// killing the program, and Qt ends it through its broken-connection check,
// which stores the settings and scores. A handler rather than SIG_IGN, which
// a program started from the game would inherit.
void SansEffet(int) {}

// On the window thread, after a signal: the close request of every window,
// the same path as the close box.
void SignalTraite() {
  char tampon[16];
  while (read(signal_tube[0], tampon, sizeof tampon) > 0) {}
  bool une_fenetre = false;
  for (int s = 0; s < WOW_NBFENETRE; s++) {
    QMainWindow *f = qobject_cast<QMainWindow *>(WOWFENETREEVNT[s].hwnd);
    if (!f) continue;
    une_fenetre = true;
    f->close();
  }
  if (!une_fenetre) WowMsgPosteMessageQuit(0);  // nothing to ask: end the loop
}

}  // namespace

// SIGHUP is sent when the terminal the game was started from closes: the
// game ends as asked, with its settings stored, instead of being killed.
void Wow_SignauxInstalle() {
  if (signal_tube[0] != -1) return;
  // SIGPIPE first: it is needed even when the self-pipe cannot be made.
  struct sigaction tube_ferme = {};
  tube_ferme.sa_handler = SansEffet;
  sigemptyset(&tube_ferme.sa_mask);
  tube_ferme.sa_flags = SA_RESTART;
  sigaction(SIGPIPE, &tube_ferme, nullptr);
  if (pipe2(signal_tube, O_CLOEXEC | O_NONBLOCK) != 0) return;
  QSocketNotifier *n = new QSocketNotifier(signal_tube[0], QSocketNotifier::Read, qApp);
  QObject::connect(n, &QSocketNotifier::activated, qApp, [] { SignalTraite(); });
  struct sigaction sa = {};
  sa.sa_handler = SignalRecu;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  // Started under nohup, the program keeps SIGHUP ignored, as it was asked.
  struct sigaction avant = {};
  if (sigaction(SIGHUP, nullptr, &avant) == 0 && avant.sa_handler != SIG_IGN) sigaction(SIGHUP, &sa, nullptr);
}
