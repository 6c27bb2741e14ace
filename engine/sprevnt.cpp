// Collision pairs and the corner test.
#include "engine/sprevnt.h"

#include "game/raqbonus.h"
#include "game/raqboule.h"

// isprite1, isprite2, evnt
const SOWSPRCOR SpriteTabEvnt[] = {
  {0,  1, RaquetteBoule},  // paddle and ball
  {0,  2, RaquetteBonus},  // paddle and falling bonus
  {-1, 0, nullptr},        // end
};
static_assert(sizeof SpriteTabEvnt / sizeof SpriteTabEvnt[0] == 3);

int32_t SprEvenement(int32_t ievnt) { return 0; }
