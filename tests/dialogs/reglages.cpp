// A temporary XDG_CONFIG_HOME for the whole test program. It is set by a
// static object, so it is in place before main and before the first settings
// file is looked up (the settings keep the folder they found first).
#include "reglages.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

struct DossierReglages {
  std::string chemin;
  DossierReglages() {
    char modele[] = "/tmp/tuilerondo-reglages-XXXXXX";
    const char *d = mkdtemp(modele);
    chemin = d ? d : "/tmp";
    setenv("XDG_CONFIG_HOME", chemin.c_str(), 1);
  }
  ~DossierReglages() {
    std::error_code ec;
    if (chemin != "/tmp") std::filesystem::remove_all(chemin, ec);
  }
};

DossierReglages &Dossier() {
  static DossierReglages d;
  return d;
}

// Makes sure the folder is set before main runs.
[[maybe_unused]] const bool dossier_pret = !Dossier().chemin.empty();

}  // namespace

std::string DossierTemporaireReglages() { return Dossier().chemin; }

std::string FichierReglages() { return Dossier().chemin + "/Quintavell/TUILROND.ini"; }

void EffaceReglages() {
  std::error_code ec;
  std::filesystem::remove_all(FichierReglages(), ec);
}

std::string LitFichier(const std::string &chemin) {
  std::ifstream f(chemin, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void EcritFichier(const std::string &chemin, const std::string &octets) {
  std::filesystem::create_directories(std::filesystem::path(chemin).parent_path());
  {
    std::ofstream f(chemin, std::ios::binary | std::ios::trunc);
    f << octets;
  }
  // Qt keeps what it last read of a settings file and reads it again only
  // when its size or time has changed; two files written within one tick of
  // the file-system clock could share both. Each file here gets a time of
  // its own, so the next read sees the new bytes.
  static int n = 0;
  std::filesystem::last_write_time(chemin,
                                   std::filesystem::file_time_type::clock::now() + std::chrono::seconds(++n));
}
