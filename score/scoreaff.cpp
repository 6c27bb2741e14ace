// The dot font and the status panel.
#include "score/scoreaff.h"

const SKBCARDEF ScoreCarDef[] = {
  {0, 0},  // end
};
SSCOREAFFSEG ScoreAffSeg;

int32_t IDefFromCar(char car) { return -1; }
void CarDessine(char car, int32_t x, int32_t y) {}
void ScorePrint(const char *chaine, int32_t x, int32_t y) {}
int32_t ScoreAfficheInit(const char *score_filtre, int32_t posx, int32_t posy, int32_t tx,
                         int32_t ty, int32_t idtour, int32_t idcar, int32_t idfond) {
  return 0;
}
void ScoreDessinInit(int16_t iddest) {}
void ScoreDessinMemoireInit() {}
void ScoreAfficheStatus() {}
void ScoreAfficheTableau() {}
