// File systems a test mounts under its own folders, to meet a full disk or
// a read-only folder for real. Mounting needs root (CI runs as root); a test
// skips, saying why, where it cannot.
#pragma once
#include <string>

// A mount over dossier, taken off when the object goes.
class Montage {
 public:
  // A tmpfs of taille bytes ("16k") over dossier. "" when mounted, else
  // the reason.
  std::string Tmpfs(const std::string &dossier, const char *taille);
  // dossier itself bound over itself, read-only (for root too). "" when
  // mounted, else the reason.
  std::string LectureSeule(const std::string &dossier);
  // The read-only bind made writable again. "" when done, else the reason.
  std::string Ecrivable();
  ~Montage();

 private:
  std::string dossier_;
};

// Fills the file system of fichier's folder to its last byte with a file
// named fichier. False when the file cannot be made.
bool Remplit(const std::string &fichier);
