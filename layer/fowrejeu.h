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
// and the latest of each best score of the table. Only files named as this
// game names its replays are looked at.
void FowRejeuElague(const std::string &dossier, const int32_t meilleurs[3]);

// Reads a whole replay file (at most 16 MiB). 0, or a message on failure.
std::string FowRejeuLit(const char *chemin, std::string *texte);

// The replay file the program was asked to show (--replay), or nullptr.
const char *FowRejeuDemande();

// Called before a replay is shown: the program itself checks the file
// headless (--verify) in a process of its own, so a replay whose changes
// do not lead to its stated result is refused, never shown going wrong.
// "" when it matches (or when this is not the game's own program, as in
// the tests), else what the check said.
std::string FowRejeuControle(const char *chemin);
