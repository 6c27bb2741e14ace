// The ball's rebound from the paddle.
#include "game/raqboule.h"

int32_t COMPTBOULER = 0;

int32_t RaquetteBoule(SOWSPRITE *raquette, SOWSPRITE *boule) { return 0; }
