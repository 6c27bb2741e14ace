// tuilerondo-levels: builds the level file from text pictures, dumps a
// level file back to text, checks levels and draws a level as a picture.
//
//   tuilerondo-levels build OUT SOURCE...        text levels to a level file
//   tuilerondo-levels dump [--force] FILE FOLDER  a level file to FOLDER/01.txt ...
//   tuilerondo-levels check SOURCE...            report what keeps levels from play
//   tuilerondo-levels preview [--zoom N] LEVEL.txt OUT.png
//   tuilerondo-levels preview [--zoom N] FILE NUMBER OUT.png
//
// A SOURCE is a .txt file (one level), a folder (its .txt files in the
// order of the numbers in their names) or, for check, a level file. Exit
// status: 0 fine, 1 problems found, 2 bad usage or a file that cannot be
// read or written.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "layer/fowfic.h"
#include "playfield/mbdecors.h"
#include "tools/apercu.h"
#include "tools/niveaux.h"

namespace {

namespace fs = std::filesystem;

// The most a source may hold. A text level is at most 24 short lines; a
// level file at most NIV_FICHIER_MAX bytes. Anything larger is not a level,
// and is not read whole into memory.
const size_t TEXTE_MAX = 64 * 1024;
const size_t FICHIER_MAX = NIV_FICHIER_MAX;

const char USAGE[] =
    "usage: tuilerondo-levels build OUT SOURCE...\n"
    "       tuilerondo-levels dump [--force] FILE FOLDER\n"
    "       tuilerondo-levels check SOURCE...\n"
    "       tuilerondo-levels preview [--zoom N] LEVEL.txt OUT.png\n"
    "       tuilerondo-levels preview [--zoom N] FILE NUMBER OUT.png\n"
    "       tuilerondo-levels --help | --version\n";

const char AIDE[] =
    "\n"
    "Builds, dumps, checks and draws Tuilerondo levels.\n"
    "\n"
    "  build OUT SOURCE...  write the levels of the SOURCEs into the level file OUT,\n"
    "                       if every level passes its checks\n"
    "  dump FILE FOLDER     write each level of the level file FILE as FOLDER/01.txt ...\n"
    "  check SOURCE...      report what keeps a level from being played to its end\n"
    "  preview              draw a level's play field into a PNG picture\n"
    "\n"
    "A SOURCE is a .txt level, a folder of them (taken in the order of the numbers\n"
    "in their names: 9.txt before 10.txt), or, for check, a level file.\n"
    "\n"
    "  --force    dump: remove the .txt files FOLDER already holds first\n"
    "  --zoom N   preview: draw each pixel N x N (1 to 8; 1 if not given)\n"
    "  --help     show this help\n"
    "  --version  show the version\n"
    "\n"
    "Problems are written as FILE:LINE:COLUMN: level N: what, one a line, on\n"
    "standard error. Exit status: 0 fine, 1 problems found, 2 bad usage or a file\n"
    "that cannot be read or written.\n";

int ErreurUsage(const std::string &quoi) {
  std::cerr << "tuilerondo-levels: " << quoi << "\n" << USAGE;
  return 2;
}

bool FinitPar(const std::string &nom, const std::string &fin) {
  if (nom.size() < fin.size()) return false;
  for (size_t i = 0; i < fin.size(); i++)
    if (std::tolower(static_cast<unsigned char>(nom[nom.size() - fin.size() + i])) != fin[i]) return false;
  return true;
}

// A text level is a .txt file; anything else given to check is a level file.
bool EstTexte(const std::string &chemin) { return fs::path(chemin).extension() == ".txt"; }

// Reads a whole regular file of at most max bytes; false, with the reason,
// when it cannot. Opened without blocking, so a FIFO or a device is refused
// at once instead of waiting for a writer or reading without end.
bool LitFichier(const std::string &chemin, size_t max, std::string &octets, std::string &raison) {
  int err = 0;
  raison = FowLitEntier(chemin.c_str(), max, &octets, &err);
  if (err == EFBIG) raison += ": not a level";
  return raison.empty();
}

// Writes a file whole or not at all, through the file layer: a temporary
// file beside it, flushed to the disk, then renamed over the target. A new
// file is readable by all (0644, as the umask allows); a replaced one keeps
// its permissions.
bool EcritAtomique(const std::string &chemin, const std::string &octets) {
  SFOWECHEC echec{};
  bool ok = FowEcritAtomique(chemin.c_str(), octets.data(), octets.size(), 0644, &echec) == 0;
  if (echec.etape != FOW_ETAPE_AUCUNE) std::cerr << chemin << ": " << FowEchecTexte(echec) << "\n";
  return ok;
}

bool EstDossier(const std::string &chemin) {
  struct stat st {};
  return ::stat(chemin.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The .txt files of a folder, in the order of the numbers in their names.
// Every other entry is named in a warning. False, with the reason, when the
// folder cannot be listed.
bool ListeDossier(const std::string &dossier, std::vector<std::string> &textes, bool avertit,
                  std::string &raison) {
  std::error_code err;
  std::vector<std::string> autres;
  fs::directory_iterator it(dossier, err);
  for (; !err && it != fs::directory_iterator(); it.increment(err)) {
    // Only the name decides: a .txt entry that cannot be read is reported
    // when it is read, with the reason.
    std::string nom = it->path().filename().string();
    (EstTexte(nom) ? textes : autres).push_back(nom);
  }
  if (err) {
    raison = err.message();
    return false;
  }
  std::sort(textes.begin(), textes.end(), AvantParNumero);
  std::sort(autres.begin(), autres.end(), AvantParNumero);
  for (std::string &t : textes) t = (fs::path(dossier) / t).string();
  if (avertit)
    for (const std::string &a : autres)
      std::cerr << (fs::path(dossier) / a).string() << ": warning: skipped: only .txt files are levels\n";
  return true;
}

// What the sources held: the levels read, the problems found, the files
// that could not be read.
struct Lecture {
  std::vector<std::string> textes;  // text levels, in order
  int niveaux = 0;                  // every level read, level files' included
  std::vector<std::string> messages;
  int illisibles = 0;
};

void Illisible(Lecture &l, const std::string &chemin, const std::string &raison) {
  std::cerr << chemin << ": cannot read: " << raison << "\n";
  l.illisibles++;
}

// The messages of text level fichier, from index depuis on, in the order
// of the lines and columns they name, as an editor lists them; those about
// the whole level come after them.
void EnOrdreDeLignes(const std::string &fichier, std::vector<std::string> &messages, size_t depuis) {
  auto place = [&fichier](const std::string &m) {
    unsigned ligne = UINT_MAX, colonne = UINT_MAX;
    if (m.size() > fichier.size() && m.compare(0, fichier.size(), fichier) == 0 && m[fichier.size()] == ':')
      std::sscanf(m.c_str() + fichier.size() + 1, "%u:%u:", &ligne, &colonne);
    return std::make_pair(ligne, colonne);
  };
  std::stable_sort(messages.begin() + static_cast<std::ptrdiff_t>(depuis), messages.end(),
                   [&place](const std::string &a, const std::string &b) { return place(a) < place(b); });
}

// Reads and checks every source. Text levels are numbered in the order
// given; a level file's levels are numbered within it. Every source is
// read, whatever happened to the ones before, so that one run names every
// problem.
Lecture LitSources(const std::vector<std::string> &sources, bool fichiers_niveaux_permis) {
  Lecture l;
  std::vector<std::string> fichiers;
  for (const std::string &s : sources) {
    struct stat st {};
    if (::stat(s.c_str(), &st) != 0) {
      Illisible(l, s, std::strerror(errno));
    } else if (S_ISDIR(st.st_mode)) {
      std::vector<std::string> dedans;
      std::string raison;
      if (!ListeDossier(s, dedans, true, raison)) Illisible(l, s, raison);
      else if (dedans.empty()) std::cerr << s << ": warning: no .txt level in this folder\n";
      fichiers.insert(fichiers.end(), dedans.begin(), dedans.end());
    } else {
      fichiers.push_back(s);
    }
  }
  for (const std::string &f : fichiers) {
    bool texte = EstTexte(f);
    if (!texte && !fichiers_niveaux_permis) {
      Illisible(l, f, "not a .txt level");
      continue;
    }
    std::string octets, raison;
    if (!LitFichier(f, texte ? TEXTE_MAX : FICHIER_MAX, octets, raison)) {
      Illisible(l, f, raison);
      continue;
    }
    if (texte) {
      int numero = static_cast<int>(l.textes.size()) + 1;
      size_t avant = l.messages.size();
      std::string cellules = NiveauDepuisTexte(f, numero, octets, l.messages);
      VerifieNiveau(f, numero, true, cellules, l.messages);
      EnOrdreDeLignes(f, l.messages, avant);
      l.textes.push_back(cellules);
      l.niveaux++;
    } else {
      std::vector<std::string> m = VerifieFichierNiveaux(f, octets, &l.niveaux);
      l.messages.insert(l.messages.end(), m.begin(), m.end());
    }
  }
  return l;
}

// Prints the messages of a command, one a line, on the error stream.
void Affiche(const std::vector<std::string> &messages) {
  for (const std::string &m : messages) std::cerr << m << "\n";
}

bool MemeFichier(const std::string &a, const std::string &b) {
  std::error_code err;
  return fs::equivalent(a, b, err);
}

// build's OUT must not be a level: a forgotten OUT would otherwise make the
// first level the level file, and a level file among the levels is read
// as a level at the next build.
std::string SortieRefusee(const std::string &sortie, const std::vector<std::string> &sources) {
  if (FinitPar(sortie, ".txt")) return "OUT " + sortie + " ends in .txt, as a level does (was OUT left out?)";
  if (EstDossier(sortie)) return "OUT " + sortie + " is a folder";
  std::string parent = fs::path(sortie).parent_path().string();
  if (parent.empty()) parent = ".";
  for (const std::string &s : sources) {
    if (MemeFichier(sortie, s)) return "OUT " + sortie + " is one of the sources (was OUT left out?)";
    if (EstDossier(s) && MemeFichier(parent, s)) return "OUT " + sortie + " lies in the source folder " + s;
  }
  return "";
}

// build: every level must pass its checks, or nothing is written.
int Construit(const std::string &sortie, const std::vector<std::string> &sources) {
  std::string refus = SortieRefusee(sortie, sources);
  if (!refus.empty()) return ErreurUsage("build: " + refus);
  Lecture l = LitSources(sources, false);
  if (l.illisibles == 0 && l.textes.empty()) std::cerr << "no level to build\n";
  if (l.textes.size() > 32767) l.messages.push_back("more than 32767 levels");
  Affiche(l.messages);
  if (l.illisibles > 0 || l.textes.empty() || !l.messages.empty()) {
    std::cerr << sortie << ": not written\n";
    return l.illisibles > 0 || l.textes.empty() ? 2 : 1;
  }
  return EcritAtomique(sortie, FichierDepuisNiveaux(l.textes)) ? 0 : 2;
}

// dump: one picture per level, named by its number; warns of what is
// broken. A folder holding levels is emptied of them only with --force, so
// a dump never leaves a mix of two sets.
int Deverse(const std::string &entree, const std::string &dossier, bool force) {
  std::string octets, raison;
  if (!LitFichier(entree, FICHIER_MAX, octets, raison)) {
    std::cerr << entree << ": cannot read: " << raison << "\n";
    return 2;
  }
  std::vector<std::string> messages;
  std::vector<std::string> niveaux = NiveauxDepuisFichier(entree, octets, messages);
  Affiche(messages);
  if (niveaux.empty()) return 1;
  std::error_code err;
  fs::create_directories(dossier, err);
  if (err || !EstDossier(dossier)) {
    std::cerr << dossier << ": cannot make this folder: " << (err ? err.message() : "a file is in the way")
              << "\n";
    return 2;
  }
  std::vector<std::string> anciens;
  if (!ListeDossier(dossier, anciens, false, raison)) {
    std::cerr << dossier << ": cannot read: " << raison << "\n";
    return 2;
  }
  if (!anciens.empty() && !force) {
    std::cerr << dossier << ": already holds levels, not dumped (--force removes them first):";
    for (const std::string &a : anciens) std::cerr << " " << fs::path(a).filename().string();
    std::cerr << "\n";
    return 1;
  }
  for (const std::string &a : anciens) {
    if (::unlink(a.c_str()) != 0) {
      std::cerr << a << ": cannot remove: " << std::strerror(errno) << "\n";
      return 2;
    }
  }
  int chiffres = std::max<int>(2, static_cast<int>(std::to_string(niveaux.size()).size()));
  for (size_t k = 0; k < niveaux.size(); k++) {
    std::string nom = std::to_string(k + 1);
    nom.insert(0, static_cast<size_t>(chiffres) - nom.size(), '0');
    if (!EcritAtomique((fs::path(dossier) / (nom + ".txt")).string(), TexteDepuisNiveau(niveaux[k])))
      return 2;
  }
  return messages.empty() ? 0 : 1;
}

// check: prints every problem; fails if there is one, or no level at all.
int Verifie(const std::vector<std::string> &sources) {
  Lecture l = LitSources(sources, true);
  Affiche(l.messages);
  std::string compte = std::to_string(l.niveaux) + (l.niveaux == 1 ? " level" : " levels");
  if (l.illisibles > 0) {
    std::cerr << compte << " read, " << l.illisibles << (l.illisibles == 1 ? " file" : " files")
              << " that cannot be read\n";
    return 2;
  }
  if (!l.messages.empty()) {
    std::cerr << compte << ", " << l.messages.size() << (l.messages.size() == 1 ? " problem" : " problems")
              << "\n";
    return 1;
  }
  if (l.niveaux == 0) {
    std::cerr << "no level to check\n";
    return 1;
  }
  std::cout << compte << ", no problem\n";
  return 0;
}

// preview: the level's play field as the game draws it, into a PNG file.
// A level with problems is drawn all the same, and its problems named.
int Apercu(const std::vector<std::string> &operandes, int zoom) {
  const std::string &source = operandes[0];
  const std::string &sortie = operandes.back();
  bool texte = EstTexte(source);
  if (texte != (operandes.size() == 2))
    return ErreurUsage(texte ? "preview: a .txt level takes no level number"
                             : "preview: give the number of the level of " + source + " to draw");
  if (!FinitPar(sortie, ".png"))
    return ErreurUsage("preview: the picture's name " + sortie + " must end in .png");
  int numero = 1;
  if (!texte) {
    const std::string &n = operandes[1];
    if (n.empty() || n.size() > 5 || n.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(n) < 1)
      return ErreurUsage("preview: " + n + " is not a level number");
    numero = std::stoi(n);
  }
  std::string octets, raison;
  if (!LitFichier(source, texte ? TEXTE_MAX : FICHIER_MAX, octets, raison)) {
    std::cerr << source << ": cannot read: " << raison << "\n";
    return 2;
  }
  std::vector<std::string> messages;
  std::string cellules;
  if (texte) {
    cellules = NiveauDepuisTexte(source, numero, octets, messages);
  } else {
    std::vector<std::string> niveaux = NiveauxDepuisFichier(source, octets, messages);
    if (static_cast<size_t>(numero) > niveaux.size()) {
      Affiche(messages);
      std::cerr << source << ": no level " << numero << ": the file holds " << niveaux.size() << "\n";
      return 1;
    }
    cellules = niveaux[static_cast<size_t>(numero) - 1];
    messages.clear();  // only the problems of the level drawn
  }
  VerifieNiveau(source, numero, texte, cellules, messages);
  Affiche(messages);
  std::string erreur;
  QImage image = ApercuNiveau(cellules, mbiddecors, zoom, QStringLiteral(":/bitmaps/"), erreur);
  if (image.isNull()) {
    std::cerr << erreur << "\n";
    return 2;
  }
  QByteArray png;
  QBuffer tampon(&png);
  tampon.open(QIODevice::WriteOnly);
  if (!image.save(&tampon, "PNG")) {
    std::cerr << sortie << ": cannot make the picture\n";
    return 2;
  }
  if (!EcritAtomique(sortie, png.toStdString())) return 2;
  return messages.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
  std::vector<std::string> operandes;
  bool aide = false, version = false, force = false, options_finies = false;
  int zoom = 0;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    std::string valeur_zoom;
    if (options_finies || a.size() < 2 || a[0] != '-') {
      operandes.push_back(a);
    } else if (a == "--") {
      options_finies = true;
    } else if (a == "--help" || a == "-h") {
      aide = true;
    } else if (a == "--version") {
      version = true;
    } else if (a == "--force") {
      force = true;
    } else if (a == "--zoom" || a.rfind("--zoom=", 0) == 0) {
      if (a == "--zoom") {
        if (i + 1 == argc) return ErreurUsage("--zoom needs a number");
        valeur_zoom = argv[++i];
      } else {
        valeur_zoom = a.substr(7);
      }
      if (valeur_zoom.size() != 1 || valeur_zoom[0] < '1' || valeur_zoom[0] > '8')
        return ErreurUsage("--zoom " + valeur_zoom + ": the zoom is a whole number from 1 to 8");
      zoom = valeur_zoom[0] - '0';
    } else {
      return ErreurUsage("unknown option " + a);
    }
  }
  if (aide) {
    std::cout << USAGE << AIDE;
    return 0;
  }
  if (version) {
    std::cout << "tuilerondo-levels " << TUILERONDO_VERSION << "\n";
    return 0;
  }
  if (operandes.empty()) return ErreurUsage("no command given");
  const std::string commande = operandes[0];
  operandes.erase(operandes.begin());
  if (force && commande != "dump") return ErreurUsage("--force is an option of dump");
  if (zoom != 0 && commande != "preview") return ErreurUsage("--zoom is an option of preview");
  if (commande == "build") {
    if (operandes.size() < 2) return ErreurUsage("build needs OUT and at least one SOURCE");
    return Construit(operandes[0], {operandes.begin() + 1, operandes.end()});
  }
  if (commande == "dump") {
    if (operandes.size() != 2) return ErreurUsage("dump needs FILE and FOLDER");
    return Deverse(operandes[0], operandes[1], force);
  }
  if (commande == "check") {
    if (operandes.empty()) return ErreurUsage("check needs at least one SOURCE");
    return Verifie(operandes);
  }
  if (commande == "preview") {
    if (operandes.size() < 2 || operandes.size() > 3) return ErreurUsage("preview needs a level and OUT.png");
    return Apercu(operandes, zoom == 0 ? 1 : zoom);
  }
  return ErreurUsage("unknown command " + commande);
}
