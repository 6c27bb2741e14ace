// The level tool's work: text pictures, checks and level-file bytes.
#include "tools/niveaux.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// The cell characters the game knows.
const char CARACTERES[] = ".1234567XVPSBMR";

bool Connu(char c) { return c != 0 && std::strchr(CARACTERES, c) != nullptr; }
bool Compte(char c) { return c != '.' && c != 'X'; }  // a brick the level waits for

// A message about one cell. A text level's rows are its file's lines and
// its cells the bytes of each line, so it takes the FILE:LINE:COLUMN form
// that editors jump to; a level file has no lines, so its cell is named.
std::string Message(const std::string &fichier, int niveau, bool texte, int ligne, int colonne,
                    const std::string &quoi) {
  std::string l = std::to_string(ligne), c = std::to_string(colonne), n = std::to_string(niveau);
  if (texte) return fichier + ":" + l + ":" + c + ": level " + n + ": " + quoi;
  return fichier + ": level " + n + ", row " + l + ", column " + c + ": " + quoi;
}
// A message about a whole level.
std::string Message(const std::string &fichier, int niveau, const std::string &quoi) {
  return fichier + ": level " + std::to_string(niveau) + ": " + quoi;
}

std::string Montre(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  if (u >= 0x20 && u < 0x7f) return std::string("'") + c + "'";
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", u);
  return hex;
}

void Ajoute32(std::string &s, int32_t v) {
  for (int i = 0; i < 4; i++) s.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xff));
}

int32_t Lit32(const std::string &o, size_t p) {
  uint32_t v = 0;
  for (int i = 0; i < 4; i++) v |= static_cast<uint32_t>(static_cast<unsigned char>(o[p + i])) << (8 * i);
  return static_cast<int32_t>(v);
}

// The run data of one level: runs of at most 127 cells, stopping after the
// last cell that is not '.'.
std::string Runs(const std::string &cellules) {
  std::string runs;
  size_t fin = cellules.find_last_not_of('.');
  for (size_t i = 0; fin != std::string::npos && i <= fin;) {
    size_t j = i;
    while (j <= fin && cellules[j] == cellules[i] && j - i < 127) j++;
    runs.push_back(static_cast<char>(j - i));
    runs.push_back(cellules[i]);
    i = j;
  }
  return runs;
}

// Cells the ball can get to: from the row it is served in, through every
// cell but the walls, one side at a time (it moves along one axis, then
// the other, so it never slips between two cells that touch at a corner).
std::vector<bool> Atteignables(const std::string &cellules) {
  const int derniere = NIV_LIGNES - NIV_LIGNES_RAQUETTE;  // the serve row
  std::vector<bool> vu(NIV_CELLULES, false);
  std::vector<int> pile;
  pile.reserve(NIV_COLONNES);
  for (int c = 0; c < NIV_COLONNES; c++) pile.push_back(c + derniere * NIV_COLONNES);
  while (!pile.empty()) {
    int i = pile.back();
    pile.pop_back();
    if (vu[i] || cellules[i] == 'X') continue;
    vu[i] = true;
    int c = i % NIV_COLONNES, r = i / NIV_COLONNES;
    if (c > 0) pile.push_back(i - 1);
    if (c < NIV_COLONNES - 1) pile.push_back(i + 1);
    if (r > 0) pile.push_back(i - NIV_COLONNES);
    if (r < derniere) pile.push_back(i + NIV_COLONNES);
  }
  return vu;
}

}  // namespace

// Called by build and check for each text level.
std::string NiveauDepuisTexte(const std::string &fichier, int niveau, const std::string &texte,
                              std::vector<std::string> &messages) {
  std::vector<std::string> lignes;
  size_t debut = 0;
  while (debut < texte.size()) {
    size_t fin = texte.find('\n', debut);
    if (fin == std::string::npos) fin = texte.size();
    std::string l = texte.substr(debut, fin - debut);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lignes.push_back(l);
    debut = fin + 1;
  }
  while (!lignes.empty() && lignes.back().empty()) lignes.pop_back();  // blank lines at the end
  std::string cellules(NIV_CELLULES, '.');
  for (size_t r = 0; r < lignes.size(); r++) {
    const std::string &l = lignes[r];
    int numero = static_cast<int>(r) + 1;
    if (r >= NIV_LIGNES) {
      messages.push_back(
          Message(fichier, niveau, true, numero, 1, "more than " + std::to_string(NIV_LIGNES) + " lines"));
      break;
    }
    if (l.size() > NIV_COLONNES)
      messages.push_back(Message(
          fichier, niveau, true, numero, NIV_COLONNES + 1,
          "line of " + std::to_string(l.size()) + " cells, longer than " + std::to_string(NIV_COLONNES)));
    for (size_t c = 0; c < l.size() && c < NIV_COLONNES; c++) cellules[c + r * NIV_COLONNES] = l[c];
  }
  return cellules;
}

