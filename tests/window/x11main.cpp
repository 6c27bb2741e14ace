// Entry of the X11 key tests: starts a private Xvfb whose held keys repeat
// quickly, and runs the tests against it through Qt's X11 platform. Without
// Xvfb the tests skip. Built with TUILERONDO_X11_WM, the server is larger
// and a window manager (openbox) runs on it before the tests start.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <QApplication>
#include <QElapsedTimer>

#include "mainwin/tuiwin.h"
#include "support/attente.h"

#include "x11.h"

namespace {

ServeurX xvfb;
pid_t wm = -1;

#ifdef TUILERONDO_X11_WM
const char ECRAN[] = TUILERONDO_X11_ECRAN;
#else
const char ECRAN[] = "800x600x24";
#endif

// The tests' server, its held keys repeating quickly, named in DISPLAY for
// the tests and the programs they start; false without Xvfb or xdotool.
bool XvfbDemarre() {
  if (std::system("command -v Xvfb >/dev/null && command -v xdotool >/dev/null") != 0) return false;
#ifdef TUILERONDO_X11_WM
  if (std::system("command -v openbox >/dev/null && command -v xprop >/dev/null") != 0) return false;
#endif
  if (!ServeurXDemarre(xvfb, ECRAN, {"-ardelay", "250", "-arinterval", "33"})) return false;
  setenv("DISPLAY", xvfb.ecran.c_str(), 1);
  return true;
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

bool AttendEtat(const std::function<bool()> &etat, int ms) { return AttendQt(etat, ms); }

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
  ServeurXArrete(xvfb);
  return code;
}
