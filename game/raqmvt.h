// The paddle's routines, and the two ways a play tick ends a life.
#pragma once
#include <cstdint>

#include "engine/sprdata.h"

int32_t raqinit(SOWSPRITE *sprite);
int32_t raqmvt(SOWSPRITE *sprite);
int32_t mbgenefface(SOWSPRITE *sprite);
int32_t mbnonvalide(SOWSPRITE *sprite);
void RaqVieMoins();
void DetruitRaquette();

// Puts the paddle's step counter back to its program-start value (tests).
void RaqInitCompteur();
// The step counter itself: part of the state a new game starts from, since
// it carries from one life, and one game, to the next.
int32_t *RaqCompteurPas();
