// The level file reader and the drawing of grid cells.
#pragma once
#include <cstdint>

#include "playfield/mbdecors.h"

// The open level file: its name, header fields and record buffer.
struct SKBFICDECORS {
  char nom[20];
  char symbole[10];
  int16_t ntableau;
  char *ptbuffer;
};

extern SKBFICDECORS *fd;  // the game's level file, set at start-up

SKBFICDECORS *KbLitInitDec(const char *nom);
int32_t KbLitDec(SKBFICDECORS *dec, char *pt, int32_t ntab);
int32_t KbFreeDec(SKBFICDECORS *dec);
// Size and CRC-32 of the level file of that name (the game's record keeps them).
int32_t KbIdentiteDec(const char *nom, uint32_t *taille, uint32_t *somme);

int32_t KbIdBmpFromChar(const SKBCHARIDBMP *pt, signed char car);
int32_t KbDessineDecors(int16_t iddessin, int16_t idsprite, const SKBDECORS *decors);
void KbDessine1Case(int16_t iddessin, int16_t idsprite, int32_t idbmp, int32_t x, int32_t y);
