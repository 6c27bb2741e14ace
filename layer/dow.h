// Tasks and waits: routines on threads of their own, by task number 0 to 9.
#pragma once
#include <cstdint>

enum { DOW_NBTACHE = 10 };

// Nonzero where a task number holds a started task.
extern int32_t DOWTACHEIDPRESENT[DOW_NBTACHE];

int DowCreeTache(int *id, int taille, int (*routine)(int), void *param);
int DowDetruitTache(int id);
int WowAttend(long ms);
// Every task's waits last ms / facteur from now on (1: as asked). The
// waits are still counted one by one, so what a task does between them is
// the same at any factor; only the time between passes changes.
void DowAccelere(int facteur);
// How many waits the calling thread has begun since it started (the game's
// record places a change by the waits of the pass it came in).
long DowAttentesFaites();

// Stops every task still running; called at program end before the
// program's data goes.
void DowArretToutes();

// For tests: while on, waits return at once and are recorded; the record
// is read (and emptied) by DowAttentesLues, which returns their count.
void DowAttentesFictives(int actif);
int DowAttentesLues(long *ms, int max);
// For tests: called at each fake wait, so a test can act "during" a wait
// (the window thread choosing Game, New during an animation). Null: none.
void DowAttentesRappel(void (*rappel)(long ms));
