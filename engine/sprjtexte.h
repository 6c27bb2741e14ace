// The record's types and its text: what a recorded game holds, written as
// the lines of a replay file and read back from one. The lines and their
// fields are described in docs/replay-format.md.
//
// Reading is for files players send each other: every value is checked
// against what a real game can hold before the record takes it.
#pragma once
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

enum {
  JRN_NBEVT = 65536,      // changes a record holds; a longer game is not recordable
  JRN_NBPASSES = 1 << 22  // passes a record holds (over nine hours of play); the same
};

// The rules a record is played by. A release that changes what a game does
// with the same keys (a rule, a level's reading, the record's read points)
// gives a new number; every other release plays the records of the last.
enum { JRN_REGLES = 1 };

// One value of the state a game starts from (a sprite field, a counter):
// registered once at start-up with the values a game may start with. Most
// are set again by every new game, whatever the game before left: those
// have min == max == their start value. The few a new game keeps from the
// game before (the paddle's step count, the speed-up count, ...) have the
// range the rules give them.
struct SJOURNALETAT {
  char nom[24];
  int32_t *champ;
  int32_t depart;    // its value when the program started
  int32_t min, max;  // the values a game can start with
  bool sauf_zero;    // 0 lies in the range but no game gives it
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
  bool deborde;           // a change came when the buffer was full, or the game grew too long
  int32_t passe_deborde;  // the pass of that change
  bool en_partie;         // a game has started and is recorded
  bool fini;              // the game is over; resultat holds its result
  SJOURNALRESULTAT resultat;
  int32_t depart[JRN_NBETAT];              // the start state, row for row of the registered table
  int32_t vitesse, direction;              // idelai and direction at the game's start
  int32_t premier_niveau;                  // the level counter the game started at (0: the first)
  uint32_t niveaux_taille, niveaux_somme;  // the level file's identity
  int32_t niveaux_nb;                      // and its count of levels
};

// The registered start state, as the text reads and writes it.
struct SJOURNALETATS {
  const SJOURNALETAT *etat;
  int32_t nb;
};

// The text of a record: its header, the start state and one line per
// change. version: the program's version, written for the reader's
// information only.
std::string SprJTexteEcrit(const SJOURNAL &j, SJOURNALETATS etats, const char *version);

// Reads a record's text into j, whose level-file identity is that of the
// file here (niveaux_nom names it in a refusal). "" when it can be played
// here, or a message saying what is wrong, naming the line where a line is
// at fault. j is left partly filled on a refusal.
std::string SprJTexteLit(const std::string &texte, SJOURNAL *j, SJOURNALETATS etats, const char *niveaux_nom);

// The name of a field the player changes ("phase", "direction", "speed").
const char *SprJNomChamp(int8_t champ);
