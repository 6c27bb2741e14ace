// Recorded games on disk, over POSIX calls and std::filesystem.
#include "layer/fowrejeu.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

#include "layer/prive/wowargs.h"

namespace fs = std::filesystem;

namespace {

const char SUFFIXE[] = ".replay";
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

bool EcritTout(int h, const char *p, size_t n) {
  while (n > 0) {
    ssize_t r = ::write(h, p, n);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    p += r;
    n -= static_cast<size_t>(r);
  }
  return true;
}

}  // namespace

std::string FowRejeuDossier() {
  const char *xdg = std::getenv("XDG_DATA_HOME");
  std::string base;
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char *home = std::getenv("HOME");
    base = std::string(home ? home : "") + "/.local/share";
  }
  return base + "/tuilerondo/replays";
}

int FowRejeuSauve(const std::string &texte, int32_t score, const int32_t meilleurs[3]) {
  std::string dossier = FowRejeuDossier();
  std::error_code ec;
  fs::create_directories(dossier, ec);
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
  std::string tmp = dossier + "/.enregistrement-XXXXXX";
  std::vector<char> modele(tmp.begin(), tmp.end());
  modele.push_back(0);
  int h = ::mkstemp(modele.data());
  if (h < 0) return 4;
  bool ok = EcritTout(h, texte.data(), texte.size()) && ::fsync(h) == 0;
  ok = ::close(h) == 0 && ok;
  if (!ok || ::rename(modele.data(), nom.c_str()) != 0) {
    ::unlink(modele.data());
    return 4;
  }
  ::chmod(nom.c_str(), 0644);
  int d = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d >= 0) {
    ::fsync(d);
    ::close(d);
  }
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
  for (const auto &e : fs::directory_iterator(dossier, ec)) {
    if (!e.is_regular_file(ec)) continue;
    std::string nom = e.path().filename().string();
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
  std::string nom = chemin ? chemin : "";
  int h = ::open(nom.c_str(), O_RDONLY | O_CLOEXEC);
  if (h < 0) return "cannot open " + nom + ": " + std::strerror(errno);
  struct stat st;
  if (::fstat(h, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uintmax_t>(st.st_size) > TAILLE_MAX) {
    ::close(h);
    return nom + " is not a replay file (not a plain file, or larger than 16 MiB)";
  }
  texte->clear();
  char bloc[65536];
  for (;;) {
    ssize_t r = ::read(h, bloc, sizeof bloc);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      ::close(h);
      return "cannot read " + nom + ": " + std::strerror(errno);
    }
    if (r == 0) break;
    texte->append(bloc, static_cast<size_t>(r));
    if (texte->size() > TAILLE_MAX) break;
  }
  ::close(h);
  return "";
}

const char *FowRejeuDemande() { return Wow_Args.rejoue.empty() ? nullptr : Wow_Args.rejoue.c_str(); }

// The child is started with posix_spawn, which starts no thread and forks
// no copy of this multi-threaded process, and read through a pipe until it ends.
std::string FowRejeuControle(const char *chemin) {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.filename() != "tuilerondo") return "";
  std::vector<std::string> args = {exe.string(), "--verify", chemin ? chemin : ""};
  if (!Wow_Args.niveaux.empty()) {
    args.push_back("--levels");
    args.push_back(Wow_Args.niveaux);
  }
  std::vector<char *> argv;
  argv.reserve(args.size() + 1);
  for (std::string &a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int tube[2];
  if (::pipe2(tube, O_CLOEXEC) != 0) return "its check could not be started";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, tube[1], 1);
  posix_spawn_file_actions_adddup2(&actions, tube[1], 2);
  pid_t pid = -1;
  int rc = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(tube[1]);
  if (rc != 0) {
    ::close(tube[0]);
    return "its check could not be started";
  }
  std::string dit;
  char bloc[4096];
  for (;;) {
    ssize_t r = ::read(tube[0], bloc, sizeof bloc);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    if (dit.size() < 65536) dit.append(bloc, static_cast<size_t>(r));
  }
  ::close(tube[0]);
  int statut = 0;
  while (::waitpid(pid, &statut, 0) < 0 && errno == EINTR) {}
  if (WIFEXITED(statut) && WEXITSTATUS(statut) == 0) return "";
  while (!dit.empty() && (dit.back() == '\n' || dit.back() == ' ')) dit.pop_back();
  size_t nl = dit.rfind('\n');
  if (dit.empty()) return "its check failed";
  return nl == std::string::npos ? dit : dit.substr(nl + 1);
}
