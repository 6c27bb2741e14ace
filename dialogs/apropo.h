// The About and How to play dialogs.
#pragma once
#include <cstdint>

#include "layer/wowtypes.h"

int32_t APropos(HFEN hfen);
int32_t AProposWithID(HFEN hfen, int32_t iddlg);
