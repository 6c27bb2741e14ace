// Row lookups over the fixed tables; each returns a row index or -1.
#pragma once
#include <cstdint>

int32_t IFromSprBmp(int32_t id);       // SpriteBmpTab by id
int32_t ISpriteFromActID(int32_t id);  // SpriteTab by current id
int32_t ISpriteFromID(int32_t id);     // SpriteTab by idbmpref
int32_t IDecorsFromID(int32_t id);     // ElemDecorsTab by id
