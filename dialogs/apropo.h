// The About and How to play dialogs.
#pragma once
#include <cstdint>

#include "layer/wowtypes.h"

// The event table shared by About and How to play.
enum { NB_APROPOSFONCTION = 3 };
extern const WOW_EVNTFONCTION AProposFonction[];

int32_t APropos(HFEN hfen);
int32_t AProposWithID(HFEN hfen, int32_t iddlg);
int32_t AProposInit(HFEN hfen);
int32_t AProposClose(HFEN hfen);
