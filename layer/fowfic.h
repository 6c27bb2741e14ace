// Whole files: one capped read, one atomic write, and the per-user folders
// where stored files go. Plain POSIX, no Qt: the level tool uses it too.
#pragma once
#include <cstddef>
#include <string>

// The steps of an atomic write, in the order they run. A failure names its
// step, so that a message can say what the system refused.
enum : int {
  FOW_ETAPE_AUCUNE = 0,       // no failure
  FOW_ETAPE_OUVRE,            // the temporary file beside the target is made
  FOW_ETAPE_ECRIT,            // the bytes go into it
  FOW_ETAPE_VIDE,             // what is still buffered goes to the system
  FOW_ETAPE_SYNCHRO,          // the file's bytes reach the disk (fsync)
  FOW_ETAPE_FERME,            // the temporary file is closed
  FOW_ETAPE_RENOMME,          // it takes the target's name
  FOW_ETAPE_SYNCHRO_DOSSIER,  // the folder's new entry reaches the disk
  FOW_NB_ETAPES,
};

// Why a read or a write failed: the step and the system's errno.
struct SFOWECHEC {
  int etape;
  int err;
};

// The step's name as a message says it ("open", "write", ...).
const char *FowEtapeNom(int etape);
// "cannot write: No space left on device", for a message about a file.
std::string FowEchecTexte(const SFOWECHEC &echec);

// Reads the whole of chemin, at most max bytes, into octets. Opened without
// blocking and refused unless a regular file, so a FIFO or a device never
// holds the caller; a file larger than max (on disk or while read) is
// refused unread. "" when read, else the reason in a few words, with the
// errno behind it in *err when err is given (EFBIG for a file too large,
// ENODEV for what is not a regular file).
std::string FowLitEntier(const char *chemin, size_t max, std::string *octets, int *err = nullptr);

// Makes the folder and the folders above it that are missing. 0, or errno.
int FowCreeDossiers(const std::string &dossier);

// Puts n bytes in place as file chemin, whole or not at all: a temporary
// file in the same folder is written, flushed, synced and renamed over
// chemin, then the folder is synced. The new file keeps the permissions of
// the file it replaces, or takes mode (the umask applied) when there was
// none. Returns 0 when the new file is in place. Otherwise the step that
// failed: chemin is exactly as it was, the temporary file is gone, and
// echec (when given) holds the step and errno. A failure of the last step
// only, the folder's sync, returns 0 with echec filled: the new file is in
// place, only its durability is in doubt.
int FowEcritAtomique(const char *chemin, const void *octets, size_t n, unsigned mode, SFOWECHEC *echec);

// For tests: every later atomic write fails at step etape with errno err,
// as if the system had refused it there, until called with etape 0.
void FowPanneEcriture(int etape, int err);

// A per-user base folder as the XDG rules give it: the variable's value when
// it is an absolute path, else defaut (".config", ".local/share") under the
// home folder. "" when there is none: HOME unset, empty or relative.
std::string FowDossierUtilisateur(const char *variable, const char *defaut);
