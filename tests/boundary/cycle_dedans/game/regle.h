#pragma once
#include "engine/a.h"
#include "game/outil.h"
