// Recorded games on disk: the folder they are kept in, their atomic write
// and the pruning that keeps the ten best-scoring and the ten latest.
#pragma once
#include <cstdint>
#include <string>

// $XDG_DATA_HOME/tuilerondo/replays (by default ~/.local/share/...).
std::string FowRejeuDossier();

// Called by the engine in the game-over path (never in a play tick): writes
// a finished game's record as a new file named by date, time and score,
// then prunes the folder. meilleurs: the best-score table's three scores,
// whose replays are kept whatever their age. Returns 0, or 4 when the file
// could not be written (nothing of a half-written file stays).
int FowRejeuSauve(const std::string &texte, int32_t score, const int32_t meilleurs[3]);

// Removes the replays of the folder but the ten best-scoring, the ten latest
// and the latest of each best score of the table, and the temporary files
// that saves killed before their end left (older than ten minutes). Only
// files named as this game names its replays and its temporary files are
// looked at.
void FowRejeuElague(const std::string &dossier, const int32_t meilleurs[3]);

// Reads a whole replay file (at most 16 MiB). 0, or a message on failure.
std::string FowRejeuLit(const char *chemin, std::string *texte);

// The replay file the program was asked to show (--replay), or nullptr.
const char *FowRejeuDemande();
// The level the player asked new games to start at (--start-level N, from
// 1, not yet checked against the level file), or 0.
int32_t FowRejeuNiveauDepart();

// Called before a replay is shown: the program itself checks the file
// headless (--verify) in a process of its own, so a replay whose changes
// do not lead to its stated result is refused, never shown going wrong.
// Returns at once; fini is called later on the window thread with "" when
// the check matched, else what it said. 1 when the check was started, 0
// when this is not the game's own program (as in the tests) and -1 when it
// could not be started: fini is then never called. The check is ended (its
// process killed) when the application quits, or by FowRejeuControleFin.
int FowRejeuControleLance(const char *chemin, void (*fini)(const char *faute));
void FowRejeuControleFin();

// Called by main for --verify: when the process is the check of a viewer,
// it is tied to that viewer's life. 0, or 1 when the viewer has gone.
int FowRejeuControleEnfant();
