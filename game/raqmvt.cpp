// The paddle: its serve position, its move along the bottom with a step that
// grows while an arrow is held, its animation, and the two ends of a life.
#include "game/raqmvt.h"

#include "engine/sprindex.h"
#include "engine/sprjournal.h"
#include "engine/sprtache.h"
#include "layer/gow.h"
#include "playfield/mbdecors.h"

namespace {

const int32_t PAS_DEPART = 4;     // step of a paddle just set moving
const int32_t TICKS_PAR_PAS = 4;  // count at which the step grows by 1
const int32_t NB_IMAGES = 3;      // frames IMG_RAQUETTE to IMG_RAQUETTE + 2

int32_t compt_pas = 0;  // ticks since the step last grew

// Called after each move tick with an arrow held: every fifth tick the step
// grows by one pixel. Deliberate: it has no upper limit.
void GranditPas(SOWSPRITE *s) {
  if (compt_pas == TICKS_PAR_PAS) {
    s->pasx += 1;
    compt_pas = 0;
  } else {
    compt_pas += 1;
  }
}

}  // namespace

void RaqInitCompteur() { compt_pas = 0; }
int32_t *RaqCompteurPas() { return &compt_pas; }

// The serve (engine, phase 4) puts the paddle back at (190, 20), first frame.
// Deliberate: compt_pas is kept, so a count left from the last life carries.
int32_t raqinit(SOWSPRITE *s) {
  s->ibmp = 0;
  s->posy = 20;
  s->posx = 190;
  s->id = s->idbmpref;
  s->etat |= 1;
  s->attendref = 4;
  s->attend = 4;
  s->pasx = PAS_DEPART;
  return 0;
}

// Each play tick: move by the held arrow, then animate. A step that would
// cross a side is skipped whole (deliberate: the paddle may stop short).
int32_t raqmvt(SOWSPRITE *s) {
  int32_t direction = SprJournalLit(JRN_DIRECTION, SprMotSeg.direction);
  if (direction == DIR_GAUCHE) {
    if (s->posx - s->pasx >= 0) s->posx -= s->pasx;
    GranditPas(s);
  } else if (direction == DIR_DROITE) {
    if (s->posx + s->pasx + SprTailleBmp(s->id).bmpcx < CHAMP_TX) s->posx += s->pasx;
    GranditPas(s);
  } else {
    s->pasx = PAS_DEPART;
    compt_pas = 0;
  }
  s->attend -= 1;
  if (s->attend == 0) {
    s->ibmp = (s->ibmp + 1) % NB_IMAGES;
    s->attend = s->attendref;
  }
  return 0;
}

// Erase slot of the paddle and the missile, called by the rules: copies the
// clean background back over the sprite's rectangle on the screen.
int32_t mbgenefface(SOWSPRITE *s) {
  GowEffaceSprite(SprMotSeg.iddessin, SprMotSeg.idmemoire, s->id, s->posx, s->posy, 1);
  return 0;
}

// The nonvalide and refresh slots of every row; nothing calls them.
int32_t mbnonvalide(SOWSPRITE *s) { return 0; }

// The ball's movement, when the ball is below the paddle: a life is lost.
void RaqVieMoins() { SprChangePhaseJeu(PHASE_PERTE_DE_VIE); }

// The bomb bonus, when the paddle catches it: a life is lost.
void DetruitRaquette() { SprChangePhaseJeu(PHASE_PERTE_DE_VIE); }
