// The level file reader and the drawing of grid cells.
#include "playfield/cblitdec.h"

SKBFICDECORS *fd = nullptr;

SKBFICDECORS *KbLitInitDec(const char *nom) { return nullptr; }
int32_t KbLitDec(SKBFICDECORS *dec, char *pt, int32_t ntab) { return 1; }
int32_t KbFreeDec(SKBFICDECORS *dec) { return 0; }

int32_t KbIdBmpFromChar(const SKBCHARIDBMP *pt, signed char car) { return -1; }
int32_t KbDessineDecors(int16_t iddessin, int16_t idsprite, const SKBDECORS *decors) { return 0; }
void KbDessine1Case(int16_t iddessin, int16_t idsprite, int32_t idbmp, int32_t x, int32_t y) {}
