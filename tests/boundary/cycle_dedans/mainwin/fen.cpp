#include "mainwin/fen.h"
#include "mainwin/rejeu.h"
