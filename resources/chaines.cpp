// The string table.
#include "resources/chaines.h"
