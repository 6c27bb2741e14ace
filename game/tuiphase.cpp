// Phase actions and the counters of the game.
//
// Every routine here runs on the engine task: the phase actions once per
// pass of their phase, the counters from inside a play tick. The actions
// draw straight on the drawing surfaces and ask the engine's window for a
// repaint whenever they have changed the background.
#include "game/tuiphase.h"

#include "engine/sprdata.h"
#include "engine/sprindex.h"
#include "engine/sprjournal.h"
#include "engine/sprtache.h"
#include "game/boulmvt.h"
#include "game/raqmvt.h"
#include "layer/dow.h"
#include "layer/gow.h"
#include "layer/pow.h"
#include "layer/sow.h"
#include "playfield/cblitdec.h"
#include "playfield/mbdecors.h"
#include "playfield/pcddec1.h"
#include "resources/sons.h"
#include "score/scoreaff.h"

namespace {

// Where the game writes its two messages over the play field.
const int32_t MESSAGE_X = 95;
const int32_t MESSAGE_Y = 192;

const long ATTENTE_EXPLOSION = 300;  // each explosion picture stays this long
const long ATTENTE_ENCORE = 1000;    // "TRY AGAIN" stays this long

// Called by EffaceEcranJeu: paints the whole window black on one surface.
void EffaceSurface(short s) {
  GowPinceau(s, 0, 1, 0);
  GowRectangle(s, 0, 0, ECRAN_TX, ECRAN_TY, 1);
}

// Called by JeuEnPause: the sprite's first picture, copied on the screen.
void MontreSprite(int32_t idbmpref) {
  const SOWSPRITE &s = SpriteTab[ISpriteFromID(idbmpref)];
  GowAfficheSprite(SprMotSeg.iddessin, SprMotSeg.idsprite, s.id, s.posx, s.posy, 1);
}

// Bricks of the grid: every cell that is neither empty nor wall is one,
// whatever it holds.
int32_t BriquesDeLaGrille() { return MBPACDEC1.tx * MBPACDEC1.ty - NbDec1Car('.') - NbDec1Car('X'); }

// Called by JeuDebutDeTableau: fills the grid with the level of the counter.
// Past the file's last level the count goes on with the first. A file that
// announces no level is refused when it is opened; should one get here all
// the same, the grid keeps what it holds, as when the file cannot be read.
// Departs for safety: the header is read again first, since the file may
// have been replaced during play, and a level with nothing to break (a
// record missing from the file reads as an empty level) is passed over for
// the next, as if it had been cleared, so that no level holds the player for
// good. False, the grid emptied, when the file has gone or none of its
// levels has anything to break.
bool LitNiveau() {
  if (fd == nullptr || fd->ntableau <= 0) return true;  // departs for safety: no % 0
  if (KbRelitEntete(fd) == 0) {
    for (int32_t essai = 0; essai < fd->ntableau; essai++) {
      if (KbLitDec(fd, MBPACDEC1.buffer, SprMotSeg.itableau % fd->ntableau) != 0) break;
      if (BriquesDeLaGrille() > 0) return true;
      SprMotSeg.itableau = SprMotSeg.itableau + 1;
    }
  }
  for (int32_t i = 0; i < MBPACDEC1.tx * MBPACDEC1.ty; i++) MBPACDEC1.buffer[i] = '.';
  return false;
}

}  // namespace

// Engine, phase 1: the title page has no picture; it starts a game at once.
int JeuPageDeGarde() {
  SprNouveauJeu();
  return 0;
}

// Engine, phase 2: the engine resets lives, score and level after it.
int JeuDebutDePartie() { return 0; }

// Engine, phase 3: loads the level, counts its bricks and draws the
// background (grid and panel) on the memory surface, then asks the engine's
// window to show it. The panel's layout is the same for every level and
// was set before the engine started (User): the window thread reads it at
// every repaint, so the engine only reads it.
int JeuDebutDeTableau() {
  SupprimeAutre();
  // No level left to play: the main window ends the game as it does when
  // the file is missing at start-up.
  if (!LitNiveau()) SprDemandePlusDeNiveau();
  NBBRIQUE = BriquesDeLaGrille();
  EffaceEcranJeu();
  ScoreDessinMemoireInit();
  KbDessineDecors(SprMotSeg.idmemoire, SprMotSeg.idsprite, &MBPACDEC1);
  SprMotSeg.dessine = 1;
  SprDemandePeinture();
  return 0;
}

// Engine, phase 4, before the sprites' init routines: nothing to do.
int JeuEnAttenteAvantInit() { return 0; }

// Engine, phase 4, after the sprites' init routines: nothing to do.
int JeuEnAttenteApresInit() { return 0; }

// Engine, every pass of phase 5: paddle and ball stand still; drawing them
// on each pass keeps them visible after a repaint.
int JeuEnPause() {
  MontreSprite(IMG_RAQUETTE);
  MontreSprite(IMG_BOULE);
  return 0;
}

// Engine, phase 6, while nbvie still counts the life being lost: the
// paddle's explosion, then "TRY AGAIN" when a life remains.
int JeuPerteDeVie() {
  SOWSPRITE *raquette = &SpriteTab[ISpriteFromID(IMG_RAQUETTE)];
  SupprimeAutre();
  SowJoue(SON_VIE_PERDUE);
  PowVibre();
  // The paddle's explosion, shown picture by picture.
  for (int32_t image = IMG_EXPLOSION; image < IMG_EXPLOSION + NB_IMG_EXPLOSION; image++) {
    mbgenefface(raquette);
    GowAfficheSprite(SprMotSeg.iddessin, SprMotSeg.idsprite, image, raquette->posx, raquette->posy, 1);
    WowAttend(ATTENTE_EXPLOSION);
  }
  mbgenefface(raquette);
  COMPTEUR = 0;
  if (SprMotSeg.nbvie > 1) {
    ScorePrint("TRY AGAIN", MESSAGE_X, MESSAGE_Y);
    WowAttend(ATTENTE_ENCORE);
  }
  SprDemandePeinture();
  return 0;
}

// Engine, phase 7: the engine counts the level up after it.
int JeuFinDeTableau() {
  SowJoue(SON_NIVEAU_FINI);
  return 0;
}

// Engine, every pass of phase 8: the text comes back after every repaint.
int JeuFinDePartie() {
  ScorePrint("GAME OVER", MESSAGE_X, MESSAGE_Y);
  return 0;
}

// Level start and life lost: the missile, then the bonus, stop moving, being
// drawn and touching. Their last pictures stay until the next repaint.
int SupprimeAutre() {
  SpriteTab[ISpriteFromID(IMG_MISSILE)].etat = 0;
  SpriteTab[ISpriteFromID(IMG_BONUS)].etat = 0;
  return 0;
}

// The brick code, when the last counted brick breaks: the level is cleared
// (the engine says which phase change this overrides).
void AugmenteNiveau() { SprTableauFini(); }

// The life bonus: one more life, shown at once on the panel.
void AugmenteVie() {
  SprMotSeg.nbvie = SprMotSeg.nbvie + 1;
  ScoreAfficheStatus();
}

// The brick code and the points bonus: adds to the score and shows it.
void AjoutScore(int32_t s) {
  SprMotSeg.score = SprMotSeg.score + s;
  ScoreAfficheStatus();
}

// JeuDebutDeTableau: the whole window black, background and screen alike.
void EffaceEcranJeu() {
  EffaceSurface(SprMotSeg.idmemoire);
  EffaceSurface(SprMotSeg.iddessin);
}
