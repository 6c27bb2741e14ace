// Fuzz target: whatever text a replay holds, loading it and, when it loads,
// checking it headless stays inside the record, the sprite table and the
// grid, with no undefined behaviour, and ends within the passes a record
// holds. Each input is played in a world set as a fresh start: the tables
// at their start values, one level file (the replay tests' own).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/sprdata.h"
#include "engine/sprjournal.h"
#include "engine/sprtache.h"
#include "game/bomvt.h"
#include "game/boulmvt.h"
#include "game/raqboule.h"
#include "game/raqmvt.h"
#include "layer/dow.h"
#include "mainwin/tuirejeu.h"
#include "mainwin/tuiverif.h"
#include "mainwin/tuiwin.h"
#include "playfield/cblitdec.h"
#include "playfield/mbdecors.h"

namespace {

// One level: row 4 holds nine 5-bricks. The corpus was recorded on it.
std::string FichierNiveaux() {
  std::string f(36, '\0');
  f.replace(0, 9, "TEST.DEC\0", 9);
  f[30] = 1;                              // one level
  const char runs[] = {62, '.', 9, '5'};  // 62 empty cells, nine bricks, the rest empty
  f += std::string("\4\0\0\0", 4) + std::string(runs, sizeof runs);
  return f;
}

// Once: a folder of its own, the level file in it, the start state registered.
void Monde() {
  static bool fait = false;
  if (fait) return;
  char modele[] = "/tmp/tuilerondo-fuzz-XXXXXX";
  if (!mkdtemp(modele) || chdir(modele) != 0) std::abort();
  FILE *f = std::fopen("NIVEAUX.DEC", "wb");
  std::string octets = FichierNiveaux();
  if (!f || std::fwrite(octets.data(), 1, octets.size(), f) != octets.size()) std::abort();
  std::fclose(f);
  SprJeu(&JeuTuilerondo);
  SprDonneesInit();
  RejeuEtatsEnregistre();
  fd = KbLitInitDec("NIVEAUX.DEC");
  if (!fd) std::abort();
  fait = true;
}

// Every input starts from the program's start, as --verify does.
void Remet() {
  SprDonneesInit();
  SprJournalRaz();
  COMPTEUR = NBBRIQUE = COMPTBOULER = BONUS_TYPE = 0;
  RaqInitCompteur();
  for (char &c : mbvdecors) c = 0;
  uint32_t taille = 0, somme = 0;
  if (KbIdentiteDec("NIVEAUX.DEC", &taille, &somme) != 0) std::abort();
  SprJournalNiveaux(taille, somme, fd->ntableau, "NIVEAUX.DEC");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *octets, size_t n) {
  Monde();
  Remet();
  std::string texte(reinterpret_cast<const char *>(octets), n);
  if (!SprJournalCharge(texte).empty()) return 0;
  const SJOURNALRESULTAT attendu = SprJournalLu().resultat;
  if (attendu.passes < 0 || attendu.passes > JRN_NBPASSES) std::abort();  // the loader's bound
  SJOURNALRESULTAT r{};
  std::string ecart;
  RejeuVerifie(&r, &ecart);
  if (r.passes < 0 || r.passes > attendu.passes + 1) std::abort();  // the check stopped at its end
  return 0;
}
