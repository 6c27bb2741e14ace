// The level file reader and the drawing of grid cells.
#include "playfield/cblitdec.h"

#include <cstring>

#include "engine/sprdata.h"
#include "layer/fow.h"
#include "layer/gow.h"

SKBFICDECORS *fd = nullptr;

namespace {

enum : int32_t {
  ENTETE = 36,               // header bytes before the first record
  CELLULES = NB_CASES,       // cells of a level
  TAILLE_RECORD_MAX = 4060,  // longest run data a record may hold
};

// The little-endian signed numbers of the file.
int32_t Lit32(const unsigned char *o) {
  return static_cast<int32_t>(static_cast<uint32_t>(o[0]) | static_cast<uint32_t>(o[1]) << 8 |
                              static_cast<uint32_t>(o[2]) << 16 | static_cast<uint32_t>(o[3]) << 24);
}
int16_t Lit16(const unsigned char *o) {
  return static_cast<int16_t>(static_cast<uint16_t>(o[0] | o[1] << 8));
}

// Reads the 4-byte length of the record at the file's current position.
// A record the file does not hold has no length; nor has a negative one.
// The caller tells the two apart through *present.
int32_t LitLongueur(int fic, bool *present) {
  unsigned char o[4];
  *present = FowPrendBuffer(fic, o, 4) == 4;
  int32_t l = *present ? Lit32(o) : 0;
  return l < 0 ? 0 : l;
}

// Writes the runs of a record into the 456 cells; a count of 0 or below
// writes nothing, cells past the last are dropped, and a lone last byte
// (a count without its character) is ignored.
void Decode(const char *runs, int32_t n, char *pt) {
  int32_t cellule = 0;
  for (int32_t i = 0; i + 1 < n && cellule < CELLULES; i += 2) {
    // Counts are signed on purpose (see above).
    int32_t compte = static_cast<signed char>(runs[i]);  // NOLINT(bugprone-signed-char-misuse)
    for (int32_t j = 0; j < compte && cellule < CELLULES; j++) pt[cellule++] = runs[i + 1];
  }
}

}  // namespace

// Opens the level file once at start-up, keeps its header and makes the
// record buffer. Null when the file is missing, empty or not a level file.
SKBFICDECORS *KbLitInitDec(const char *nom) {
  // Departs for safety: a name the descriptor cannot hold whole is refused,
  // since every level load reopens the file by the name kept there.
  if (!nom || std::strlen(nom) >= sizeof(SKBFICDECORS::nom)) return nullptr;
  int fic;
  if (FowOuvre(&fic, nom, 2) != 0) return nullptr;
  // The descriptor and the record buffer in one block. Departs for safety:
  // the buffer starts after the whole descriptor (40 bytes with a 64-bit
  // pointer), not at 36, so a record never overwrites the pointer to it.
  char *bloc = nullptr;
  if (GowAlloueMem(&bloc, static_cast<int>(sizeof(SKBFICDECORS) + TAILLE_RECORD_MAX)) != 0 || !bloc) {
    FowFerme(fic);
    return nullptr;
  }
  unsigned char entete[ENTETE];
  unsigned long lu = FowPrendBuffer(fic, entete, ENTETE);
  FowFerme(fic);
  // A header cut short, or announcing no level, is not a level file.
  if (lu < ENTETE || Lit16(entete + 30) < 1) {
    GowFreeMem(bloc);
    return nullptr;
  }
  SKBFICDECORS *dec = reinterpret_cast<SKBFICDECORS *>(bloc);
  std::memcpy(dec->symbole, entete + 20, sizeof dec->symbole);
  dec->ntableau = Lit16(entete + 30);
  dec->ptbuffer = bloc + sizeof(SKBFICDECORS);
  std::memcpy(dec->nom, nom, std::strlen(nom) + 1);
  return dec;
}

// Reads the header again, at every level start: the file may have been
// replaced (by the level tool, say) since it was opened. Returns 0 with the
// level count of the file as it stands now, 1 when the file cannot be
// opened or is no longer a level file (the count is then left as it was).
int32_t KbRelitEntete(SKBFICDECORS *dec) {
  if (!dec) return 1;
  int fic;
  if (FowOuvre(&fic, dec->nom, 2) != 0) return 1;
  unsigned char entete[ENTETE];
  unsigned long lu = FowPrendBuffer(fic, entete, ENTETE);
  FowFerme(fic);
  if (lu < ENTETE || Lit16(entete + 30) < 1) return 1;  // cut short, or no level
  std::memcpy(dec->symbole, entete + 20, sizeof dec->symbole);
  dec->ntableau = Lit16(entete + 30);
  return 0;
}

