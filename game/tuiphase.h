// Phase actions and the counters of the game (score, lives, level).
#pragma once
#include <cstdint>

int JeuPageDeGarde();
int JeuDebutDePartie();
int JeuDebutDeTableau();
int JeuEnAttenteAvantInit();
int JeuEnAttenteApresInit();
int JeuEnPause();
int JeuPerteDeVie();
int JeuFinDeTableau();
int JeuFinDePartie();
int SupprimeAutre();
void AugmenteNiveau();
void AugmenteVie();
void AjoutScore(int32_t s);
void EffaceEcranJeu();
