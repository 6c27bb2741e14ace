// A player for the end-to-end tests: the whole program runs on the test's
// main thread, from its entry to its end, while the player acts from a
// thread of its own with real waits, the way a person at the keyboard does.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <QEvent>

#include "support/points.h"

// The program's entry (layer/wowmain.cpp under another name).
int TuilerondoMain(int argc, char **argv);

// A test's folders: settings in config (one folder per test program, since
// Qt notes where the settings are once per process), emptied; replays and
// data looked for in racine/nulle-part; the offscreen platform; racine/jeu,
// which must exist, as the current folder the game is started from.
void PrepareDossiers(const std::string &racine, const std::string &config);

// Starts the whole program and runs joueur on a thread of its own once the
// application exists; gives back the program's exit status. When joueur
// returns without having quit the game, the program is asked to end.
int Joue(const std::function<void()> &joueur);
// The same, with these arguments after the program's name.
int Joue(const std::function<void()> &joueur, const std::vector<std::string> &args);

// Runs f on the window thread, between two of its events (in the main loop
// or in a dialog's), and waits for it. False when the window thread did not
// run it within a minute (any load allows that).
bool Sur(const std::function<void()> &f);

// Real waits of the player.
void Pendant(int ms);
bool AttendQue(const std::function<bool()> &pred, int ms);

// A key of the main window pressed or released (Qt key codes), as the
// keyboard gives it; Tape presses it, holds it for ms and lets it go.
void Touche(QEvent::Type type, int cle);
void Tape(int cle, int ms = 30);

// The title of the modal dialog in front, "" when none is open.
std::string DialogueOuvert();
// Closes the dialog in front with its button 32 (OK).
bool FermeDialogue();
// The text of the dialog's control numbered id, "" when it has none.
std::string TexteControle(int id);
// The text of the alert in front, "" when none is open.
std::string TexteAlerte();
// Closes the alert in front with its OK button.
bool FermeAlerte();
// The tool tips of the dialog's labels that have one, top to bottom.
std::vector<std::string> InfobullesDialogue();
// Clicks the dialog's control numbered id (a radio button, a button).
bool CliqueControle(int id);
// Whether the dialog's radio button numbered id is selected.
bool Coche(int id);

// Chooses item of menu in the main window's menu bar ("&Game", "&Quit"),
// as a click does: the command runs from the loop, after this returns, so
// that a dialog it opens does not hold the player up.
bool Commande(const char *menu, const char *item);

// What the window shows: its surface, and the panel's values read back
// from its dots.
Image Ecran();
ValeursPanneau Panneau();
// Whether the grid cell (col, row from the top) shows the picture of the
// cell character car.
bool CaseMontre(const Image &ecran, int col, int ligne, char car);
