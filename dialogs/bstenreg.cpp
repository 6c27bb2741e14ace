// Best scores.
#include "dialogs/bstenreg.h"

#include "engine/sprdata.h"

void BestLit() {}
void BestEcrit() {}

// Called by the engine task at game over: the first entry that the score
// equals or beats takes it, ties going above; the entries below move down.
void BestMaj(int32_t score, int32_t level) {
  int i = 0;
  while (i < 3 && score < SprMotSeg.bstscr[i]) i++;
  if (i == 3) return;
  for (int j = 2; j > i; j--) {
    SprMotSeg.bstscr[j] = SprMotSeg.bstscr[j - 1].load();
    SprMotSeg.bstlvl[j] = SprMotSeg.bstlvl[j - 1].load();
  }
  SprMotSeg.bstscr[i] = score;
  SprMotSeg.bstlvl[i] = level;
}

int32_t BestScore(HFEN hfen) { return 0; }
