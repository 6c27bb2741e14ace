// The program's own entry, built into the end-to-end tests under another
// name so that a test starts the game exactly as the system does: the same
// start order, message loop and end order, compiled from the same source.
#include <QApplication>

#include "layer/dow.h"
#include "layer/gow.h"
#include "layer/prive/wowslots.h"
#include "layer/wow.h"

#define main TuilerondoMain
#include "layer/wowmain.cpp"
#undef main
