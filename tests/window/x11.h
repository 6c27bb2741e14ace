// Shared by the X11 key tests and their entry.
#pragma once
#include <string>

#include "support/lanceur.h"  // Sortie, and the program started from a test

// True when the tests run on a private Xvfb; false: they skip.
extern bool X11Present;
