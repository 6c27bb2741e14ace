// Small grids and a ready serve for the play-field tests and the benchmark.
#pragma once
#include <string>

#include "engine/sprdata.h"
#include "engine/sprtache.h"
#include "game/boulmvt.h"
#include "playfield/mbdecors.h"
#include "playfield/pcddec1.h"

// Fills the grid from text rows, row 0 (the top) first, '.' wherever the
// text sets nothing, and counts the bricks as a level start does.
inline void Grille(const std::string &lignes) {
  for (int i = 0; i < 456; i++) mbvdecors[i] = '.';
  int c = 0, r = 0;
  for (char ch : lignes) {
    if (ch == '\n') {
      r++;
      c = 0;
      continue;
    }
    if (c < 19 && r < 24) mbvdecors[c + r * 19] = ch;
    c++;
  }
  NBBRIQUE = 456 - NbDec1Car('.') - NbDec1Car('X');
}

// The cell in column c, row r.
inline char &Cellule(int c, int r) { return mbvdecors[c + r * 19]; }

// The column and row of a field pixel, written out here on their own.
inline int Colonne(int x) { return x / 20; }
inline int Ligne(int y) { return 23 - y / 16; }

inline SOWSPRITE &Raq() { return SpriteTab[SPR_RAQUETTE]; }
inline SOWSPRITE &Boule() { return SpriteTab[SPR_BOULE]; }

// Runs the serve (phase 4), then enters play.
inline void ServiceEtJeu() {
  SprMotSeg.phase = PHASE_EN_ATTENTE;
  SprPasse();
  SprMotSeg.phase = PHASE_JEU;
}
