// Collision pairs and the corner test run after each play tick.
#pragma once
#include <cstdint>

#include "engine/sprdata.h"

// One pair of SpriteTab rows and the handler of their contact.
struct SOWSPRCOR {
  int32_t isprite1;  // -1 marks the end row
  int32_t isprite2;
  int32_t (*evnt)(SOWSPRITE *sprite1, SOWSPRITE *sprite2);
};

// Tests pair ievnt of paires (the game's pairs, handed to the engine with
// SprJeu) and runs its handler when the two touch; its result, or 0.
int32_t SprEvenement(const SOWSPRCOR *paires, int32_t ievnt);
