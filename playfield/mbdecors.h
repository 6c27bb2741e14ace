// The play-field grid: its descriptor, its cells and its character table.
#pragma once
#include <cstdint>

// One row of a character table; car 0 ends the table.
struct SKBCHARIDBMP {
  signed char car;
  int32_t idbmp;
};

// A grid of tx x ty cells of basex x basey pixels, stored row by row.
struct SKBDECORS {
  char *buffer;
  const SKBCHARIDBMP *idchar;
  int32_t tx;
  int32_t ty;
  int32_t basex;
  int32_t basey;
};

// The play field's grid: DECORS_TX x DECORS_TY cells of CASE_TX x CASE_TY
// pixels, the whole play field (CHAMP_TX x ECRAN_TY).
constexpr int32_t DECORS_TX = 19;
constexpr int32_t DECORS_TY = 24;
constexpr int32_t CASE_TX = 20;
constexpr int32_t CASE_TY = 16;
constexpr int32_t NB_CASES = DECORS_TX * DECORS_TY;

extern char mbvdecors[NB_CASES + 1];  // the cells and one spare byte
extern const SKBCHARIDBMP mbiddecors[];
extern SKBDECORS MBPACDEC1;
