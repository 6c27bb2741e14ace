// Starting the real program from a test, offscreen and with private folders.
#pragma once
#include <string>

class QProcess;

// Starts exe in folder dossier, offscreen, with its settings under
// racine/config and no data folder to search, and waits for its start-up
// (or its end). False when the program could not be started.
bool LanceHorsEcran(QProcess &p, const std::string &exe, const std::string &racine,
                    const std::string &dossier);
