// Row lookups over the fixed tables; each returns a row index or -1.
#pragma once
#include <cstdint>

struct SOWSPRBMP;

int32_t IFromSprBmp(int32_t id);  // SpriteBmpTab by id
// The size picture id is drawn at: its SpriteBmpTab row, or the end row's
// 0 x 0 for an id without one, so no caller indexes the table with -1.
const SOWSPRBMP &SprTailleBmp(int32_t id);
int32_t ISpriteFromActID(int32_t id);  // SpriteTab by current id
int32_t ISpriteFromID(int32_t id);     // SpriteTab by idbmpref
int32_t IDecorsFromID(int32_t id);     // ElemDecorsTab by id
