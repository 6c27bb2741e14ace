// What the replay loader and the headless check need beyond the game's own
// code, for the fuzz target alone: the game's table as the engine gets it,
// and a window, drawing, sound and replay-file layer that do nothing (the
// check draws on no window; drawing is clipped by the real layer anyway).
#include <string>

#include "engine/sprtache.h"
#include "game/tuiphase.h"
#include "game/tuitab.h"
#include "layer/fowrejeu.h"
#include "layer/gow.h"
#include "layer/pow.h"
#include "layer/sow.h"
#include "layer/wow.h"
#include "layer/wowdlg.h"
#include "mainwin/tuiwin.h"

uint32_t DHHFEN = 0;

// The game's rows, without the best-score entry: a replay enters none.
const SPRJEU JeuTuilerondo = {
    JeuPageDeGarde,        JeuDebutDePartie, JeuDebutDeTableau, JeuEnAttenteAvantInit,
    JeuEnAttenteApresInit, JeuEnPause,       JeuPerteDeVie,     JeuFinDeTableau,
    JeuFinDePartie,        nullptr,          SpriteTabDepart,   SpriteTabEvnt,
};

const char *TuiFichierNiveaux() { return "NIVEAUX.DEC"; }

std::string FowRejeuLit(const char *, std::string *) { return "not read by the fuzz target"; }
const char *FowRejeuDemande() { return nullptr; }
int32_t FowRejeuNiveauDepart() { return 0; }
int FowRejeuControleLance(const char *, void (*)(const char *)) { return 0; }
int FowRejeuSauve(const std::string &, int32_t, const int32_t[3]) { return 0; }

int GowEffaceSprite(short, short, int, int, int, int) { return 0; }
int GowTransfertBit(short, short, int, int, int, int, int, int, int) { return 0; }
int GowPinceau(short, int32_t, int, int) { return 0; }
int GowRectangle(short, int, int, int, int, short) { return 0; }
int GowAfficheSpritePartiel(short, short, int, int, int, int, int, int, int, int) { return 0; }
void SowJoue(int32_t) {}
void PowVibre() {}

int32_t WowAlarm(HFEN, int32_t, WOW_VALEUR, WOW_VALEUR, signed char) { return 0; }
void WowFenAssignTexte(HFEN, const char *) {}
void WowMsgPosteSansParam(HFEN, uint32_t) {}
void WowMsgPosteMessageQuitCode(HFEN, int32_t) {}
void WowMinuterie(HFEN, int32_t) {}
