// The menu resources.
#include "resources/menu.h"
