#include "mainwin/rejeu.h"
#include "mainwin/fen.h"
