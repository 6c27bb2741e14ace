// Whole files over the POSIX calls: a capped read, an atomic write checked at
// every step, and the XDG base folders.
#include "layer/fowfic.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// The test hook's fault: the step to fail at and the errno to fail with.
std::atomic<int> panneEtape{0}, panneErr{0};

// Whether the test hook fails this step; sets errno as the system would.
bool EnPanne(int etape) {
  if (panneEtape.load() != etape) return false;
  errno = panneErr.load();
  return true;
}

const char *const NOMS_ETAPES[FOW_NB_ETAPES] = {
    "",                 // FOW_ETAPE_AUCUNE
    "create",           // FOW_ETAPE_OUVRE
    "write",            // FOW_ETAPE_ECRIT
    "flush",            // FOW_ETAPE_VIDE
    "sync",             // FOW_ETAPE_SYNCHRO
    "close",            // FOW_ETAPE_FERME
    "rename",           // FOW_ETAPE_RENOMME
    "sync its folder",  // FOW_ETAPE_SYNCHRO_DOSSIER
};

// The file a write really replaces: a symbolic link's target, so that a
// settings file kept as a link stays a link; chemin itself otherwise.
std::string Cible(const char *chemin) {
  struct stat st;
  if (::lstat(chemin, &st) != 0 || !S_ISLNK(st.st_mode)) return chemin;
  char vrai[PATH_MAX];
  if (!::realpath(chemin, vrai)) return chemin;  // a dangling link is replaced
  return vrai;
}

// The folder part of a path, "." for a bare name.
std::string Dossier(const std::string &chemin) {
  size_t barre = chemin.rfind('/');
  if (barre == std::string::npos) return ".";
  return barre == 0 ? "/" : chemin.substr(0, barre);
}

// Makes a new temporary file beside cible, hidden, named after it; its
// name goes into tmp. -1 with errno on failure.
int OuvreTemporaire(const std::string &cible, unsigned mode, std::string &tmp) {
  size_t barre = cible.rfind('/');
  std::string debut =
      barre == std::string::npos ? "." + cible : cible.substr(0, barre + 1) + "." + cible.substr(barre + 1);
  static std::atomic<unsigned> compteur{0};
  for (int essai = 0; essai < 100; essai++) {
    char suffixe[48];
    std::snprintf(suffixe, sizeof suffixe, ".tmp-%ld-%u-%ld", static_cast<long>(::getpid()), compteur++,
                  static_cast<long>(std::time(nullptr) % 100000));
    tmp = debut + suffixe;
    int h = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (h >= 0 || errno != EEXIST) return h;
  }
  return -1;
}

}  // namespace

const char *FowEtapeNom(int etape) {
  return etape > 0 && etape < FOW_NB_ETAPES ? NOMS_ETAPES[etape] : "write";
}

std::string FowEchecTexte(const SFOWECHEC &echec) {
  return std::string("cannot ") + FowEtapeNom(echec.etape) + ": " + std::strerror(echec.err);
}

std::string FowLitEntier(const char *chemin, size_t max, std::string *octets, int *err) {
  octets->clear();
  int e = 0;
  int h = ::open(chemin, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (h < 0) e = errno;
  struct stat st {};
  if (h >= 0 && ::fstat(h, &st) != 0) e = errno;
  else if (h >= 0 && S_ISDIR(st.st_mode)) e = EISDIR;
  else if (h >= 0 && !S_ISREG(st.st_mode)) e = ENODEV;
  // The size is checked before reading and again while reading, for files
  // whose stated size is not what they hold (or that grow).
  else if (h >= 0 && static_cast<uint64_t>(st.st_size) > max) e = EFBIG;
  char bloc[65536];
  while (h >= 0 && e == 0) {
    ssize_t r = ::read(h, bloc, sizeof bloc);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) e = errno;
    if (r <= 0) break;
    octets->append(bloc, static_cast<size_t>(r));
    if (octets->size() > max) e = EFBIG;
  }
  if (h >= 0) ::close(h);
  if (err) *err = e;
  if (e == 0) return "";
  octets->clear();
  switch (e) {
    case EISDIR: return "a folder, not a file";
    case ENODEV: return "not a regular file";
    case EFBIG: return "larger than " + std::to_string(max) + " bytes";
    default: return std::strerror(e);
  }
}

