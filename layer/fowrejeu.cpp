// Recorded games on disk, over POSIX calls and std::filesystem.
#include "layer/fowrejeu.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "layer/fowfic.h"
#include "layer/prive/wowargs.h"

namespace fs = std::filesystem;

namespace {

const char SUFFIXE[] = ".replay";
// A replay being written, before its rename: the file layer's atomic write
// names it ".NAME.replay.tmp-...", beside its final name.
const char TEMPORAIRE[] = ".replay.tmp-";
const size_t NB_GARDES = 10;
const uintmax_t TAILLE_MAX = 16u << 20;

// A name this game gives: YYYYMMDD-HHMMSS-score-N[-K].replay; its score, or -1.
int64_t ScoreDuNom(const std::string &nom) {
  int score = -1, lu = 0;
  char jour[9] = {0}, heure[7] = {0};
  if (std::sscanf(nom.c_str(), "%8[0-9]-%6[0-9]-score-%d%n", jour, heure, &score, &lu) != 3) return -1;
  if (std::strlen(jour) != 8 || std::strlen(heure) != 6 || score < 0) return -1;
  std::string reste = nom.substr(static_cast<size_t>(lu));
  if (reste == SUFFIXE) return score;
  // "-K.replay": a second game ended in the same second with the same score
  size_t fin = reste.size() - std::strlen(SUFFIXE);
  if (reste.size() > std::strlen(SUFFIXE) + 1 && reste[0] == '-' && reste.substr(fin) == SUFFIXE &&
      reste.find_first_not_of("0123456789", 1) == fin)
    return score;
  return -1;
}

// Set once a failed save has been told on standard error; a save that
// works sets it back, so a run of failures is told once.
std::atomic<bool> echecDit{false};

// Called by FowRejeuSauve: tells standard error of a failure, once a run of them.
int Echec(const std::string &quoi) {
  if (!echecDit.exchange(true)) std::fprintf(stderr, "tuilerondo: replay not saved: %s\n", quoi.c_str());
  return 4;
}

}  // namespace

std::string FowRejeuDossier() {
  const std::string base = FowDossierUtilisateur("XDG_DATA_HOME", ".local/share");
  return base.empty() ? "" : base + "/tuilerondo/replays";
}

int FowRejeuSauve(const std::string &texte, int32_t score, const int32_t meilleurs[3]) {
  std::string dossier = FowRejeuDossier();
  if (dossier.empty())
    return Echec("no folder for it: HOME is not set and XDG_DATA_HOME is not an absolute path");
  if (int e = FowCreeDossiers(dossier); e != 0)
    return Echec(dossier + ": cannot make this folder: " + std::strerror(e));
  std::error_code ec;
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char date[32];
  std::strftime(date, sizeof date, "%Y%m%d-%H%M%S", &tm);
  std::string base = dossier + "/" + date + "-score-" + std::to_string(score);
  std::string nom = base + SUFFIXE;
  for (int k = 2; fs::exists(nom, ec) && k < 1000; k++) nom = base + "-" + std::to_string(k) + SUFFIXE;
  // Written beside its final name and renamed over it once on disk, so a
  // reader sees the whole file or none.
  SFOWECHEC echec{};
  if (FowEcritAtomique(nom.c_str(), texte.data(), texte.size(), 0644, &echec) != 0)
    return Echec(nom + ": " + FowEchecTexte(echec));
  echecDit = false;
  FowRejeuElague(dossier, meilleurs);
  return 0;
}

