#include "engine/b.h"
#include "engine/c.h"
