// The paddle.
#include "game/raqmvt.h"

#include "engine/sprtache.h"

int32_t raqinit(SOWSPRITE *sprite) { return 0; }
int32_t raqmvt(SOWSPRITE *sprite) { return 0; }
int32_t mbgenefface(SOWSPRITE *sprite) { return 0; }
int32_t mbnonvalide(SOWSPRITE *sprite) { return 0; }
void RaqVieMoins() { SprChangePhaseJeu(PHASE_PERTE_DE_VIE); }
void DetruitRaquette() { SprChangePhaseJeu(PHASE_PERTE_DE_VIE); }
