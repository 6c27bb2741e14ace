// A planted fault: the two modules include each other.
#pragma once
#include "engine/bouclee.h"
