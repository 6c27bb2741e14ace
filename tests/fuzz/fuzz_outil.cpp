// Fuzz target: the level tool's readers. Whatever text a level picture holds,
// reading it gives 456 cells, its checks run to the end, and the cells come
// back unchanged through the level file's bytes and (when printable) through
// the picture the tool writes. Whatever bytes a level file holds, reading it
// stays inside them, and its check (the game's for a --levels file) runs to
// the end. The order of level files' names is a total order.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/niveaux.h"

namespace {

bool Imprimables(const std::string &cellules) {
  for (char c : cellules) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7f) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *octets, size_t n) {
  std::string entree(reinterpret_cast<const char *>(octets), n);

  // The bytes as a level picture.
  std::vector<std::string> messages;
  std::string cellules = NiveauDepuisTexte("f.txt", 1, entree, messages);
  if (cellules.size() != NIV_CELLULES) std::abort();
  VerifieNiveau("f.txt", 1, true, cellules, messages);

  std::vector<std::string> lus_messages;
  std::vector<std::string> lus =
      NiveauxDepuisFichier("F.DEC", FichierDepuisNiveaux({cellules, cellules}), lus_messages);
  if (!lus_messages.empty() || lus.size() != 2 || lus[0] != cellules || lus[1] != cellules) std::abort();

  if (Imprimables(cellules)) {
    std::vector<std::string> encore;
    if (NiveauDepuisTexte("f.txt", 1, TexteDepuisNiveau(cellules), encore) != cellules) std::abort();
    if (!encore.empty()) std::abort();
  }

  // The order of a folder's level files is a strict total order, whatever
  // the names: three names cut from the bytes.
  size_t t1 = entree.find('/'), t2 = t1 == std::string::npos ? t1 : entree.find('/', t1 + 1);
  if (t2 != std::string::npos) {
    std::string a = entree.substr(0, t1), b = entree.substr(t1 + 1, t2 - t1 - 1), c = entree.substr(t2 + 1);
    if (AvantParNumero(a, a)) std::abort();
    if (AvantParNumero(a, b) && AvantParNumero(b, a)) std::abort();
    if (!AvantParNumero(a, b) && !AvantParNumero(b, a) && a != b) std::abort();
    if (AvantParNumero(a, b) && AvantParNumero(b, c) && !AvantParNumero(a, c)) std::abort();
  }

  // The bytes as a level file, read and checked as the tool's check and the
  // game's check of a --levels file do: every level read is whole.
  std::vector<std::string> fichier_messages;
  for (const std::string &niveau : NiveauxDepuisFichier("F.DEC", entree, fichier_messages)) {
    if (niveau.size() != NIV_CELLULES) std::abort();
    TexteDepuisNiveau(niveau);
  }
  int niveaux = 0;
  std::vector<std::string> verifies = VerifieFichierNiveaux("F.DEC", entree, &niveaux);
  if (verifies.size() < fichier_messages.size()) std::abort();
  return 0;
}
