// Shared by the X11 key tests and their entry.
#pragma once
#include <functional>
#include <string>

#include "support/lanceur.h"  // Sortie, and the program started from a test

// True when the tests run on a private Xvfb; false: they skip.
extern bool X11Present;

// Handles the test's own Qt events until etat holds, up to ms; true once it
// holds.
bool AttendEtat(const std::function<bool()> &etat, int ms = 30000);
