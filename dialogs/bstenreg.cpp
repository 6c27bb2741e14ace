// Best scores: read with the speed at start, entered at each game over, shown
// in the Best score dialog and stored at exit.
#include "dialogs/bstenreg.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "engine/sprdata.h"
#include "layer/gowvar.h"
#include "layer/wowdlg.h"
#include "resources/dialogues.h"

char cscore[8];
char clevel[8];
// Departs for safety: 8 bytes would hold 7 digits, so a score of 10,000,000
// or more would read back as the default 0; 12 bytes hold any 32-bit value.
char chiffre[12];

namespace {
const char *const kVitesse = "SPEED";
}  // namespace

// clang-format off
const WOW_EVNTFONCTION BestFonction[] = {
  {WOW_INIT_DIALOGUE, 0,  BestInit},   // fill in the table
  {WOW_FERME,         0,  BestClose},  // close box
  {WOW_COMMANDE,      32, BestClose},  // Ok
};
// clang-format on
static_assert(sizeof BestFonction / sizeof BestFonction[0] == NB_BESTFONCTION);

namespace {

// Called by BestLit on each stored text: leading blanks, an optional sign and
// the digits after it; 0 without digits. Departs for safety: a number beyond
// 32 bits is held at the nearest limit instead of overflowing.
int32_t Valeur(const char *texte) {
  const char *p = texte;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) p++;
  bool negatif = *p == '-';
  if (*p == '-' || *p == '+') p++;
  long long v = 0;
  for (; *p >= '0' && *p <= '9'; p++) {
    v = v * 10 + (*p - '0');
    if (v > static_cast<long long>(INT32_MAX) + 1) v = static_cast<long long>(INT32_MAX) + 1;
  }
  if (negatif) v = -v;
  if (v > INT32_MAX) v = INT32_MAX;
  return static_cast<int32_t>(v);
}

// Called by BestLit and BestEcrit: the two value names of entry i.
void NomsEntree(int i) {
  cscore[6] = static_cast<char>('0' + i);
  clevel[6] = static_cast<char>('0' + i);
}

}  // namespace

// Called by the application start hook, before the main window exists: reads
// the table and the speed; a missing value reads as its default.
void BestLit() {
  std::strcpy(cscore, "BSTSCR0");
  std::strcpy(clevel, "BSTLVL0");
  for (int i = 0; i < 3; i++) {
    NomsEntree(i);
    GowVarLit(SprMotSeg.applnom, cscore, "0", chiffre, sizeof chiffre);
    SprMotSeg.bstscr[i] = Valeur(chiffre);
    GowVarLit(SprMotSeg.applnom, clevel, "0", chiffre, sizeof chiffre);
    SprMotSeg.bstlvl[i] = Valeur(chiffre);
  }
  GowVarLit(SprMotSeg.applnom, kVitesse, "1", chiffre, sizeof chiffre);
  int32_t vitesse = Valeur(chiffre);
  // Departs for safety: the speed indexes a table of three waits, so a
  // stored value outside 0 to 2 reads as 1, Normal.
  SprMotSeg.idelai = (vitesse >= 0 && vitesse <= 2) ? vitesse : 1;
}

// Called by the application end hook, after the message loop: stores the
// table, score then level for each entry, and the speed last.
void BestEcrit() {
  std::strcpy(cscore, "BSTSCR0");
  std::strcpy(clevel, "BSTLVL0");
  for (int i = 0; i < 3; i++) {
    NomsEntree(i);
    std::snprintf(chiffre, sizeof chiffre, "%d", SprMotSeg.bstscr[i].load());
    GowVarEcrit(SprMotSeg.applnom, cscore, chiffre);
    std::snprintf(chiffre, sizeof chiffre, "%d", SprMotSeg.bstlvl[i].load());
    GowVarEcrit(SprMotSeg.applnom, clevel, chiffre);
  }
  std::snprintf(chiffre, sizeof chiffre, "%d", SprMotSeg.idelai.load());
  GowVarEcrit(SprMotSeg.applnom, kVitesse, chiffre);
}

// Called by the engine task at game over: the first entry that the score
// equals or beats takes it, ties going above; the entries below move down.
void BestMaj(int32_t score, int32_t level) {
  int i = 0;
  while (i < 3 && score < SprMotSeg.bstscr[i]) i++;
  if (i == 3) return;
  for (int j = 2; j > i; j--) {
    SprMotSeg.bstscr[j] = SprMotSeg.bstscr[j - 1].load();
    SprMotSeg.bstlvl[j] = SprMotSeg.bstlvl[j - 1].load();
  }
  SprMotSeg.bstscr[i] = score;
  SprMotSeg.bstlvl[i] = level;
}

// Called by the "Best of" menu command: shows the table, owned by the window
// of slot hfen; nothing when no slot is free.
int32_t BestScore(HFEN hfen) {
  if (WowDialogTableReponse(DLG_MEILLEURS, NB_BESTFONCTION, BestFonction, nullptr) == 0)
    WowDialogExecute(hfen, DLG_MEILLEURS);
  return 0;
}

// The dialog's opening: the table held in memory, so a game finished in this
// run shows at once. Scores in seven digits, levels in three.
int32_t BestInit(HFEN hfen) {
  char texte[16];
  for (int i = 0; i < 3; i++) {
    std::snprintf(texte, sizeof texte, "%07d", SprMotSeg.bstscr[i].load());
    WowTextForceTexte(hfen, 1001 + i, texte);
    std::snprintf(texte, sizeof texte, "%03d", SprMotSeg.bstlvl[i].load());
    WowTextForceTexte(hfen, 1004 + i, texte);
  }
  return 0;
}

// The Ok button and the close box: the dialog ends.
int32_t BestClose(HFEN hfen) {
  WowDialogTermine(hfen, 0);
  return 0;
}
