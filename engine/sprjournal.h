// The game's record: every change of what the window thread writes for the
// engine (a phase stored by a key or a menu, the held direction, the speed),
// noted by the engine where it reads it, so that a finished game can be
// played again pass for pass. Recording is always on and costs a compare per
// read; the record is a fixed buffer, so nothing is allocated during play.
//
// In replay mode the same read points store the recorded values just before
// the engine reads them, and the window thread writes nothing.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "engine/sprjtexte.h"

// ---- Read points, called by the engine task ----

// The start of SprPasse: one more pass of the game.
void SprJournalPasse();
// The engine's read of a shared field: in replay mode stores the recorded
// value first if one is due at this read; then notes the value if it is not
// the one the engine last saw.
int32_t SprJournalLit(int8_t champ, std::atomic<int32_t> &a);
// A compare-and-exchange of the phase by the engine, read and noted the
// same way; true when the engine's phase was stored.
bool SprJournalCasPhase(int32_t &attendu, int32_t nouvelle);
// A plain store of the phase by the engine itself (never noted as a change).
void SprJournalPosePhase(int32_t nouvelle);
// The engine acts on phase 2: a new game, and a new record, start here.
void SprJournalDebutPartie();
// The engine stored the game over: the record is finished.
void SprJournalFinPartie();
// At the game over, once the best scores are entered: the finished game's
// record is copied aside, once, unless it is being watched, for the window
// thread to save (SprJournalSauveFige). Touches no file.
void SprJournalFige();

// Closes the record of a game still in play at the current pass, with the
// state as it stands as its result (a record to check or to attach to a
// report without waiting for the game over; the tests use it).
void SprJournalClot();

// ---- Set-up, on the window thread before the engine runs ----

// The state a game starts from, by name, with the values a game can start
// with (min == max: every new game sets it again); called once at start-up.
void SprJournalEtatAjoute(const char *nom, int32_t *champ, int32_t min, int32_t max, bool sauf_zero = false);
// The identity of the level file the game plays, its count of levels and
// its name (for messages).
void SprJournalNiveaux(uint32_t taille, uint32_t somme, int32_t nb = 0, const char *nom = "");
// The level a new game starts at (0, the first, unless the player chose
// another); recorded in the game's record.
void SprJournalPremierNiveauPose(int32_t itableau);
int32_t SprJournalPremierNiveau();
// Whether the finished game may enter the best-score table: not a replay,
// nor a game started past the first level.
bool SprJournalMeilleurPermis();
// Reads a record's text into the record; "" when it can be played here, or
// a message saying what is wrong (damaged, other rules, another level
// file, too long to have been recorded).
std::string SprJournalCharge(const std::string &texte);
// Replay mode: the loaded record is played from the next game's start.
void SprJournalRejeuDebut();
bool SprJournalRejeu();
// Empties the record, drops the frozen ones and leaves replay mode (tests).
void SprJournalRaz();

// The text of the record: its header, the start state and one line per
// change. Empty when no game has started.
std::string SprJournalTexte();
// On the window thread (the game-over message, the program's end): writes
// every record the engine froze and has not been saved yet, in the replays
// folder, pruned after each.
void SprJournalSauveFige();
// The record as it stands, and the start state registered.
const SJOURNAL &SprJournalLu();
SJOURNALETATS SprJournalEtats();

// ---- Watching and checking ----

// The viewer's pause (P while a replay is watched): the engine runs no pass.
void SprJournalVisionnageBascule();
bool SprJournalVisionnageArrete();
// The viewer waits for the replay's check: no pass runs until it is over.
void SprJournalControleAttendu(bool attendu);
// In replay mode: a recorded change that the game did not reach where it
// was recorded (the record was edited or damaged); its pass, or -1.
int32_t SprJournalHorsPiste();
// In replay mode: the game reached the pass of its recorded end.
bool SprJournalRejeuTermine();
// The pass count of the current game.
int32_t SprJournalPasseCourante();

// After the loaded record was run headless: what the game came to (at its
// game over, or as it stands at the pass reached). A recorded change the
// game never reached is then counted as leaving the record.
SJOURNALRESULTAT SprJournalObtenu();
