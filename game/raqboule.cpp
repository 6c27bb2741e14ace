// The ball's rebound from the paddle: the handler of the paddle-ball pair.
#include "game/raqboule.h"

#include "engine/sprindex.h"
#include "game/boulmvt.h"
#include "layer/gow.h"
#include "layer/sow.h"
#include "resources/sons.h"

int32_t COMPTBOULER = 0;

namespace {

const int32_t PAS_MAX = 3;

// The ball's new horizontal step from the point of the bar it struck: dif
// is how far its centre lies left of the bar's right end; each end pushes
// the ball toward its own side by up to 3. Never 0, at most 3 either way.
int32_t NouveauPas(int32_t v, int32_t dif, int32_t largeur) {
  int32_t pas = v + 3 - (6 * dif) / largeur;
  // Keeps the old step's way; departs for safety on an old step of 0, which
  // no path produces, to avoid dividing by zero: it goes right.
  if (pas == 0) pas = v < 0 ? -1 : 1;
  if (pas > PAS_MAX) pas = PAS_MAX;
  if (pas < -PAS_MAX) pas = -PAS_MAX;
  return pas;
}

}  // namespace

// The collision pass calls this in every play tick in which the paddle and
// the ball touch: the ball goes back up from the top of the paddle.
// Deliberate: a ball still waiting on the bar at the next tick meets it again.
int32_t RaquetteBoule(SOWSPRITE *raquette, SOWSPRITE *boule) {
  const SOWSPRBMP &tr = SprTailleBmp(IMG_RAQUETTE);
  const SOWSPRBMP &tb = SprTailleBmp(IMG_BOULE);
  int32_t dif = (raquette->posx + tr.bmpcx) - (boule->posx + tb.bmpcx / 2);
  boulefface(boule);
  GowEffaceSprite(SprMotSeg.iddessin, SprMotSeg.idmemoire, boule->id, boule->posx, boule->posy, 1);
  if (boule->pasy < 0) boule->pasy = -boule->pasy;
  boule->pasx = NouveauPas(boule->pasx, dif, tr.bmpcx);
  boule->posy = raquette->posy + tr.bmpcy;
  SowJoue(SON_RAQUETTE);
  if (boule->id == IMG_SUPER_BOULE) {
    int32_t c = COMPTBOULER;
    COMPTBOULER -= 1;
    if (c == 0) boule->id = IMG_BOULE;
  }
  return 0;
}
