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

extern char mbvdecors[457];  // 456 cells and one spare byte
extern const SKBCHARIDBMP mbiddecors[];
extern SKBDECORS MBPACDEC1;
