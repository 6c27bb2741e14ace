// What a caught bonus does.
#include "game/raqbonus.h"

#include "engine/sprdata.h"
#include "engine/sprindex.h"
#include "game/bomvt.h"
#include "game/boulmvt.h"
#include "game/mismvt.h"
#include "game/raqboule.h"
#include "game/raqmvt.h"
#include "game/tuiphase.h"
#include "layer/sow.h"
#include "resources/sons.h"

namespace {
const int32_t POINTS_BONUS = 1000;  // the points bonus
const int32_t SUPER_CONTACTS = 5;   // paddle contacts the super ball lasts, less one
}  // namespace

// The collision pass, when the paddle meets the falling bonus: the bonus
// goes, and its kind takes effect at once.
int32_t RaquetteBonus(SOWSPRITE *raquette, SOWSPRITE *bonus) {
  DetruitBonus(bonus);
  SowJoue(SON_CAPSULE + BONUS_TYPE);
  switch (BONUS_TYPE) {
    case 0: AugmenteVie(); break;
    case 1: AjoutScore(POINTS_BONUS); break;
    case 2: {
      // The brake: the ball moves every second tick again, and the count
      // toward the next speed-up starts over. Its current wait stays.
      SOWSPRITE &boule = SpriteTab[ISpriteFromID(IMG_BOULE)];
      boule.attendref = 1;
      COMPTEUR = 0;
      break;
    }
    case 3:
      DetruitRaquette();  // the rest of the tick still runs
      break;
    case 4: misinitapresbonus(&SpriteTab[ISpriteFromID(IMG_MISSILE)]); break;
    case 5: boulerinit(&SpriteTab[ISpriteFromID(IMG_BOULE)]); break;
    default: break;
  }
  return 0;
}

// The super-ball bonus: the ball becomes the super ball; caught again, its
// countdown starts over.
void boulerinit(SOWSPRITE *boule) {
  boule->id = IMG_SUPER_BOULE;
  COMPTBOULER = SUPER_CONTACTS;
}
