// Fuzz target: the settings read at start. Whatever bytes the settings file
// holds, reading the best scores and the speed keeps the speed at 0, 1 or 2,
// a value read into a buffer of any size stays inside it (or gives the
// default, cut to fit), and what the game stores at exit reads back as the
// same table and speed.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "dialogs/bstenreg.h"
#include "engine/sprdata.h"
#include "layer/gowvar.h"

namespace {

std::string fichier;  // the settings file that each run writes

// Once per process: a private config folder, as the tests use; in memory
// where there is a memory file system, since every store syncs the file.
void DossierDeTravail() {
  if (!fichier.empty()) return;
  char enmemoire[] = "/dev/shm/tuilerondo-fuzz-reglages-XXXXXX";
  char surdisque[] = "/tmp/tuilerondo-fuzz-reglages-XXXXXX";
  char *modele = mkdtemp(enmemoire);
  if (!modele) modele = mkdtemp(surdisque);
  if (!modele) std::abort();
  setenv("XDG_CONFIG_HOME", modele, 1);
  std::string dossier = std::string(modele) + "/Quintavell";
  if (mkdir(dossier.c_str(), 0700) != 0) std::abort();
  fichier = dossier + "/TUILROND.ini";
  static std::string racine = modele;
  std::atexit([] { std::filesystem::remove_all(racine); });
  std::strcpy(SprMotSeg.applnom, "TUILROND");
}

const char *const NOMS[] = {"BSTSCR0", "BSTSCR1", "BSTSCR2", "BSTLVL0", "BSTLVL1", "BSTLVL2", "SPEED"};

// GowVarLit into a heap buffer of exactly taille bytes, so that one byte
// more is a finding; the text is the stored value that fits, or the default.
void LitDansTampon(const char *nom, int32_t taille) {
  std::unique_ptr<char[]> t(new char[static_cast<size_t>(taille)]);
  std::memset(t.get(), 'z', static_cast<size_t>(taille));
  const char *defaut = "1234567890";
  int32_t r = GowVarLit("TUILROND", nom, defaut, t.get(), taille);
  if (std::memchr(t.get(), 0, static_cast<size_t>(taille)) == nullptr) std::abort();  // always ended
  if (r == 2) {
    size_t n = std::strlen(t.get());
    if (n != std::min<size_t>(std::strlen(defaut), static_cast<size_t>(taille) - 1)) std::abort();
    if (std::strncmp(t.get(), defaut, n) != 0) std::abort();
  } else if (r != 0) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *octets, size_t n) {
  DossierDeTravail();
  FILE *f = std::fopen(fichier.c_str(), "wb");
  if (!f) std::abort();
  if (n && std::fwrite(octets, 1, n, f) != n) std::abort();
  std::fclose(f);
  // Qt reads a settings file again only when its size or time has changed:
  // each run's file gets a time of its own, so no run reads the last one's.
  static int numero = 0;
  std::filesystem::last_write_time(
      fichier, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(++numero));

  BestLit();
  if (SprMotSeg.idelai < 0 || SprMotSeg.idelai > 2) std::abort();
  for (const char *nom : NOMS)
    for (int32_t taille : {1, 8}) LitDansTampon(nom, taille);

  int32_t scr[3], lvl[3];
  for (int i = 0; i < 3; i++) {
    scr[i] = SprMotSeg.bstscr[i];
    lvl[i] = SprMotSeg.bstlvl[i];
  }
  int32_t vitesse = SprMotSeg.idelai;
  BestEcrit();
  for (int i = 0; i < 3; i++) {
    SprMotSeg.bstscr[i] = -7;
    SprMotSeg.bstlvl[i] = -7;
  }
  SprMotSeg.idelai = -7;
  BestLit();
  for (int i = 0; i < 3; i++)
    if (SprMotSeg.bstscr[i] != scr[i] || SprMotSeg.bstlvl[i] != lvl[i]) std::abort();
  if (SprMotSeg.idelai != vitesse) std::abort();
  return 0;
}
