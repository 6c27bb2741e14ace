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

// The shared fields the engine reads.
enum : int8_t { JRN_PHASE = 0, JRN_DIRECTION = 1, JRN_VITESSE = 2, JRN_NBCHAMP = 3 };

// One change: where the engine read it and what it read.
struct SJOURNALEVT {
  int32_t passe;    // pass of the game, 0 the pass that starts it
  int16_t lecture;  // how many reads of that field the pass made before this one
  int16_t attente;  // how many waits the pass had made when the engine read it
  int8_t champ;     // JRN_...
  int32_t valeur;   // the value read
};

enum { JRN_NBEVT = 65536 };  // changes a record holds; a longer game is not recordable

// One value of the state a game starts from (a sprite field, a counter):
// registered once at start-up, since a new game keeps some of them from
// the game before (the paddle's step count, the speed-up count, ...).
struct SJOURNALETAT {
  char nom[24];
  int32_t *champ;
  int32_t depart;  // its value when the program started
};
enum { JRN_NBETAT = 128 };

// The stated result of a finished game.
struct SJOURNALRESULTAT {
  int32_t score, niveau, vies, passes;
};

// The record of the game in progress (or, in replay mode, the one played).
struct SJOURNAL {
  SJOURNALEVT evt[JRN_NBEVT];
  int32_t nbevt;
  bool deborde;           // a change came when the buffer was full
  int32_t passe_deborde;  // the pass of that change
  bool en_partie;         // a game has started and is recorded
  bool fini;              // the game is over; resultat holds its result
  SJOURNALRESULTAT resultat;
  int32_t depart[JRN_NBETAT];              // the start state, row for row of the registered table
  int32_t vitesse, direction;              // idelai and direction at the game's start
  uint32_t niveaux_taille, niveaux_somme;  // the level file's identity
};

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

// The state a game starts from, by name; called once at start-up.
void SprJournalEtatAjoute(const char *nom, int32_t *champ);
// The identity of the level file the game plays.
void SprJournalNiveaux(uint32_t taille, uint32_t somme);
// Reads a record's text into the record; "" when it can be played here, or
// a message saying what is wrong (damaged, another version, another level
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
// The record as it stands.
const SJOURNAL &SprJournalLu();

// ---- Watching and checking ----

// The viewer's pause (P while a replay is watched): the engine runs no pass.
void SprJournalVisionnageBascule();
bool SprJournalVisionnageArrete();
// In replay mode: a recorded change that the game did not reach where it
// was recorded (the record was edited or damaged); its pass, or -1.
int32_t SprJournalHorsPiste();
// In replay mode: the game reached the pass of its recorded end.
bool SprJournalRejeuTermine();
// The pass count of the current game.
int32_t SprJournalPasseCourante();

// Runs the loaded record headless (no wait is slept, no window): engine
// passes until the game ends or its recorded end is passed. Gives what the
// game came to, and whether it matches the stated result. The world (level
// file, tables) must be set as for a fresh start.
bool SprJournalVerifie(SJOURNALRESULTAT *obtenu, std::string *message);
