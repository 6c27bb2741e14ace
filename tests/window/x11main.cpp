// Entry of the X11 key tests: starts a private Xvfb whose held keys repeat
// quickly, and runs the tests against it through Qt's X11 platform. Without
// Xvfb the tests skip. Built with TUILERONDO_X11_WM, the server is larger
// and a window manager (openbox) runs on it before the tests start.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <QApplication>
#include <QElapsedTimer>

#include "mainwin/tuiwin.h"

#include "x11.h"

namespace {

pid_t xvfb = -1;
pid_t wm = -1;

#ifdef TUILERONDO_X11_WM
const char ECRAN[] = TUILERONDO_X11_ECRAN;
#else
const char ECRAN[] = "800x600x24";
#endif

std::string Cherche(const char *nom) {
  const char *path = std::getenv("PATH");
  std::string p = path ? path : "/usr/bin:/bin";
  size_t debut = 0;
  while (debut <= p.size()) {
    size_t fin = p.find(':', debut);
    if (fin == std::string::npos) fin = p.size();
    std::string c = p.substr(debut, fin - debut) + "/" + nom;
    if (access(c.c_str(), X_OK) == 0) return c;
    debut = fin + 1;
  }
  return "";
}

// A free display, chosen by the server itself (so two test programs
// starting at once never share one), its server started and answering;
// false if none.
bool XvfbDemarre() {
  std::string bin = Cherche("Xvfb");
  if (bin.empty() || Cherche("xdotool").empty()) return false;
#ifdef TUILERONDO_X11_WM
  if (Cherche("openbox").empty() || Cherche("xprop").empty()) return false;
#endif
  int tube[2];
  if (pipe(tube) != 0) return false;
  xvfb = fork();
  if (xvfb == 0) {
    // The server ends with the tests, however they end, and keeps off
    // their output; it writes its display number into the pipe.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    close(tube[0]);
    int nul = open("/dev/null", O_RDWR);
    if (nul >= 0) {
      dup2(nul, 0);
      dup2(nul, 1);
      dup2(nul, 2);
    }
    std::string fd = std::to_string(tube[1]);
    execl(bin.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", ECRAN, "-ardelay", "250",
          "-arinterval", "33", "-nolisten", "tcp", static_cast<char *>(nullptr));
    _exit(127);
  }
  close(tube[1]);
  std::string numero;
  char c;
  struct pollfd p = {tube[0], POLLIN, 0};
  while (poll(&p, 1, 30000) > 0 && read(tube[0], &c, 1) == 1 && c != '\n') numero += c;
  close(tube[0]);
  int statut;
  if (!numero.empty() && waitpid(xvfb, &statut, WNOHANG) == 0) {
    setenv("DISPLAY", (":" + numero).c_str(), 1);
    return true;
  }
  kill(xvfb, SIGTERM);
  waitpid(xvfb, nullptr, 0);
  xvfb = -1;
  return false;
}

#ifdef TUILERONDO_X11_WM
// Starts openbox on the display and waits (up to 30 s) until it manages
// it: it names itself on the root window.
bool WmDemarre() {
  wm = fork();
  if (wm == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    int nul = open("/dev/null", O_RDWR);
    if (nul >= 0) {
      dup2(nul, 0);
      dup2(nul, 1);
      dup2(nul, 2);
    }
    execlp("openbox", "openbox", "--sm-disable", static_cast<char *>(nullptr));
    _exit(127);
  }
  for (int i = 0; i < 300; i++) {
    if (std::system("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'") == 0)
      return true;
    if (waitpid(wm, nullptr, WNOHANG) != 0) break;
    usleep(100000);
  }
  return false;
}
#endif

}  // namespace

bool X11Present = false;

std::string Sortie(const std::string &commande) {
  std::string texte;
  if (FILE *f = popen(commande.c_str(), "r")) {
    char tampon[512];
    size_t n;
    while ((n = fread(tampon, 1, sizeof tampon, f)) > 0) texte.append(tampon, n);
    pclose(f);
  }
  return texte;
}

bool AttendEtat(const std::function<bool()> &etat, int ms) {
  QElapsedTimer t;
  t.start();
  while (!etat() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return etat();
}

// ThreadSanitizer builds: these tests start xdotool and the real program
// (std::system, QProcess), whose children share this process's memory until
// they exec, and then start engine threads again; the sanitizer takes that
// for a thread started in a forked child and would end the tests. Nothing
// runs in those children but the exec.
extern "C" const char *__tsan_default_options() { return "die_after_fork=0"; }

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests (CTest does, to make one test of each) needs no server.
  X11Present = !GTEST_FLAG_GET(list_tests) && XvfbDemarre();
#ifdef TUILERONDO_X11_WM
  if (X11Present && !WmDemarre()) {
    std::fprintf(stderr, "openbox did not start on the test display\n");
    return 1;
  }
#endif
  setenv("QT_QPA_PLATFORM", X11Present ? "xcb" : "offscreen", 1);
  int code;
  {
    QApplication app(argc, argv);
    SprJeu(&JeuTuilerondo);  // the game's table, as the main window hands it over
    code = RUN_ALL_TESTS();
  }
  if (wm > 0) {
    kill(wm, SIGTERM);
    waitpid(wm, nullptr, 0);
  }
  if (xvfb > 0) {
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
  }
  return code;
}
