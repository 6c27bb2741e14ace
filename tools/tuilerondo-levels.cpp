// tuilerondo-levels: builds the level file from text pictures, dumps a
// level file back to text, and checks levels.
//
//   tuilerondo-levels build OUT SOURCE...   text levels to a level file
//   tuilerondo-levels dump FILE FOLDER      a level file to FOLDER/01.txt ...
//   tuilerondo-levels check SOURCE...       report what keeps levels from play
//
// A SOURCE is a .txt file (one level), a folder (its .txt files in name
// order) or, for check, a level file. Exit status: 0 fine, 1 problems found,
// 2 bad usage or a file that cannot be read or written.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tools/niveaux.h"

namespace {

namespace fs = std::filesystem;

// Reads a whole file; false when it cannot be read.
bool LitFichier(const std::string &chemin, std::string &octets) {
  std::ifstream in(chemin, std::ios::binary);
  if (!in) return false;
  octets.assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad();
}

// Writes a file whole or not at all: to a temporary file beside it, flushed
// to the disk, then renamed over the target.
bool EcritAtomique(const std::string &chemin, const std::string &octets) {
  std::string modele = chemin + ".XXXXXX";
  int h = ::mkstemp(modele.data());
  if (h < 0) {
    std::cerr << chemin << ": cannot write: " << std::strerror(errno) << "\n";
    return false;
  }
  const char *p = octets.data();
  size_t reste = octets.size();
  bool ok = true;
  while (ok && reste > 0) {
    ssize_t n = ::write(h, p, reste);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else {
      p += n;
      reste -= static_cast<size_t>(n);
    }
  }
  ok = ok && ::fchmod(h, 0644) == 0 && ::fsync(h) == 0;
  ok = ::close(h) == 0 && ok;
  ok = ok && ::rename(modele.c_str(), chemin.c_str()) == 0;
  if (!ok) {
    std::cerr << chemin << ": cannot write: " << std::strerror(errno) << "\n";
    ::unlink(modele.c_str());
  }
  return ok;
}

// A text level is a .txt file; anything else given to check is a level file.
bool EstTexte(const fs::path &p) { return p.extension() == ".txt"; }

// The files a list of sources stands for: folders give their .txt files in
// name order. False when a source does not exist.
bool Developpe(const std::vector<std::string> &sources, std::vector<std::string> &fichiers) {
  for (const std::string &s : sources) {
    std::error_code err;
    if (fs::is_directory(s, err)) {
      std::vector<std::string> dedans;
      for (const auto &e : fs::directory_iterator(s, err))
        if (e.is_regular_file() && EstTexte(e.path())) dedans.push_back(e.path().string());
      std::sort(dedans.begin(), dedans.end());
      if (dedans.empty()) std::cerr << s << ": no .txt level in this folder\n";
      fichiers.insert(fichiers.end(), dedans.begin(), dedans.end());
    } else if (fs::exists(s, err)) {
      fichiers.push_back(s);
    } else {
      std::cerr << s << ": no such file or folder\n";
      return false;
    }
  }
  return true;
}

// Prints the messages of a command, one a line, on the error stream.
void Affiche(const std::vector<std::string> &messages) {
  for (const std::string &m : messages) std::cerr << m << "\n";
}

// Reads and checks every source. Text levels are numbered in the order
// given; a level file's levels are numbered within it.
int LitSources(const std::vector<std::string> &sources, bool fichiers_niveaux_permis,
               std::vector<std::string> &niveaux, std::vector<std::string> &messages) {
  std::vector<std::string> fichiers;
  if (!Developpe(sources, fichiers)) return 2;
  for (const std::string &f : fichiers) {
    std::string octets;
    if (!LitFichier(f, octets)) {
      std::cerr << f << ": cannot read\n";
      return 2;
    }
    if (EstTexte(f)) {
      int numero = static_cast<int>(niveaux.size()) + 1;
      std::string cellules = NiveauDepuisTexte(f, numero, octets, messages);
      VerifieNiveau(f, numero, cellules, messages);
      niveaux.push_back(cellules);
    } else if (fichiers_niveaux_permis) {
      std::vector<std::string> dedans = NiveauxDepuisFichier(f, octets, messages);
      for (size_t k = 0; k < dedans.size(); k++) VerifieNiveau(f, static_cast<int>(k) + 1, dedans[k], messages);
    } else {
      std::cerr << f << ": not a .txt level\n";
      return 2;
    }
  }
  if (niveaux.empty() && !fichiers_niveaux_permis) {
    std::cerr << "no level to build\n";
    return 2;
  }
  return 0;
}

// build: every level must pass its checks, or nothing is written.
int Construit(const std::string &sortie, const std::vector<std::string> &sources) {
  std::vector<std::string> niveaux, messages;
  if (int r = LitSources(sources, false, niveaux, messages)) return r;
  if (niveaux.size() > 32767) messages.push_back("more than 32767 levels");
  if (!messages.empty()) {
    Affiche(messages);
    std::cerr << sortie << ": not written\n";
    return 1;
  }
  return EcritAtomique(sortie, FichierDepuisNiveaux(niveaux)) ? 0 : 2;
}

// dump: one picture per level, named by its number; warns of what is broken.
int Deverse(const std::string &entree, const std::string &dossier) {
  std::string octets;
  if (!LitFichier(entree, octets)) {
    std::cerr << entree << ": cannot read\n";
    return 2;
  }
  std::vector<std::string> messages;
  std::vector<std::string> niveaux = NiveauxDepuisFichier(entree, octets, messages);
  Affiche(messages);
  if (niveaux.empty()) return 1;
  std::error_code err;
  fs::create_directories(dossier, err);
  int chiffres = std::max<int>(2, static_cast<int>(std::to_string(niveaux.size()).size()));
  for (size_t k = 0; k < niveaux.size(); k++) {
    std::string nom = std::to_string(k + 1);
    nom.insert(0, static_cast<size_t>(chiffres) - nom.size(), '0');
    if (!EcritAtomique((fs::path(dossier) / (nom + ".txt")).string(), TexteDepuisNiveau(niveaux[k]))) return 2;
  }
  return messages.empty() ? 0 : 1;
}

// check: prints every problem; fails if there is one.
int Verifie(const std::vector<std::string> &sources) {
  std::vector<std::string> niveaux, messages;
  if (int r = LitSources(sources, true, niveaux, messages)) return r;
  Affiche(messages);
  return messages.empty() ? 0 : 1;
}

// Any other command line.
int Usage() {
  std::cerr << "usage: tuilerondo-levels build OUT SOURCE...\n"
               "       tuilerondo-levels dump FILE FOLDER\n"
               "       tuilerondo-levels check SOURCE...\n"
               "A SOURCE is a .txt level, a folder of them, or (for check) a level file.\n";
  return 2;
}

}  // namespace

int main(int argc, char **argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 3 && args[0] == "build") return Construit(args[1], {args.begin() + 2, args.end()});
  if (args.size() == 3 && args[0] == "dump") return Deverse(args[1], args[2]);
  if (args.size() >= 2 && args[0] == "check") return Verifie({args.begin() + 1, args.end()});
  return Usage();
}
