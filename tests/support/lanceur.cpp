#include "support/lanceur.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace {

namespace fs = std::filesystem;

const char LIGNE_PRET[] = "tuilerondo: ready\n";

QString Q(const std::string &s) { return QString::fromStdString(s); }

// The environment of the test, with the program's folders and display.
QProcessEnvironment Environnement(const Lancement &l) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char *v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(v);
  if (!l.sansAffichage && l.ecran.empty()) env.insert("QT_QPA_PLATFORM", "offscreen");
  if (!l.sansAffichage && !l.ecran.empty()) {
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", Q(l.ecran));
  }
  env.insert("XDG_CONFIG_HOME", Q(l.racine + "/config"));
  env.insert("XDG_DATA_HOME", Q(l.racine + "/data"));  // recorded games
  env.insert("XDG_DATA_DIRS", Q(l.donnees.empty() ? l.racine + "/nulle-part" : l.donnees));
  env.insert("HOME", Q(l.racine + "/maison"));
  if (!l.precharge.empty()) {
    env.insert("LD_PRELOAD", Q(l.precharge));
    // An ASan build wants its runtime first among the loaded libraries.
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
  }
  return env;
}

// Polls pred every 50 ms for up to ms.
template <typename F>
bool Jusqua(F pred, int ms) {
  auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    if (pred()) return true;
    if (std::chrono::steady_clock::now() > fin) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace

bool Lance(QProcess &p, const Lancement &l) {
  for (const char *d : {"/config", "/maison"}) fs::create_directories(l.racine + d);
  const std::string dossier = l.dossier.empty() ? l.racine : l.dossier;
  fs::create_directories(dossier);
  QStringList args = l.args;
  if (l.pret) args << "--test-ready";
  p.setProcessEnvironment(Environnement(l));
  p.setWorkingDirectory(Q(dossier));
  p.start(Q(l.exe), args);
  return p.waitForStarted(60000);  // a minute allows any load
}

bool AttendPret(QProcess &p, int ms) {
  // Only the line is taken out of standard output; the rest stays for the test.
  auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  p.setReadChannel(QProcess::StandardOutput);
  while (std::chrono::steady_clock::now() < fin) {
    if (p.canReadLine()) {
      if (p.readLine().toStdString() == LIGNE_PRET) return true;
      continue;
    }
    if (p.state() == QProcess::NotRunning) return false;
    p.waitForReadyRead(100);
  }
  return false;
}

bool AttendFin(QProcess &p, int ms) {
  if (p.state() == QProcess::NotRunning || p.waitForFinished(ms)) return true;
  p.kill();
  p.waitForFinished(10000);
  return false;
}

std::string FenetreDe(const QProcess &p, const std::string &ecran, const std::string &nom) {
  const std::string pid = std::to_string(p.processId());
  std::string id = Sortie("DISPLAY=" + ecran + " timeout 10 xdotool search --all --onlyvisible --pid " + pid +
                          " --name '" + nom + "' 2>/dev/null | head -1");
  while (!id.empty() && id.back() == '\n') id.pop_back();
  return id;
}

std::string AttendFenetre(QProcess &p, const std::string &ecran, const std::string &nom, int ms) {
  std::string id;
  // waitForFinished(0) takes in an end that no event loop has seen.
  Jusqua(
      [&] {
        return p.waitForFinished(0) || p.state() != QProcess::Running ||
               !(id = FenetreDe(p, ecran, nom)).empty();
      },
      ms);
  return id;
}

namespace {

// Whether process pid holds the listening socket of display numero: two
// servers started at once may both report the same number, and clients
// reach only the one that holds the socket.
bool TientLEcran(pid_t pid, const std::string &numero) {
  const std::string nom = "@/tmp/.X11-unix/X" + numero;
  std::FILE *f = std::fopen("/proc/net/unix", "r");
  if (!f) return false;
  std::vector<std::string> noeuds;
  char ligne[512];
  while (std::fgets(ligne, sizeof ligne, f)) {
    char chemin[256] = "";
    unsigned long noeud = 0;
    // Num RefCount Protocol Flags Type St Inode Path
    if (std::sscanf(ligne, "%*s %*s %*s %*s %*s %*s %lu %255s", &noeud, chemin) == 2 && nom == chemin)
      noeuds.push_back("socket:[" + std::to_string(noeud) + "]");
  }
  std::fclose(f);
  std::error_code e;
  for (const auto &fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", e)) {
    const std::string cible = std::filesystem::read_symlink(fd.path(), e).string();
    for (const std::string &n : noeuds)
      if (cible == n) return true;
  }
  return false;
}

// One start of the server, up to the display number it reports.
bool ServeurXUnEssai(ServeurX &x, const std::string &geometrie, const std::vector<std::string> &options) {
  int tube[2];
  if (pipe(tube) != 0) return false;
  x.pid = fork();
  if (x.pid == 0) {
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
    std::vector<std::string> a = {"Xvfb", "-displayfd", std::to_string(tube[1]), "-screen", "0", geometrie};
    a.insert(a.end(), options.begin(), options.end());
    // -noreset: without it the server resets when its last client leaves
    // (an xdotool call of the test), and drops a connection still in its
    // set-up then: a program starting at that moment cannot open the display.
    a.insert(a.end(), {"-nolisten", "tcp", "-noreset"});
    std::vector<char *> argv;
    for (std::string &s : a) argv.push_back(s.data());
    argv.push_back(nullptr);
    execvp("Xvfb", argv.data());
    _exit(127);
  }
  close(tube[1]);
  std::string numero;
  char c;
  struct pollfd attente = {tube[0], POLLIN, 0};
  while (poll(&attente, 1, 60000) > 0 && read(tube[0], &c, 1) == 1 && c != '\n') numero += c;
  close(tube[0]);
  int statut;
  if (x.pid > 0 && !numero.empty() && waitpid(x.pid, &statut, WNOHANG) == 0) {
    x.ecran = ":" + numero;
    return true;
  }
  ServeurXArrete(x);
  return false;
}

}  // namespace

bool ServeurXDemarre(ServeurX &x, const std::string &geometrie, const std::vector<std::string> &options) {
  for (int essai = 0; essai < 3; essai++) {
    if (!ServeurXUnEssai(x, geometrie, options)) continue;
    const std::string numero = x.ecran.substr(1);
    if (Jusqua([&] { return TientLEcran(x.pid, numero); }, 10000)) return true;
    ServeurXArrete(x);  // another server answers on that number: start again
  }
  return false;
}

void ServeurXArrete(ServeurX &x) {
  if (x.pid <= 0) return;
  kill(x.pid, SIGTERM);
  waitpid(x.pid, nullptr, 0);
  x.pid = -1;
}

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
