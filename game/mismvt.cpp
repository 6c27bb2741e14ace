// The missile: launched by a caught missile bonus, it rises straight up and
// clears every cell its centre enters in its column.
#include "game/mismvt.h"

#include "engine/sprdata.h"
#include "engine/sprindex.h"
#include "game/boulmvt.h"
#include "layer/gow.h"
#include "layer/sow.h"
#include "playfield/mbdecors.h"
#include "playfield/pcddec1.h"
#include "resources/sons.h"

namespace {
const int32_t MISSILE_PAS = 4;       // pixels of one move, every tick
const int32_t MISSILE_HAUTEUR = 16;  // height of its picture
}  // namespace

// The engine, at each serve: a flying missile is dropped.
int32_t misinit(SOWSPRITE *sprite) {
  sprite->etat = 0;
  return 0;
}

// The missile bonus, when caught: the missile leaves from where the bonus
// was. While one flies a second bonus is used up doing nothing.
int32_t misinitapresbonus(SOWSPRITE *sprite) {
  if (sprite->etat & 1) return 0;
  const SOWSPRITE &bonus = SpriteTab[ISpriteFromID(IMG_BONUS)];
  sprite->posx = bonus.posx;
  sprite->posy = bonus.posy;
  sprite->etat |= 1;
  SowJoue(SON_MISSILE);
  return 0;
}

// The engine, at each play tick while the missile flies: up 4 pixels; gone
// past the top of the field; otherwise it breaks what its centre is on.
int32_t mismvt(SOWSPRITE *sprite) {
  sprite->posy += MISSILE_PAS;
  if (sprite->posy + MISSILE_HAUTEUR > ECRAN_TY) {
    sprite->etat = 0;
    boulefface(sprite);
    GowEffaceSprite(SprMotSeg.iddessin, SprMotSeg.idmemoire, sprite->id, sprite->posx, sprite->posy, 1);
    return 0;
  }
  // deliberate: the missile clears walls too (the brick code does not count them)
  if (PacQuelFond1(sprite) != '.') EffaceBrique(sprite, 0);
  return 0;
}
