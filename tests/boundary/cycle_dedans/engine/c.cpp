#include "engine/c.h"
#include "engine/a.h"