int FowCreeDossiers(const std::string &dossier) {
  if (dossier.empty()) return ENOENT;
  struct stat st;
  if (::stat(dossier.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
  size_t barre = dossier.find_last_not_of('/');
  barre = barre == std::string::npos ? std::string::npos : dossier.rfind('/', barre);
  if (barre != std::string::npos && barre > 0) {
    int e = FowCreeDossiers(dossier.substr(0, barre));
    if (e != 0) return e;
  }
  if (::mkdir(dossier.c_str(), 0777) == 0 || errno == EEXIST) return 0;
  return errno;
}

int FowEcritAtomique(const char *chemin, const void *octets, size_t n, unsigned mode, SFOWECHEC *echec) {
  SFOWECHEC e{FOW_ETAPE_AUCUNE, 0};
  const std::string cible = Cible(chemin);
  // The new file keeps the permissions of the one it replaces.
  struct stat st;
  bool remplace = ::stat(cible.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  std::string tmp;
  int h = EnPanne(FOW_ETAPE_OUVRE) ? -1 : OuvreTemporaire(cible, mode & 0777, tmp);
  if (h < 0) {
    e = {FOW_ETAPE_OUVRE, errno};
  } else {
    FILE *f = ::fdopen(h, "w");
    if (!f) {
      e = {FOW_ETAPE_OUVRE, errno};
      ::close(h);
    } else {
      // Buffered by the C library, so the last bytes leave only at the
      // flush: a full disk often shows there first, and is looked for there.
      if (remplace && ::fchmod(h, st.st_mode & 07777) != 0) e = {FOW_ETAPE_OUVRE, errno};
      else if (EnPanne(FOW_ETAPE_ECRIT) || (n > 0 && std::fwrite(octets, 1, n, f) != n))
        e = {FOW_ETAPE_ECRIT, errno};
      else if (EnPanne(FOW_ETAPE_VIDE) || std::fflush(f) != 0) e = {FOW_ETAPE_VIDE, errno};
      else if (EnPanne(FOW_ETAPE_SYNCHRO) || ::fsync(h) != 0) e = {FOW_ETAPE_SYNCHRO, errno};
      const bool ferme = std::fclose(f) == 0;  // closes h too, whatever happened before
      const int errFerme = errno;
      if (e.etape == FOW_ETAPE_AUCUNE) {
        if (EnPanne(FOW_ETAPE_FERME)) e = {FOW_ETAPE_FERME, errno};
        else if (!ferme) e = {FOW_ETAPE_FERME, errFerme};
      }
      if (e.etape == FOW_ETAPE_AUCUNE &&
          (EnPanne(FOW_ETAPE_RENOMME) || ::rename(tmp.c_str(), cible.c_str()) != 0))
        e = {FOW_ETAPE_RENOMME, errno};
      if (e.etape != FOW_ETAPE_AUCUNE) ::unlink(tmp.c_str());
    }
  }
  if (e.etape == FOW_ETAPE_AUCUNE) {
    // The rename is durable only once the folder is: sync it.
    int d = ::open(Dossier(cible).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (EnPanne(FOW_ETAPE_SYNCHRO_DOSSIER) || d < 0 || ::fsync(d) != 0)
      e = {FOW_ETAPE_SYNCHRO_DOSSIER, errno};
    if (d >= 0) ::close(d);
  }
  if (e.err == 0 && e.etape != FOW_ETAPE_AUCUNE) e.err = EIO;  // a failure always carries a reason
  if (echec) *echec = e;
  return e.etape == FOW_ETAPE_SYNCHRO_DOSSIER ? 0 : e.etape;
}

void FowPanneEcriture(int etape, int err) {
  panneErr = err;
  panneEtape = etape;
}

std::string FowDossierUtilisateur(const char *variable, const char *defaut) {
  const char *valeur = std::getenv(variable);
  if (valeur && valeur[0] == '/') return valeur;  // a relative value is ignored, as the XDG rules say
  const char *home = std::getenv("HOME");
  if (!home || home[0] != '/') return "";
  std::string base = home;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return (base == "/" ? "" : base) + "/" + defaut;
}
