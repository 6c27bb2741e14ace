// The engine task: its loop, the phase machine, the per-tick redraw and the
// pause. Runs beside the window thread and shares SprMotSeg with it.
#pragma once
#include <cstdint>

#include "layer/wowtypes.h"

extern int _SprTacheId;  // task number of the engine task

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
// A phase change by the game rules during a play tick (life lost, level
// cleared): never overwrites a new game chosen meanwhile, nor a change
// already made by an earlier rule of the same tick.
void SprChangePhaseJeu(int32_t phase);

// Brings the screen up to date after a play tick's movements.
void SprRedessineToutLeMonde();
