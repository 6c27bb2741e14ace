// The ball's rebound from the paddle.
#pragma once
#include <cstdint>

#include "engine/sprdata.h"

extern int32_t COMPTBOULER;  // paddle contacts left to the super ball

int32_t RaquetteBoule(SOWSPRITE *raquette, SOWSPRITE *boule);
