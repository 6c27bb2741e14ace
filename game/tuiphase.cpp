// Phase actions and the counters of the game.
#include "game/tuiphase.h"

#include "engine/sprdata.h"
#include "engine/sprtache.h"
#include "mainwin/tuiwin.h"

int JeuPageDeGarde() {
  NouveauJeu(DHHFEN);
  return 0;
}
int JeuDebutDePartie() { return 0; }
int JeuDebutDeTableau() { return 0; }
int JeuEnAttenteAvantInit() { return 0; }
int JeuEnAttenteApresInit() { return 0; }
int JeuEnPause() { return 0; }
int JeuPerteDeVie() { return 0; }
int JeuFinDeTableau() { return 0; }
int JeuFinDePartie() { return 0; }
int SupprimeAutre() { return 0; }
void AugmenteNiveau() { SprChangePhaseJeu(PHASE_FIN_DE_TABLEAU); }
void AugmenteVie() { SprMotSeg.nbvie = SprMotSeg.nbvie + 1; }
void AjoutScore(int32_t s) { SprMotSeg.score = SprMotSeg.score + s; }
void EffaceEcranJeu() {}