void FowRejeuElague(const std::string &dossier, const int32_t meilleurs[3]) {
  struct Fichier {
    std::string nom;
    int64_t score;
  };
  std::vector<Fichier> tous;
  std::error_code ec;
  const auto vieux = fs::file_time_type::clock::now() - std::chrono::minutes(10);
  for (const auto &e : fs::directory_iterator(dossier, ec)) {
    if (!e.is_regular_file(ec)) continue;
    std::string nom = e.path().filename().string();
    // A save killed before its rename leaves its temporary file; one of
    // another copy's save in progress is minutes younger than this.
    if (nom[0] == '.' && nom.find(TEMPORAIRE) != std::string::npos) {
      std::error_code ecd;
      auto quand = e.last_write_time(ecd);
      if (!ecd && quand < vieux) fs::remove(e.path(), ecd);
      continue;
    }
    int64_t s = ScoreDuNom(nom);
    if (s >= 0) tous.push_back({nom, s});
  }
  std::set<std::string> gardes;
  // The names begin with the date and time: the latest sort last.
  std::sort(tous.begin(), tous.end(), [](const Fichier &a, const Fichier &b) { return a.nom > b.nom; });
  for (size_t i = 0; i < tous.size() && i < NB_GARDES; i++) gardes.insert(tous[i].nom);
  for (int i = 0; i < 3; i++) {
    if (meilleurs[i] <= 0) continue;
    for (const Fichier &f : tous)
      if (f.score == meilleurs[i]) {
        gardes.insert(f.nom);
        break;
      }
  }
  std::stable_sort(tous.begin(), tous.end(),
                   [](const Fichier &a, const Fichier &b) { return a.score > b.score; });
  for (size_t i = 0; i < tous.size() && i < NB_GARDES; i++) gardes.insert(tous[i].nom);
  for (const Fichier &f : tous)
    if (!gardes.count(f.nom)) fs::remove(dossier + "/" + f.nom, ec);
}