// Called by build and check for each level, whether from text or from a
// level file. One message per line and kind of problem, naming the first cell.
void VerifieNiveau(const std::string &fichier, int niveau, bool texte, const std::string &cellules,
                   std::vector<std::string> &messages) {
  const int raquette = NIV_LIGNES - NIV_LIGNES_RAQUETTE;
  std::vector<bool> vu = Atteignables(cellules);
  int briques = 0;
  bool raquette_signalee = false;
  for (int r = 0; r < NIV_LIGNES; r++) {
    std::vector<int> inconnus, isoles;
    int occupee = -1;  // the first column that is not empty
    for (int c = 0; c < NIV_COLONNES; c++) {
      int i = c + r * NIV_COLONNES;
      if (!Connu(cellules[i])) inconnus.push_back(c);
      if (cellules[i] != '.' && occupee < 0) occupee = c;
      if (Compte(cellules[i])) briques++;
      if (Compte(cellules[i]) && r < raquette && !vu[i]) isoles.push_back(c);
    }
    auto premier = [&](const std::vector<int> &cols, const std::string &quoi, const std::string &fin) {
      std::string plus =
          cols.size() > 1 ? " (and " + std::to_string(cols.size() - 1) + " more on this line)" : "";
      messages.push_back(Message(fichier, niveau, texte, r + 1, cols[0] + 1,
                                 quoi + " " + Montre(cellules[cols[0] + r * NIV_COLONNES]) + fin + plus));
    };
    if (!inconnus.empty()) premier(inconnus, "unknown character", "");
    if (!isoles.empty()) premier(isoles, "brick", " cannot be reached by the ball");
    if (occupee >= 0 && r >= raquette && !raquette_signalee) {
      messages.push_back(Message(fichier, niveau, texte, r + 1, occupee + 1,
                                 "the paddle's lines (" + std::to_string(raquette + 1) + " to " +
                                     std::to_string(NIV_LIGNES) + ") must stay empty"));
      raquette_signalee = true;
    }
  }
  if (briques == 0) messages.push_back(Message(fichier, niveau, "empty level: no brick to break"));
}

// Called when a folder's level files are listed.
bool AvantParNumero(const std::string &a, const std::string &b) {
  auto chiffre = [](char c) { return c >= '0' && c <= '9'; };
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (chiffre(a[i]) && chiffre(b[j])) {
      // Compare the two numbers by value: without their leading zeros, the
      // longer is the larger, and equal lengths compare digit by digit.
      size_t fi = i, fj = j;
      while (fi < a.size() && chiffre(a[fi])) fi++;
      while (fj < b.size() && chiffre(b[fj])) fj++;
      size_t di = a.find_first_not_of('0', i), dj = b.find_first_not_of('0', j);
      di = std::min(di, fi);
      dj = std::min(dj, fj);
      if (fi - di != fj - dj) return fi - di < fj - dj;
      int c = a.compare(di, fi - di, b, dj, fj - dj);
      if (c != 0) return c < 0;
      i = fi;
      j = fj;
    } else {
      if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
      i++;
      j++;
    }
  }
  if (i < a.size() || j < b.size()) return i == a.size();  // the shorter first
  return a < b;
}

// Called by dump for each level.
std::string TexteDepuisNiveau(const std::string &cellules) {
  size_t fin = cellules.find_last_not_of('.');
  std::string texte;
  if (fin == std::string::npos) return texte;
  size_t lignes = fin / NIV_COLONNES + 1;
  for (size_t r = 0; r < lignes; r++) {
    for (size_t c = 0; c < NIV_COLONNES; c++) {
      unsigned char u = static_cast<unsigned char>(cellules[c + r * NIV_COLONNES]);
      texte.push_back(u >= 0x20 && u < 0x7f ? static_cast<char>(u) : '?');
    }
    texte.push_back('\n');
  }
  return texte;
}