// Reads level ntab into the 456 cells at pt; called at every level start.
// Returns 1, leaving pt as it was, when the file cannot be opened.
int32_t KbLitDec(SKBFICDECORS *dec, char *pt, int32_t ntab) {
  if (!dec || !pt || dec->ntableau < 1) return 1;
  // Departs for safety: a level number outside 0 to ntableau - 1 is taken
  // modulo ntableau, so no record past the announced count is ever read.
  ntab %= dec->ntableau;
  if (ntab < 0) ntab += dec->ntableau;
  int fic;
  if (FowOuvre(&fic, dec->nom, 2) != 0) return 1;
  std::memset(pt, '.', CELLULES);
  bool present = FowSaute(fic, ENTETE) == 0;
  int32_t l = present ? LitLongueur(fic, &present) : 0;
  long p = ENTETE + 4L + l;
  for (int32_t i = 0; i < ntab && present; i++) {
    present = FowSaute(fic, p) == 0;
    l = present ? LitLongueur(fic, &present) : 0;
    p += 4L + l;
  }
  // A missing record leaves the level empty; a long one loads what the
  // buffer holds, and a short file what it has.
  int32_t n = 0;
  if (present) {
    int32_t voulu = l < TAILLE_RECORD_MAX ? l : TAILLE_RECORD_MAX;
    n = static_cast<int32_t>(FowPrendBuffer(fic, dec->ptbuffer, static_cast<unsigned long>(voulu)));
  }
  FowFerme(fic);
  Decode(dec->ptbuffer, n, pt);
  return 0;
}

// Gives the descriptor's block back; called when the main window goes.
int32_t KbFreeDec(SKBFICDECORS *dec) {
  if (dec) GowFreeMem(dec);
  return 0;
}

// Picture of a cell character in a character table, or -1 when the end row
// comes first (so character 0 is never found).
int32_t KbIdBmpFromChar(const SKBCHARIDBMP *pt, signed char car) {
  for (int32_t i = 0;; i++) {
    if (pt[i].car == 0) return -1;
    if (pt[i].car == car) return pt[i].idbmp;
  }
}

// The level start draws the whole grid onto the memory surface, row 0 (the
// top) first; a character without a picture leaves its cell undrawn.
int32_t KbDessineDecors(int16_t iddessin, int16_t idsprite, const SKBDECORS *decors) {
  for (int32_t r = 0; r < decors->ty; r++)
    for (int32_t c = 0; c < decors->tx; c++) {
      int32_t idbmp = KbIdBmpFromChar(decors->idchar, decors->buffer[c + r * decors->tx]);
      if (idbmp == -1) continue;
      KbDessine1Case(iddessin, idsprite, idbmp, c * decors->basex, r * decors->basey);
    }
  return 0;
}

// Draws one cell given by its offset (x right, y down) from the field's
// top-left corner: the bottom-up height of the cell is 368 - y.
void KbDessine1Case(int16_t iddessin, int16_t idsprite, int32_t idbmp, int32_t x, int32_t y) {
  GowAfficheSprite(iddessin, idsprite, idbmp, x, (ECRAN_TY - CASE_TY) - y, 1);
}

// The level file's identity for the game's record: its size in bytes and
// the CRC-32 of its bytes, read through the file service by the name the
// game opens it with. 1 when the file cannot be read. Called at start-up,
// never during play.
int32_t KbIdentiteDec(const char *nom, uint32_t *taille, uint32_t *somme) {
  int fic;
  if (!nom || FowOuvre(&fic, nom, 2) != 0) return 1;
  uint32_t crc = 0xFFFFFFFFu, n = 0;
  unsigned char bloc[FOW_TAILLEBLOC];
  for (;;) {
    unsigned long lu = FowPrendBuffer(fic, bloc, sizeof bloc);
    for (unsigned long i = 0; i < lu; i++) {
      crc ^= bloc[i];
      for (int k = 0; k < 8; k++) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    n += static_cast<uint32_t>(lu);
    if (lu < sizeof bloc) break;
  }
  FowFerme(fic);
  *taille = n;
  *somme = ~crc;
  return 0;
}
