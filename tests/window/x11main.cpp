// Entry of the X11 key tests: starts a private Xvfb whose held keys repeat
// quickly, and runs the tests against it through Qt's X11 platform. Without
// Xvfb the tests skip.
#include <gtest/gtest.h>
#include <fcntl.h>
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

bool Existe(const std::string &p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0;
}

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

// A free display number, its server started and answering; false if none.
bool XvfbDemarre() {
  std::string bin = Cherche("Xvfb");
  if (bin.empty() || Cherche("xdotool").empty()) return false;
  for (int n = 70 + getpid() % 100, essais = 0; essais < 20; n++, essais++) {
    std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
    if (Existe(sock) || Existe("/tmp/.X" + std::to_string(n) + "-lock")) continue;
    std::string ecran = ":" + std::to_string(n);
    xvfb = fork();
    if (xvfb == 0) {
      // The server ends with the tests, however they end, and keeps off
      // their output.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      int nul = open("/dev/null", O_RDWR);
      if (nul >= 0) {
        dup2(nul, 0);
        dup2(nul, 1);
        dup2(nul, 2);
      }
      execl(bin.c_str(), "Xvfb", ecran.c_str(), "-screen", "0", "800x600x24", "-ardelay", "250",
            "-arinterval", "33", "-nolisten", "tcp", static_cast<char *>(nullptr));
      _exit(127);
    }
    for (int i = 0; i < 100 && !Existe(sock); i++) usleep(50000);
    int statut;
    if (Existe(sock) && waitpid(xvfb, &statut, WNOHANG) == 0) {
      setenv("DISPLAY", ecran.c_str(), 1);
      return true;
    }
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    xvfb = -1;
  }
  return false;
}

}  // namespace

bool X11Present = false;

// ThreadSanitizer builds: these tests start xdotool and the real program
// (std::system, QProcess), whose children share this process's memory until
// they exec, and then start engine threads again; the sanitizer takes that
// for a thread started in a forked child and would end the tests. Nothing
// runs in those children but the exec.
extern "C" const char *__tsan_default_options() { return "die_after_fork=0"; }

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  X11Present = XvfbDemarre();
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