// Called by build once every level has passed its checks.
std::string FichierDepuisNiveaux(const std::vector<std::string> &niveaux) {
  std::string f(NIV_ENTETE, '\0');
  std::memcpy(f.data(), "TUILERONDO", 10);  // the game reads neither the name nor the symbol
  f[30] = static_cast<char>(niveaux.size() & 0xff);
  f[31] = static_cast<char>((niveaux.size() >> 8) & 0xff);
  for (const std::string &n : niveaux) {
    std::string runs = Runs(n);
    Ajoute32(f, static_cast<int32_t>(runs.size()));
    f += runs;
  }
  return f;
}

// Called by dump and check for a level file.
std::vector<std::string> NiveauxDepuisFichier(const std::string &fichier, const std::string &octets,
                                              std::vector<std::string> &messages) {
  std::vector<std::string> niveaux;
  if (octets.size() < NIV_ENTETE) {
    messages.push_back(fichier + ": not a level file: " + std::to_string(octets.size()) +
                       " bytes, shorter than the 36-byte header");
    return niveaux;
  }
  int ntableau = static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned char>(octets[30]) |
                                                            static_cast<unsigned char>(octets[31]) << 8));
  if (ntableau < 1) {
    messages.push_back(fichier + ": not a level file: the header announces " + std::to_string(ntableau) +
                       " levels");
    return niveaux;
  }
  uint64_t p = NIV_ENTETE;
  for (int k = 0; k < ntableau; k++) {
    int niveau = k + 1;
    if (p + 4 > octets.size()) {
      messages.push_back(Message(fichier, niveau,
                                 "the file ends before this level's record; " + std::to_string(ntableau - k) +
                                     " of " + std::to_string(ntableau) + " levels are missing"));
      break;
    }
    int32_t l = Lit32(octets, p);
    p += 4;
    if (l < 0) {
      messages.push_back(
          Message(fichier, niveau, "negative record length " + std::to_string(l) + ", read as 0"));
      l = 0;
    }
    if (l % 2) messages.push_back(Message(fichier, niveau, "odd record length: the last byte is ignored"));
    if (l > NIV_RECORD_MAX)
      messages.push_back(Message(fichier, niveau,
                                 "record of " + std::to_string(l) + " bytes: only the first " +
                                     std::to_string(NIV_RECORD_MAX) + " are read"));
    uint64_t present = std::min<uint64_t>(static_cast<uint64_t>(l), octets.size() - p);
    if (present < static_cast<uint64_t>(l))
      messages.push_back(Message(fichier, niveau, "the file ends inside this level's record"));
    uint64_t lus = std::min<uint64_t>(present, NIV_RECORD_MAX);
    std::string cellules(NIV_CELLULES, '.');
    int cellule = 0;
    bool coupe = false;
    for (uint64_t i = 0; i + 1 < lus; i += 2) {
      // A count byte is signed: 0 and below write nothing.
      int compte = static_cast<signed char>(octets[p + i]);  // NOLINT(bugprone-signed-char-misuse)
      for (int j = 0; j < compte; j++) {
        if (cellule == NIV_CELLULES) {
          coupe = true;
          break;
        }
        cellules[cellule++] = octets[p + i + 1];
      }
    }
    if (coupe) messages.push_back(Message(fichier, niveau, "runs past the last cell are dropped"));
    niveaux.push_back(cellules);
    p += static_cast<uint64_t>(l);
  }
  if (p < octets.size())
    messages.push_back(fichier + ": " + std::to_string(octets.size() - p) +
                       " bytes after the last announced level are never read");
  return niveaux;
}

std::vector<std::string> VerifieFichierNiveaux(const std::string &fichier, const std::string &octets,
                                               int *niveaux) {
  std::vector<std::string> messages;
  std::vector<std::string> dedans = NiveauxDepuisFichier(fichier, octets, messages);
  for (size_t k = 0; k < dedans.size(); k++)
    VerifieNiveau(fichier, static_cast<int>(k) + 1, false, dedans[k], messages);
  *niveaux += static_cast<int>(dedans.size());
  return messages;
}
