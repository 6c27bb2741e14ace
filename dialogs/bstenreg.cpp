// Best scores: read with the speed at start, entered at each game over, shown
// in the Best score dialog and stored at exit.
#include "dialogs/bstenreg.h"

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/sprdata.h"
#include "layer/gowvar.h"
#include "layer/wowdlg.h"
#include "resources/chaines.h"
#include "resources/dialogues.h"

char cscore[8];
char clevel[8];
// Departs for safety: 8 bytes would hold 7 digits, so a score of 10,000,000
// or more would read back as the default 0; 12 bytes hold any 32-bit value.
char chiffre[12];

namespace {
const char *const VITESSE = "SPEED";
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

// A table of three entries, best first, as SprMotSeg holds it.
struct Table {
  int32_t scr[3];
  int32_t lvl[3];
};

// The table SprMotSeg holds.
Table TableEnMemoire() {
  Table t;
  for (int i = 0; i < 3; i++) {
    t.scr[i] = SprMotSeg.bstscr[i].load();
    t.lvl[i] = SprMotSeg.bstlvl[i].load();
  }
  return t;
}

// The table as this program last read it from the settings or wrote it
// there; connue is false before the first read. What the table in memory
// holds beyond it are the games this program has entered since.
Table stockee;
bool connue = false;

// The seven values, read and written together. A stored number is read
// whole up to 63 characters, so any number the game could have written, and
// far longer ones, read as their value (held at the limit).
enum { NB_VALEURS = 7, TAILLE_TEXTE = 64 };
char textes[NB_VALEURS][TAILLE_TEXTE];
char noms[NB_VALEURS][8];
SGOWVAR valeurs[NB_VALEURS];

// The table merged by BestFusion, put in memory once it is written.
Table fusionnee;

// Called by BestLit and BestEcrit: the batch of the six table values (score
// then level for each entry) and the speed last, with their defaults.
void PrepareLot() {
  std::strcpy(cscore, "BSTSCR0");
  std::strcpy(clevel, "BSTLVL0");
  for (int i = 0; i < 3; i++) {
    NomsEntree(i);
    // The names are 7 letters and their arrays 8 bytes, like the rows of noms.
    std::strcpy(noms[2 * i], cscore);      // NOLINT(clang-analyzer-security.insecureAPI.strcpy)
    std::strcpy(noms[2 * i + 1], clevel);  // NOLINT(clang-analyzer-security.insecureAPI.strcpy)
    valeurs[2 * i] = {noms[2 * i], "0", textes[2 * i], TAILLE_TEXTE};
    valeurs[2 * i + 1] = {noms[2 * i + 1], "0", textes[2 * i + 1], TAILLE_TEXTE};
  }
  std::strcpy(noms[6], VITESSE);  // NOLINT(clang-analyzer-security.insecureAPI.strcpy): 6 bytes into 8
  valeurs[6] = {noms[6], "1", textes[6], TAILLE_TEXTE};
}

// A stored score or level. Departs for safety: a negative one, which no game
// gives, reads as 0.
int32_t Positif(const char *texte) {
  int32_t v = Valeur(texte);
  return v < 0 ? 0 : v;
}

// The table as the batch's texts hold it.
Table TableDesTextes() {
  Table t;
  for (int i = 0; i < 3; i++) {
    t.scr[i] = Positif(textes[2 * i]);
    t.lvl[i] = Positif(textes[2 * i + 1]);
  }
  return t;
}

// Enters one game into a table, in memory or stored: the first entry that
// the score equals or beats takes it, ties going above; the entries below
// move down.
void Entre(Table &t, int32_t score, int32_t level) {
  int i = 0;
  while (i < 3 && score < t.scr[i]) i++;
  if (i == 3) return;
  for (int j = 2; j > i; j--) {
    t.scr[j] = t.scr[j - 1];
    t.lvl[j] = t.lvl[j - 1];
  }
  t.scr[i] = score;
  t.lvl[i] = level;
}

// Called by GowVarEcritLot with the table stored at this moment: another
// copy of the game may have written it since this one read it. The games
// this program entered since its last read or write (the entries of the
// table in memory that the table it last stored does not hold) go into the
// stored table, the lowest first so that ties keep the order they were
// played in; every other entry of the stored table is kept. A game already
// stored is therefore never entered twice.
void BestFusion(SGOWVAR *, int32_t) {
  Table t = TableDesTextes();
  const Table memoire = TableEnMemoire();
  bool deja[3] = {false, false, false};  // entries of stockee matched once each
  for (int i = 2; i >= 0; i--) {
    bool stocke = false;
    for (int j = 0; connue && j < 3 && !stocke; j++) {
      if (deja[j] || stockee.scr[j] != memoire.scr[i] || stockee.lvl[j] != memoire.lvl[i]) continue;
      deja[j] = stocke = true;
    }
    if (!stocke) Entre(t, memoire.scr[i], memoire.lvl[i]);
  }
  fusionnee = t;
  for (int i = 0; i < 3; i++) {
    std::snprintf(textes[2 * i], TAILLE_TEXTE, "%d", t.scr[i]);
    std::snprintf(textes[2 * i + 1], TAILLE_TEXTE, "%d", t.lvl[i]);
  }
  std::snprintf(textes[6], TAILLE_TEXTE, "%d", SprMotSeg.idelai.load());
}

// The table t into SprMotSeg.
void PoseEnMemoire(const Table &t) {
  for (int i = 0; i < 3; i++) {
    SprMotSeg.bstscr[i] = t.scr[i];
    SprMotSeg.bstlvl[i] = t.lvl[i];
  }
}

// The table t in memory and noted as the one stored.
void PoseStockee(const Table &t) {
  PoseEnMemoire(t);
  stockee = t;
  connue = true;
}

// Set once the player has been told that the table could not be stored:
// the alert comes once a run, the writes go on being tried.
std::atomic<bool> alerteDite{false};

}  // namespace

