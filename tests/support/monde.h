// A small world for tests that drive the engine without its thread: the
// drawing surfaces, the loaded pictures and a level file made on the spot.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Level i of the file is niveaux[i]: up to 24 rows of up to 19 cell
// characters, written as the level file's run-length records.
std::string EcritFichierNiveaux(const std::string &chemin, const std::vector<std::string> &niveaux);

// The bytes of a level file holding these levels.
std::string OctetsFichierNiveaux(const std::vector<std::string> &niveaux);

// A temporary folder, removed at the end of the test program.
std::string DossierTemporaire();

// Puts the tables back to their start values, builds the surfaces and the
// sprite store as the main window does, opens a level file holding niveaux,
// and makes every wait return at once. Undone by MondeFin.
void MondeDebut(const std::vector<std::string> &niveaux);
void MondeFin();

// Lays the score panel out as the main window's start-up does, for a world
// that draws the panel the way the game does (benchmarks of a pass that
// scores or of a repaint): without it the panel's redraws draw nothing.
void MondePanneau();

// The aim of the tests' autopilots: how far the ball's middle lies right of
// the paddle's point aimed at, an offset from its middle that changes at each
// paddle contact, so the ball's path keeps changing. Called once per pass.
struct Visee {
  int contacts = 0;
  bool descend = false;
  int32_t Ecart();
};

// Runs n engine passes.
void Passes(int n);

// A field that the running engine task writes (a sprite's position or step),
// read by a test that polls it from the window thread. The game itself never
// reads these across threads; the test accepts a value one pass old and
// polls again, so the read is marked as deliberate for ThreadSanitizer.
int32_t LuPendantLeJeu(const int32_t &champ);

// A whole game played headless by keys on a level file holding niveaux
// (serves, the paddle run left now and then) until the last life goes, from
// a fresh program's state: the record's text, or "" if it did not end.
std::string PartieEnregistree(const std::vector<std::string> &niveaux);
