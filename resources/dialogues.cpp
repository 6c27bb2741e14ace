// The dialog templates.
#include "resources/dialogues.h"
