// Mounts for tests, through mount(2) and umount2(2).
#include "support/disque.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

std::string Montage::Tmpfs(const std::string &dossier, const char *taille) {
  const std::string options = std::string("size=") + taille;
  if (::mount("tmpfs", dossier.c_str(), "tmpfs", 0, options.c_str()) != 0)
    return std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
  // Set only once the mount holds; while dossier_ is empty the destructor unmounts nothing.
  dossier_ = dossier;
  return "";
}

std::string Montage::LectureSeule(const std::string &dossier) {
  if (::mount(dossier.c_str(), dossier.c_str(), nullptr, MS_BIND, nullptr) != 0)
    return std::string("cannot bind-mount here: ") + std::strerror(errno);
  // Recorded before the remount, so the destructor takes the bind off even if that step fails.
  dossier_ = dossier;
  // Linux ignores MS_RDONLY in the call that creates a bind, hence this second call.
  if (::mount(nullptr, dossier.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
    return std::string("cannot make the bind read-only: ") + std::strerror(errno);
  return "";
}

std::string Montage::Ecrivable() {
  // Leaving out MS_RDONLY clears the flag; the bind itself stays for the destructor.
  if (::mount(nullptr, dossier_.c_str(), nullptr, MS_REMOUNT | MS_BIND, nullptr) != 0)
    return std::string("cannot make the bind writable: ") + std::strerror(errno);
  return "";
}

Montage::~Montage() {
  // MNT_DETACH works even while a file there is open, where a plain unmount fails with EBUSY.
  if (!dossier_.empty()) ::umount2(dossier_.c_str(), MNT_DETACH);
}

bool Remplit(const std::string &fichier) {
  int h = ::open(fichier.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (h < 0) return false;
  const std::string bloc(4096, 'x');
  // A full disk ends the loop: write then returns -1.
  while (::write(h, bloc.data(), bloc.size()) > 0) {}
  while (::write(h, "x", 1) > 0) {}  // the last bytes of a block
  ::close(h);
  return true;
}
