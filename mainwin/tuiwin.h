// The game's application proper: the two application hooks and the main
// window's event table and handlers.
#pragma once
#include <cstdint>

#include "engine/sprtache.h"
#include "layer/wowtypes.h"

extern uint32_t DHHFEN;  // the main window's slot
extern HFEN hfenClient;  // the window the screen surface draws on (the main window)

// The game's phase actions, best-score entry and rows, as User hands them to
// the engine (tests hand them over the same way).
extern const SPRJEU JeuTuilerondo;

// The level file's bare name, as the game opens it (also for --verify).
const char *TuiFichierNiveaux();

enum { NB_FENPRIN = 24 };
extern const WOW_EVNTFONCTION FenetrePrinFonction[];
// The window's table while a replay is watched, chosen once at start.
enum { NB_REJEUFONCTION = 20 };
extern const WOW_EVNTFONCTION RejeuFonction[];

// Menu commands of menu 100.
enum : int32_t {
  IDM_NOUVEAU = 1040,
  IDM_QUITTER = 1041,
  IDM_OPTIONS = 1042,
  IDM_BESTOF = 1043,
  IDM_APROPOS = 1044,
  IDM_COMMENT = 1046,
};

int32_t Create(HFEN hfen);
int32_t User(HFEN hfen);
int32_t UserRejeu(HFEN hfen);
int32_t Paint(HFEN hfen);
int32_t PaintRejeu(HFEN hfen);
int32_t FlecheGauchePressee(HFEN hfen);
int32_t FlecheDroitePressee(HFEN hfen);
int32_t FlecheGaucheRelachee(HFEN hfen);
int32_t FlecheDroiteRelachee(HFEN hfen);
int32_t PausePressee(HFEN hfen);
int32_t StartPressee(HFEN hfen);
int32_t AppliQuittee(HFEN hfen);
int32_t FocusPerdu(HFEN hfen);
int32_t NouveauJeu(HFEN hfen);
int32_t Quitter(HFEN hfen);
int32_t BestOf(HFEN hfen);
int32_t MenApropos(HFEN hfen);
int32_t Option(HFEN hfen);
int32_t HowToPlay(HFEN hfen);
int32_t FenetreDetruit(HFEN hfen);
int32_t PlusDeNiveau(HFEN hfen);
int32_t PartieFinie(HFEN hfen);
