// Collision pairs and the corner test run after each play tick.
#include "engine/sprevnt.h"

#include "engine/sprindex.h"

namespace {

// A collision box; every bound belongs to it.
struct Boite {
  int32_t gauche, droite, bas, haut;
};

// The sprite's picture rectangle for its current id, shrunk by its insets.
Boite BoiteDe(const SOWSPRITE *s) {
  const SOWSPRBMP &t = SprTailleBmp(s->id);
  return {s->posx + s->rx1, s->posx + t.bmpcx - s->rx2, s->posy + s->ry1, s->posy + t.bmpcy - s->ry2};
}

// Whether the bottom-left corner of box coin lies in box b, edges included.
bool CoinDans(const Boite &coin, const Boite &b) {
  return b.gauche <= coin.gauche && coin.gauche <= b.droite && b.bas <= coin.bas && coin.bas <= b.haut;
}

}  // namespace

// The play tick tests each pair after the movements and the redraw.
// Deliberate: a corner test, not an overlap test; two boxes touch when the
// bottom-left corner of either lies inside the other, edges included.
int32_t SprEvenement(const SOWSPRCOR *paires, int32_t ievnt) {
  if (!paires) return 0;
  const SOWSPRCOR &paire = paires[ievnt];
  SOWSPRITE *s1 = &SpriteTab[paire.isprite1];
  SOWSPRITE *s2 = &SpriteTab[paire.isprite2];
  if (!(s1->etat & 1) || !(s2->etat & 1)) return 0;
  Boite b1 = BoiteDe(s1);
  Boite b2 = BoiteDe(s2);
  if (!CoinDans(b1, b2) && !CoinDans(b2, b1)) return 0;
  if (!paire.evnt) return 0;
  return paire.evnt(s1, s2);
}
