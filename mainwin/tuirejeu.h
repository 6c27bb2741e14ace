// The window side of the game's record: what the recorder must know at
// start-up and the watching of a replay (--replay); the headless check
// (--verify) is mainwin/tuiverif's. Knows nothing of the main window: its
// caller hands it the game's table and the level file's name.
#pragma once
#include <cstdint>
#include <string>

#include "engine/sprtache.h"
#include "layer/wowtypes.h"

// Called by User once the level file (bare name niveaux) is open, before
// the engine starts: hands the recorder the level file's identity and the
// state a game starts from.
void JournalPrepare(const char *niveaux);

// Called by the viewer's start-up (and the headless check) in place of
// SprJeu: the engine gets a copy of the game's table without its best-score
// entry, as a replay enters no score. Tests that play a record hand the
// table over the same way.
void RejeuJeuDonne(const SPRJEU *jeu);

// Called by the viewer's start-up once the level file is open: loads the
// --replay file, starts its check beside the window and enters replay mode
// at 1x, with the title and its timer; or refuses it (standard error and an
// alert) and returns 1: the program then ends (also when the check refuses
// it later).
int32_t RejeuDemarre(HFEN hfen, const SPRJEU *jeu, const char *niveaux);

// The start state the record keeps, registered once (also by the tests).
void RejeuEtatsEnregistre();

// --start-level N (from 1; 0 when not given): new games start at level N
// of the level file the game opened (fd), named by the last JournalPrepare
// or RejeuDemarre. "" or, when the file has no
// level N, what to say (the game then starts nothing).
std::string RejeuNiveauDepart(int32_t n);

// Loads the replay file chemin into the record, against the level file
// the game opened (fd): "" or what is wrong with it.
std::string RejeuCharge(const char *chemin);

// The viewer's handlers: P pauses the viewing or lets it go on, and so does
// another application taking the focus; 1, 2, 4 and 8 set the speed; the
// timer brings the title's progress up to date and draws the mark again.
int32_t RejeuPausePressee(HFEN hfen);
int32_t RejeuAppliQuittee(HFEN hfen);
int32_t RejeuVitesse1(HFEN hfen);
int32_t RejeuVitesse2(HFEN hfen);
int32_t RejeuVitesse4(HFEN hfen);
int32_t RejeuVitesse8(HFEN hfen);
int32_t RejeuMinuterie(HFEN hfen);

// Draws the viewer's "REPLAY" mark in the field's corner.
void RejeuMarque();
