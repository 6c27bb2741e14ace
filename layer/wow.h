// Window layer: entry point, window slots, event dispatch, painting,
// posting and quitting.
#pragma once
#include <cstdint>

#include "layer/wowtypes.h"

// Application hooks, supplied by the game: before and after the loop.
void WowAppliInit();
void WowAppliTermine();
// --verify FILE: checks a recorded game headless, before any window; gives
// the program's exit status.
int WowAppliVerifie(const char *chemin);

void WowSystemeInit();
int32_t WowFenetreTableReponse(int16_t id, int16_t nbevnt, const WOW_EVNTFONCTION *tabevnt, char *donnee);
int32_t WowDialogIFromId(int32_t id);
HFEN WowFenetreStandardCree(int32_t id, const char *titre, HFEN *hfen, int32_t style);
void WowFenAssignTexte(HFEN hfen, const char *texte);
void WowFenetrePosition(HFEN hfen, int32_t x, int32_t y);
void WowFenetreTaille(HFEN hfen, int32_t tx, int32_t ty);
int32_t WowXYFenetreDeGraphic(HFEN hfen, int32_t *tx, int32_t *ty);
void WowClientParDefaut(HFEN hfen);
void WowDessinDebut(HFEN hfen);
void WowDessinFin(HFEN hfen);
void WowMsgPosteSansParam(HFEN hfen, uint32_t evnt);
void WowMsgPosteMessageQuit(HFEN hfen);
// The same with an exit code of the caller's choosing: a start-up that
// fails ends the program with a non-zero status.
void WowMsgPosteMessageQuitCode(HFEN hfen, int32_t code);
// Delivers WOW_MINUTERIE to the window of slot hfen every ms milliseconds
// (0 stops it), on the window thread.
void WowMinuterie(HFEN hfen, int32_t ms);
