// Buffered files over the POSIX calls: a file number per open file, a block
// of 4096 bytes held per file, absolute seeks, reads and writes through it.
#include "layer/fow.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "layer/fowfic.h"
#include "layer/gow.h"

int32_t FOWFICOUVERT[FOW_NBFIC];
SFOWFIC FOWFIC[FOW_NBFIC];

namespace {

enum : uint16_t {
  ETAT_LECTURE = 1,   // opened for reading
  ETAT_ECRITURE = 2,  // opened for writing
  ETAT_MODIFIE = 4,   // the buffer holds bytes not yet written back
};

unsigned long appels = 0;

// A bare name opened as a path of its own, set before the game starts.
std::string nomAssigne, cheminAssigne;

bool Ouvert(int fic) { return fic >= 0 && fic < FOW_NBFIC && FOWFICOUVERT[fic] != 0; }

// The system calls, each counted.
int SysOpen(const char *chemin, int drapeaux) {
  appels++;
  return ::open(chemin, drapeaux | O_CLOEXEC, 0666);
}
void SysSeek(int h, off_t decalage) {
  appels++;
  // The result is not looked at: the callers pass offsets they have checked
  // (0 or more, within what a block number counts), which lseek accepts on
  // a regular file.
  ::lseek(h, decalage, SEEK_SET);
}
int SysClose(int h) {
  appels++;
  return ::close(h);
}

// Fills buf with up to n bytes from the file's current position; fewer only
// at the end of the file. Returns the count read, 0 when the first read fails.
int32_t LitTout(int h, char *buf, int32_t n) {
  int32_t lu = 0;
  while (lu < n) {
    appels++;
    ssize_t r = ::read(h, buf + lu, static_cast<size_t>(n - lu));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    lu += static_cast<int32_t>(r);
  }
  return lu;
}

// Writes all n bytes at the file's current position; false if the system refused.
bool EcritTout(int h, const char *src, uint64_t n) {
  while (n > 0) {
    appels++;
    ssize_t r = ::write(h, src, static_cast<size_t>(std::min<uint64_t>(n, 1u << 30)));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    src += r;
    n -= static_cast<uint64_t>(r);
  }
  return true;
}

// Opens one candidate path in the given mode, with the lock the mode asks
// for: exclusive for a created file, shared otherwise, so that no one reads
// or writes a file while it is being created. -1 if not a usable file.
int OuvreChemin(const std::string &chemin, int mode) {
  int drapeaux = mode == 1 ? (O_WRONLY | O_CREAT) : mode == 2 ? O_RDONLY : O_RDWR;
  // Departs for safety: opened without blocking, so a FIFO or a device at
  // the name never holds the program, and anything but a regular file is
  // refused as a missing one is; then the file reads as any other.
  int h = SysOpen(chemin.c_str(), drapeaux | O_NONBLOCK);
  if (h < 0) return -1;
  struct stat st;
  appels++;
  if (::fstat(h, &st) != 0 || !S_ISREG(st.st_mode)) {
    SysClose(h);
    return -1;
  }
  appels++;
  if (::fcntl(h, F_SETFL, ::fcntl(h, F_GETFL) & ~O_NONBLOCK) != 0) {
    SysClose(h);
    return -1;
  }
  appels++;
  if (::flock(h, (mode == 1 ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    SysClose(h);
    return -1;
  }
  // Truncate only once the lock is ours, so a file in use is left whole.
  if (mode == 1) {
    appels++;
    if (::ftruncate(h, 0) != 0) {
      SysClose(h);
      return -1;
    }
  }
  return h;
}

// The folder of the running program, with a trailing '/', or "" if unknown.
std::string DossierProgramme() {
  std::vector<char> chemin(4096);
  ssize_t n = ::readlink("/proc/self/exe", chemin.data(), chemin.size() - 1);
  if (n <= 0) return "";
  std::string s(chemin.data(), static_cast<size_t>(n));
  return s.substr(0, s.rfind('/') + 1);
}

// Adds each folder of a colon-separated list, followed by "/tuilerondo/".
// A relative folder is ignored, as the XDG rules say.
void AjouteListe(std::vector<std::string> &dossiers, const std::string &liste) {
  size_t debut = 0;
  while (debut <= liste.size()) {
    size_t fin = liste.find(':', debut);
    if (fin == std::string::npos) fin = liste.size();
    if (fin > debut && liste[debut] == '/')
      dossiers.push_back(liste.substr(debut, fin - debut) + "/tuilerondo/");
    debut = fin + 1;
  }
}

// Where a bare name is looked for, in order: the program's folder, the
// current folder, the installed data folder (share/tuilerondo beside the
// program's bin/, wherever the prefix was moved to, then the one the build
// was configured for), then the XDG data folders. Never the program search
// path.
std::vector<std::string> DossiersDeRecherche() {
  std::vector<std::string> dossiers;
  std::string prog = DossierProgramme();
  if (!prog.empty()) dossiers.push_back(prog);
  dossiers.push_back("");
  if (!prog.empty()) dossiers.push_back(prog + "../share/tuilerondo/");
#ifdef TUILERONDO_DATADIR
  dossiers.push_back(std::string(TUILERONDO_DATADIR) + "/");
#endif
  const std::string data_home = FowDossierUtilisateur("XDG_DATA_HOME", ".local/share");
  if (!data_home.empty()) AjouteListe(dossiers, data_home);
  const char *data_dirs = std::getenv("XDG_DATA_DIRS");
  AjouteListe(dossiers, data_dirs && *data_dirs ? data_dirs : "/usr/local/share:/usr/share");
  return dossiers;
}

// Opens nom: a name with a folder part as given, a bare name where the
// search finds it first. A file to create goes to the current folder.
int OuvreFichier(const char *nom, int mode) {
  if (!cheminAssigne.empty() && nomAssigne == nom) return OuvreChemin(cheminAssigne, mode);
  if (mode == 1 || std::strchr(nom, '/')) return OuvreChemin(nom, mode);
  for (const std::string &dossier : DossiersDeRecherche()) {
    int h = OuvreChemin(dossier + nom, mode);
    if (h >= 0) return h;
  }
  return -1;
}

}  // namespace

void FowNomAssigne(const char *nom, const char *chemin) {
  nomAssigne = nom ? nom : "";
  cheminAssigne = chemin ? chemin : "";
}

const char *FowNomChemin(const char *nom) {
  return !cheminAssigne.empty() && nom && nomAssigne == nom ? cheminAssigne.c_str() : nom;
}

// Looks at each place as the search does, without opening anything (a
// FIFO there would hold the program up). The current folder is named in
// full, so that each line says where.
void FowDitRecherche(const char *nom) {
  if (!nom || !*nom) return;
  std::vector<std::string> chemins;
  if (!cheminAssigne.empty() && nomAssigne == nom) {
    chemins.push_back(cheminAssigne);
  } else if (std::strchr(nom, '/')) {
    chemins.push_back(nom);
  } else {
    for (const std::string &dossier : DossiersDeRecherche()) {
      char ici[4096];
      if (dossier.empty() && ::getcwd(ici, sizeof ici)) chemins.push_back(std::string(ici) + "/" + nom);
      else chemins.push_back(dossier + nom);
    }
  }
  for (const std::string &chemin : chemins) {
    struct stat st;
    const char *raison = "found, but the game cannot use it";
    bool trouve = false;
    if (::stat(chemin.c_str(), &st) != 0) raison = std::strerror(errno);
    else if (S_ISDIR(st.st_mode)) raison = "a folder, not a file";
    else if (!S_ISREG(st.st_mode)) raison = "not a plain file";
    else if (::access(chemin.c_str(), R_OK) != 0) raison = std::strerror(errno);
    else trouve = true;
    std::fprintf(stderr, "tuilerondo: %s: %s\n", chemin.c_str(), raison);
    if (trouve) break;  // the search stops at the first file it can open
  }
}

// Opens a file in mode 1 (create, write only, exclusive), 2 (read only) or
// 3 (read and write) and gives back its number. Called by the level reader.
int FowOuvre(int *fic, const char *nom, int mode) {
  int i = 0;
  while (i < FOW_NBFIC && FOWFICOUVERT[i] != 0) i++;
  if (i == FOW_NBFIC) return 1;
  uint16_t etat;
  switch (mode) {
    case 1: etat = ETAT_ECRITURE; break;
    case 2: etat = ETAT_LECTURE; break;
    case 3: etat = ETAT_LECTURE | ETAT_ECRITURE; break;
    default: return 5;
  }
  if (!nom || !*nom || std::strlen(nom) > FOW_NOMMAX) return 4;
  int h = OuvreFichier(nom, mode);
  if (h < 0) return 4;
  char *buffer = nullptr;
  if (GowAlloueMem(&buffer, FOW_TAILLEBLOC) != 0 || !buffer) {
    SysClose(h);  // the slot stays free, and so does the handle
    return 4;
  }
  FOWFIC[i] = SFOWFIC{h, buffer, etat, -1, 0, 0};
  FOWFICOUVERT[i] = 1;
  *fic = i;
  return 0;
}

// Closes a file number, writing back what the buffer still holds.
int FowFerme(int fic) {
  if (!Ouvert(fic)) return 3;
  SFOWFIC &f = FOWFIC[fic];
  if ((f.etat & ETAT_ECRITURE) && (f.etat & ETAT_MODIFIE)) FowFlushBuffer(fic);
  if (f.hfic >= 0 && SysClose(f.hfic) != 0) {
    // The system releases the descriptor even when close fails: forget it,
    // so that closing again cannot close another file that took its number.
    f.hfic = -1;
    return 4;
  }
  GowFreeMem(f.buffer);
  f = SFOWFIC{};
  FOWFICOUVERT[fic] = 0;
  return 0;
}

// Reads the next block once the one held is used up; called before and
// during every read and after a block is written back.
int FowVerifBuffer(int fic) {
  if (!Ouvert(fic)) return 3;
  SFOWFIC &f = FOWFIC[fic];
  // Departs for safety: a position past the valid bytes (a seek past the end
  // of the last block) counts as used up too, so the read finds the end.
  if (f.position >= f.nbvalide) {
    f.nbvalide = f.hfic >= 0 ? LitTout(f.hfic, f.buffer, FOW_TAILLEBLOC) : 0;
    f.position = 0;
    f.bloc++;
  }
  return 0;
}

// Copies up to n bytes from the current position; fewer at the end of the file.
unsigned long FowPrendBuffer(int fic, void *dst, unsigned long n) {
  if (!Ouvert(fic)) return 0;  // departs for safety: nothing to read from
  SFOWFIC &f = FOWFIC[fic];
  char *vers = static_cast<char *>(dst);
  unsigned long copie = 0;
  FowVerifBuffer(fic);
  while (copie < n && f.position < f.nbvalide) {
    unsigned long m = std::min<unsigned long>(n - copie, static_cast<unsigned long>(f.nbvalide - f.position));
    std::memcpy(vers + copie, f.buffer + f.position, m);
    f.position += static_cast<int32_t>(m);
    copie += m;
    FowVerifBuffer(fic);
  }
  return copie;
}

// Moves to an absolute offset. A read-side file loads the block holding it,
// unless that block is already held.
int FowSaute(int fic, long decalage) {
  if (!Ouvert(fic)) return 3;
  // Departs for safety: an offset before the start, or beyond what the block
  // number can count, would put the buffer position outside the buffer.
  if (decalage < 0 || decalage / FOW_TAILLEBLOC >= INT32_MAX) return 4;
  SFOWFIC &f = FOWFIC[fic];
  int32_t k = static_cast<int32_t>(decalage / FOW_TAILLEBLOC);
  if (!(f.etat & ETAT_LECTURE)) {
    SysSeek(f.hfic, decalage);
    return 0;
  }
  if (k != f.bloc) {
    if (f.etat & ETAT_MODIFIE) FowFlushBuffer(fic);
    SysSeek(f.hfic, static_cast<off_t>(k) * FOW_TAILLEBLOC);
    f.nbvalide = 0;
    f.position = 0;
    FowVerifBuffer(fic);
    f.bloc = k;
  }
  f.position = static_cast<int32_t>(decalage % FOW_TAILLEBLOC);
  return 0;
}

// Writes the held block back to its place in the file, if it was changed.
int FowFlushBuffer(int fic) {
  if (!Ouvert(fic)) return 3;
  SFOWFIC &f = FOWFIC[fic];
  if (f.bloc < 0 || !(f.etat & ETAT_MODIFIE)) return 0;
  SysSeek(f.hfic, static_cast<off_t>(f.bloc) * FOW_TAILLEBLOC);
  EcritTout(f.hfic, f.buffer, static_cast<uint64_t>(f.nbvalide));  // the result is not looked at
  f.etat &= static_cast<uint16_t>(~ETAT_MODIFIE);
  return 0;
}

// Writes n bytes: straight to the file until a block is held (always for a
// created file), through the held block after that.
int FowEcritBuffer(int fic, const void *src, unsigned n) {
  if (!Ouvert(fic)) return 3;
  SFOWFIC &f = FOWFIC[fic];
  const char *de = static_cast<const char *>(src);
  if (f.bloc == -1 || !(f.etat & ETAT_LECTURE)) return EcritTout(f.hfic, de, n) ? 0 : 4;
  // Departs for safety: a write after a seek past the end fills the gap
  // with zeros, not with what the buffer held before.
  if (f.position > f.nbvalide)
    std::memset(f.buffer + f.nbvalide, 0, static_cast<size_t>(f.position - f.nbvalide));
  uint64_t reste = n;
  for (;;) {
    if (static_cast<uint64_t>(f.position) + reste < FOW_TAILLEBLOC) {
      std::memcpy(f.buffer + f.position, de, reste);
      f.position += static_cast<int32_t>(reste);
      f.nbvalide = std::max(f.nbvalide, f.position);
      f.etat |= ETAT_MODIFIE;
      return 0;
    }
    // The data reaches the end of the block: fill it, write it back and go
    // on in the next block. Departs for safety: this repeats for every block
    // boundary the data crosses, so a long write never runs past the buffer.
    uint64_t m = static_cast<uint64_t>(FOW_TAILLEBLOC - f.position);
    std::memcpy(f.buffer + f.position, de, m);
    de += m;
    reste -= m;
    f.position = FOW_TAILLEBLOC;
    f.nbvalide = FOW_TAILLEBLOC;
    f.etat |= ETAT_MODIFIE;
    FowFlushBuffer(fic);
    FowVerifBuffer(fic);
    if (reste == 0) return 0;
  }
}

// Counted system calls, for tests.
unsigned long FowAppelsSysteme() { return appels; }
