// Best scores: the table, its storage and the Best score dialog.
#pragma once
#include <cstdint>

#include "layer/wowtypes.h"

void BestLit();
void BestEcrit();
void BestMaj(int32_t score, int32_t level);
int32_t BestScore(HFEN hfen);
