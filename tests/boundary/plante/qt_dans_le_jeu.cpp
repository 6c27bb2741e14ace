// A game module with a Qt include planted in it, built as every game module
// is built: it must not compile.
#include "engine/sprdata.h"

#include <QString>

int32_t PlanteQt() { return static_cast<int32_t>(QString("planted").size()) + SprMotSeg.nbvie_depart; }
