// The dot font and the status panel.
#pragma once
#include <cstdint>

// One glyph: 3 x 5 dots in bits 0 to 14.
struct SKBCARDEF {
  signed char car;  // 0 ends the table
  int32_t definition;
};

// The panel's layout.
struct SSCOREAFFSEG {
  char sf[10];
  int32_t posx, posy, tx, ty;
  int32_t idtour, idcar, idfond;
};

extern const SKBCARDEF ScoreCarDef[];
extern SSCOREAFFSEG ScoreAffSeg;

int32_t IDefFromCar(char car);
void CarDessine(char car, int32_t x, int32_t y);
void ScorePrint(const char *chaine, int32_t x, int32_t y);
int32_t ScoreAfficheInit(const char *score_filtre, int32_t posx, int32_t posy, int32_t tx,
                         int32_t ty, int32_t idtour, int32_t idcar, int32_t idfond);
void ScoreDessinInit(int16_t iddest);
void ScoreDessinMemoireInit();
void ScoreAfficheStatus();
void ScoreAfficheTableau();