std::string FowRejeuLit(const char *chemin, std::string *texte) {
  // Without blocking, as level files are opened: a FIFO or a device given
  // as a replay is refused, never waited on. The callers name the file.
  int h = ::open(chemin ? chemin : "", O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (h < 0) return std::string("it cannot be opened: ") + std::strerror(errno);
  struct stat st;
  if (::fstat(h, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uintmax_t>(st.st_size) > TAILLE_MAX) {
    ::close(h);
    return "it is not a replay file (not a plain file, or larger than 16 MiB)";
  }
  texte->clear();
  char bloc[65536];
  for (;;) {
    ssize_t r = ::read(h, bloc, sizeof bloc);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      ::close(h);
      return std::string("it cannot be read: ") + std::strerror(errno);
    }
    if (r == 0) break;
    texte->append(bloc, static_cast<size_t>(r));
    if (texte->size() > TAILLE_MAX) break;
  }
  ::close(h);
  return "";
}

const char *FowRejeuDemande() { return Wow_Args.rejoue.empty() ? nullptr : Wow_Args.rejoue.c_str(); }
int32_t FowRejeuNiveauDepart() { return Wow_Args.niveauDepart; }

namespace {

// The check of the replay being shown: its child process and the thread
// that reads the child's output, so the window thread never waits on it.
std::mutex controle_verrou;
pid_t controle_pid = -1;  // the child until it is reaped, under the lock
// Never destroyed while it runs: a program that ends with exit() during a
// check must not meet a joinable thread's destructor (which aborts).
std::thread *controle_lecteur = nullptr;
const char ENV_PARENT[] = "TUILERONDO_CHECK_FOR";  // the viewer's pid, in the child's environment

// What the child said, reduced to its last line: "" when it matched.
std::string Verdict(std::string dit, int statut) {
  if (WIFEXITED(statut) && WEXITSTATUS(statut) == 0) return "";
  while (!dit.empty() && (dit.back() == '\n' || dit.back() == ' ')) dit.pop_back();
  size_t nl = dit.rfind('\n');
  if (dit.empty()) return "its check failed";
  return nl == std::string::npos ? dit : dit.substr(nl + 1);
}

// The verdict, carried to the window thread by a posted event (which Qt
// deletes once delivered).
QEvent::Type TypeVerdict() {
  static const QEvent::Type t = static_cast<QEvent::Type>(QEvent::registerEventType());
  return t;
}
struct EvVerdict : QEvent {
  EvVerdict(void (*f)(const char *), std::string texte)
      : QEvent(TypeVerdict()), fini(f), faute(std::move(texte)) {}
  void (*fini)(const char *);
  std::string faute;
};
// Made on the window thread by the check's start, a child of the
// application: the verdict is heard there, once this thread is joined.
struct Recepteur : QObject {
  using QObject::QObject;
  bool event(QEvent *e) override {
    if (e->type() != TypeVerdict()) return QObject::event(e);
    auto *v = static_cast<EvVerdict *>(e);
    FowRejeuControleFin();
    v->fini(v->faute.c_str());
    return true;
  }
};
Recepteur *recepteur = nullptr;

// On the reading thread: the child's output to its end, then the child.
void LitLeControle(int tube, void (*fini)(const char *faute)) {
  std::string dit;
  char bloc[4096];
  for (;;) {
    ssize_t r = ::read(tube, bloc, sizeof bloc);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    if (dit.size() < 65536) dit.append(bloc, static_cast<size_t>(r));
  }
  ::close(tube);
  int statut = 0;
  {
    std::lock_guard<std::mutex> garde(controle_verrou);
    while (::waitpid(controle_pid, &statut, 0) < 0 && errno == EINTR) {}
    controle_pid = -1;
  }
  // On the window thread: this thread, which ends just after, is joined
  // before the game hears the verdict.
  QCoreApplication::postEvent(recepteur, new EvVerdict(fini, Verdict(dit, statut)));
}

}  // namespace

// The child is started with posix_spawn, which starts no thread and forks
// no copy of this multi-threaded process; a thread of its own reads it.
int FowRejeuControleLance(const char *chemin, void (*fini)(const char *faute)) {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.filename() != "tuilerondo") return 0;
  if (controle_lecteur) return -1;  // one replay, one check
  std::vector<std::string> args = {exe.string(), "--verify", chemin ? chemin : ""};
  if (!Wow_Args.niveaux.empty()) {
    args.push_back("--levels");
    args.push_back(Wow_Args.niveaux);
  }
  std::vector<char *> argv;
  argv.reserve(args.size() + 1);
  for (std::string &a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The child's environment: ours, and who it checks for.
  std::vector<std::string> env;
  for (char **e = environ; *e; e++)
    if (std::strncmp(*e, ENV_PARENT, sizeof ENV_PARENT - 1) != 0) env.emplace_back(*e);
  env.push_back(std::string(ENV_PARENT) + "=" + std::to_string(::getpid()));
  std::vector<char *> envp;
  envp.reserve(env.size() + 1);
  for (std::string &e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  int tube[2];
  if (::pipe2(tube, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, tube[1], 1);
  posix_spawn_file_actions_adddup2(&actions, tube[1], 2);
  pid_t pid = -1;
  int rc = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(tube[1]);
  if (rc != 0) {
    ::close(tube[0]);
    return -1;
  }
  controle_pid = pid;
  if (!recepteur) recepteur = new Recepteur(QCoreApplication::instance());
  controle_lecteur = new std::thread(LitLeControle, tube[0], fini);
  // The check ends with the viewer, whichever comes first.
  QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                   [] { FowRejeuControleFin(); });
  return 1;
}

void FowRejeuControleFin() {
  {
    std::lock_guard<std::mutex> garde(controle_verrou);
    if (controle_pid > 0) ::kill(controle_pid, SIGKILL);
  }
  if (controle_lecteur) {
    controle_lecteur->join();
    delete controle_lecteur;
    controle_lecteur = nullptr;
  }
}

int FowRejeuControleEnfant() {
  const char *pour = std::getenv(ENV_PARENT);
  if (!pour) return 0;
  // The viewer that started this check may die without a word (SIGKILL):
  // the check dies with it, rather than running on alone.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  return std::to_string(::getppid()) == pour ? 0 : 1;
}