// Called by the application start hook, before the main window exists: reads
// the table and the speed, all in one read; a missing value reads as its
// default.
void BestLit() {
  PrepareLot();
  GowVarLitLot(SprMotSeg.applnom, valeurs, NB_VALEURS);
  PoseStockee(TableDesTextes());
  int32_t vitesse = Valeur(textes[6]);
  // Departs for safety: the speed indexes a table of three waits, so a
  // stored value outside 0 to 2 reads as 1, Normal.
  SprMotSeg.idelai = (vitesse >= 0 && vitesse <= 2) ? vitesse : 1;
}

// Called by the application end hook, after the message loop, and, departing
// for safety, by the main window once the engine reports a game over, so
// that a finished game is kept however the program ends later: stores the
// table and the speed in one write. Departs for safety: the stored table is
// read again under the settings' lock and this program's new games are
// entered into it, so that another copy of the game running at the same time
// loses nothing it stored. True when stored. A failed write leaves the file
// as it was and the table it last stored noted as before, so the games it
// did not store are entered again at the next write; the first failure of a
// run is also shown to the player (the layer has told standard error).
bool BestEcrit() {
  PrepareLot();
  if (GowVarEcritLot(SprMotSeg.applnom, valeurs, NB_VALEURS, BestFusion) == 0) {
    PoseStockee(fusionnee);
    return true;
  }
  if (!alerteDite.exchange(true))
    WowAlarmPoste(CHAINE_MEILLEURS_NON_ECRITS, GowVarEchec().c_str(), nullptr, 'E');
  return false;
}

// Called by the Options dialog when the speed changes, on the window thread:
// its own buffers, so that it never meets a game over's write in progress.
bool BestEcritVitesse() {
  char nom[8], texte[12];
  std::snprintf(nom, sizeof nom, "%s", VITESSE);
  std::snprintf(texte, sizeof texte, "%d", SprMotSeg.idelai.load());
  SGOWVAR v = {nom, "1", texte, sizeof texte};
  return GowVarEcritLot(SprMotSeg.applnom, &v, 1, nullptr) == 0;
}

// Called by the engine task at game over: the game enters the table in memory.
void BestMaj(int32_t score, int32_t level) {
  Table t = TableEnMemoire();
  Entre(t, score, level);
  PoseEnMemoire(t);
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
