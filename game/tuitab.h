// The game's rows that the engine runs: the four sprites as they start, each
// with its routines, and the pairs whose contact has a rule.
#pragma once

#include "engine/sprdata.h"
#include "engine/sprevnt.h"

// SPR_NB rows and the end row (id -1).
extern const SOWSPRITE SpriteTabDepart[];
// Two pairs and the end row (isprite1 -1).
extern const SOWSPRCOR SpriteTabEvnt[];
