// Entry of the X11 key tests: starts a private Xvfb whose held keys repeat
// quickly, and runs the tests against it through Qt's X11 platform. Without
// Xvfb the tests skip.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <QApplication>

#include "mainwin/tuiwin.h"

#include "x11.h"

namespace {

pid_t xvfb = -1;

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

// A private server on a display it chooses itself (so that tests started
// side by side never pick the same one), answering once it has said which;
// false if none.
bool XvfbDemarre() {
  std::string bin = Cherche("Xvfb");
  if (bin.empty() || Cherche("xdotool").empty()) return false;
  int tube[2];
  if (pipe(tube) != 0) return false;
  xvfb = fork();
  if (xvfb == 0) {
    // The server ends with the tests, however they end, and keeps off
    // their output.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    close(tube[0]);
    int nul = open("/dev/null", O_RDWR);
    if (nul >= 0) {
      dup2(nul, 0);
      dup2(nul, 1);
      dup2(nul, 2);
    }
    std::string fd = std::to_string(tube[1]);
    execl(bin.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-ardelay",
          "250", "-arinterval", "33", "-nolisten", "tcp", static_cast<char *>(nullptr));
    _exit(127);
  }
  close(tube[1]);
  // The server writes its display number once it accepts connections; a
  // minute allows any load.
  std::string numero;
  struct pollfd p = {tube[0], POLLIN, 0};
  char c;
  while (poll(&p, 1, 60000) == 1 && read(tube[0], &c, 1) == 1 && c != '\n') numero.push_back(c);
  close(tube[0]);
  if (!numero.empty() && waitpid(xvfb, nullptr, WNOHANG) == 0) {
    setenv("DISPLAY", (":" + numero).c_str(), 1);
    return true;
  }
  kill(xvfb, SIGTERM);
  waitpid(xvfb, nullptr, 0);
  xvfb = -1;
  return false;
}

}  // namespace

bool X11Present = false;

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests needs no server.
  X11Present = !GTEST_FLAG_GET(list_tests) && XvfbDemarre();
  setenv("QT_QPA_PLATFORM", X11Present ? "xcb" : "offscreen", 1);
  int code;
  {
    QApplication app(argc, argv);
    SprJeu(&JeuTuilerondo);  // the game's table, as the main window hands it over
    code = RUN_ALL_TESTS();
  }
  if (xvfb > 0) {
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
  }
  return code;
}
