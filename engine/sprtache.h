// The engine task: its loop, the phase machine, the per-tick redraw and the
// pause. Runs beside the window thread and shares SprMotSeg with it.
#pragma once
#include <cstdint>

#include "engine/sprdata.h"
#include "engine/sprevnt.h"
#include "layer/wowtypes.h"

extern int _SprTacheId;  // task number of the engine task

// What the game hands the engine before it starts it: the action of each
// phase, the best-score entry when a game ends, the sprite rows as they
// start and the collision pairs. The engine reaches the game only through
// this table, so it knows none of the game's modules by name.
struct SPRJEU {
  int (*page_de_garde)();          // phase 1, every pass
  int (*debut_de_partie)();        // phase 2
  int (*debut_de_tableau)();       // phase 3
  int (*en_attente_avant_init)();  // phase 4, before the sprites' init routines
  int (*en_attente_apres_init)();  // phase 4, after them
  int (*en_pause)();               // phase 5, every pass
  int (*perte_de_vie)();           // phase 6
  int (*fin_de_tableau)();         // phase 7
  int (*fin_de_partie)();          // phase 8, every pass
  // Once per game over, on the engine task: the best-score entry, in
  // memory only (the window thread stores the table).
  void (*meilleur_score)(int32_t score, int32_t niveau);
  const SOWSPRITE *sprites;  // SPR_NB rows and the end row
  const SOWSPRCOR *paires;   // ends with the row whose isprite1 is -1
};

// Hands the game's table to the engine (kept, not copied) and puts the
// sprite rows to their starting values. Called before SprLanceTache and
// before SprDonneesInit; until then every sprite row is an end row.
void SprJeu(const SPRJEU *jeu);
// The game's collision pairs, or null before SprJeu.
const SOWSPRCOR *SprPaires();

// Starts the engine task for window hfen: the engine's repaint requests go
// to it.
int SprLanceTache(HFEN hfen);
int SprArretTache(HFEN hfen);
int SprTache(int param);

// One pass of the loop after its wait: acts once on the phase. Tests call
// it directly, pass by pass, with no thread and no wait.
void SprPasse();
// What SprTache does before its loop: phase 1, no best-score update pending.
void SprTacheInit();
// The wait of one pass at the chosen speed (Normal when idelai is invalid).
int32_t SprDelai();

int SprPausePossible();
int SprEstJeuEnPause();
void SprPause();
void SprSortPause();

// A new game, from either thread, whatever the phase.
void SprNouveauJeu();
// The last brick broke during a play tick: the level is cleared. Lands like
// SprChangePhaseJeu, and also over a life loss stored earlier in the tick.
void SprTableauFini();
// Asks the engine's window for a repaint (the phase actions call it after
// they have changed the background).
void SprDemandePeinture();
// Posted to the engine's window when a level start finds the level file gone,
// or none of its levels with anything to break: the window ends the game as
// it does when the file is missing at start-up.
enum : int32_t { MSG_PLUS_DE_NIVEAU = WOW_USER + 1 };
void SprDemandePlusDeNiveau();
// Posted to the engine's window once per finished game, after its best
// score is entered in memory and its record frozen: the window thread
// writes the table and the replay (SprJournalSauveFige).
enum : int32_t { MSG_FIN_DE_PARTIE = WOW_USER + 2 };
// A phase change by the game rules during a play tick (life lost, level
// cleared): never overwrites a new game chosen meanwhile, nor a change
// already made by an earlier rule of the same tick.
void SprChangePhaseJeu(int32_t phase);

// Brings the screen up to date after a play tick's movements.
void SprRedessineToutLeMonde();
