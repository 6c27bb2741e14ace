// Row lookups: scan from row 0, stop at the first match or at the end row
// (first field -1), which never matches.
#include "engine/sprindex.h"

#include "engine/sprdata.h"

int32_t IFromSprBmp(int32_t id) {
  for (int32_t i = 0; SpriteBmpTab[i].id != -1; i++)
    if (SpriteBmpTab[i].id == id) return i;
  return -1;
}

const SOWSPRBMP &SprTailleBmp(int32_t id) {
  int32_t i = IFromSprBmp(id);
  return SpriteBmpTab[i < 0 ? NB_SPRBMP : i];
}

int32_t ISpriteFromActID(int32_t id) {
  for (int32_t i = 0; SpriteTab[i].id != -1; i++)
    if (SpriteTab[i].id == id) return i;
  return -1;
}

int32_t ISpriteFromID(int32_t id) {
  for (int32_t i = 0; SpriteTab[i].id != -1; i++)
    if (SpriteTab[i].idbmpref == id) return i;
  return -1;
}

int32_t IDecorsFromID(int32_t id) {
  for (int32_t i = 0; ElemDecorsTab[i].id != -1; i++)
    if (ElemDecorsTab[i].id == id) return i;
  return -1;
}
