// A planted fault: the two modules include each other.
#include "engine/bouclee.h"

#include "engine/boucle.h"
