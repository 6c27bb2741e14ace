// The main window: the application hooks around the message loop, the
// window's event table, start-up, keys, menu commands, repaint and
// shut-down. Everything here runs on the window thread.
#include "mainwin/tuiwin.h"

#include "dialogs/apropo.h"
#include "dialogs/bstenreg.h"
#include "dialogs/vitopt.h"
#include "engine/sprdata.h"
#include "engine/sprjournal.h"
#include "engine/sprtache.h"
#include "game/tuiphase.h"
#include "game/tuitab.h"
#include "layer/fow.h"
#include "layer/gow.h"
#include "layer/sow.h"
#include "layer/wow.h"
#include "layer/wowdlg.h"
#include "mainwin/tuirejeu.h"
#include "playfield/cblitdec.h"
#include "resources/dialogues.h"
#include "score/scoreaff.h"

uint32_t DHHFEN = 0;
HFEN hfenClient = 0;

namespace {
enum { ID_FENPRIN = 100 };                                  // window, menu and icon number
constexpr int32_t FENPRIN_TX = ECRAN_TX, FENPRIN_TY = 424;  // the frame's graphic size
enum { STORE_TX = 1000, STORE_TY = 60 };
enum { MSG_FICHIER = 1061 };  // "Impossbile d'ouvir le fichier %s"
const char FICHIER_NIVEAUX[] = "VEZODAZO.DEC";
}  // namespace

// clang-format off
// What the engine runs of the game, handed over before its task starts.
const SPRJEU JeuTuilerondo = {
    JeuPageDeGarde,        JeuDebutDePartie, JeuDebutDeTableau,
    JeuEnAttenteAvantInit, JeuEnAttenteApresInit, JeuEnPause,
    JeuPerteDeVie,         JeuFinDeTableau,  JeuFinDePartie,
    BestFinDePartie,       SpriteTabDepart,  SpriteTabEvnt,
};
// clang-format on

// clang-format off
// The main window's event table: the first matching row wins.
const WOW_EVNTFONCTION FenetrePrinFonction[] = {
    // evnt                id                  fct
    {WOW_TOUCHE_PRESSEE,   WOW_FLECHE_GAUCHE,  FlecheGauchePressee},   // left arrow down
    {WOW_TOUCHE_PRESSEE,   WOW_FLECHE_DROITE,  FlecheDroitePressee},   // right arrow down
    {WOW_TOUCHE_RELACHEE,  WOW_FLECHE_GAUCHE,  FlecheGaucheRelachee},  // left arrow up
    {WOW_TOUCHE_RELACHEE,  WOW_FLECHE_DROITE,  FlecheDroiteRelachee},  // right arrow up
    {WOW_TOUCHE_PRESSEE,   'P',                PausePressee},          // P, either case
    {WOW_TOUCHE_PRESSEE,   'M',                SowBascule},            // M: sound off or on
    {WOW_APPLI_INACTIVE,   0,                  AppliQuittee},          // another application took the focus
    {WOW_CREE,             0,                  Create},                // window created
    {WOW_USER,             0,                  User},                  // start-up
    {WOW_MENU,             IDM_NOUVEAU,        NouveauJeu},            // Game, New
    {WOW_MENU,             IDM_APROPOS,        MenApropos},            // Info, About
    {WOW_MENU,             IDM_OPTIONS,        Option},                // Options
    {WOW_MENU,             IDM_QUITTER,        Quitter},               // Game, Quit
    {WOW_MENU,             IDM_BESTOF,         BestOf},                // Info, Best of
    {WOW_MENU,             IDM_COMMENT,        HowToPlay},             // Info, How to play
    {WOW_PEINT,            0,                  Paint},                 // repaint
    {WOW_FERME,            0,                  Quitter},               // close box
    {WOW_DETRUIT,          0,                  FenetreDetruit},        // window destroyed
    {MSG_PLUS_DE_NIVEAU,   0,                  PlusDeNiveau},          // level file gone
    {WOW_TOUCHE_PRESSEE,   27,                 EchapPressee},          // Escape (a replay only)
    {WOW_TOUCHE_PRESSEE,   WOW_MANETTE_START,  StartPressee},          // a gamepad's Start
};
static_assert(sizeof(FenetrePrinFonction) / sizeof(FenetrePrinFonction[0]) == NB_FENPRIN);
// clang-format on

// Called by the window layer before its loop: settings read, the main
// window registered, made and sized.
void WowAppliInit() {
  BestLit();
  GowInitHasard();
  WowFenetreTableReponse(ID_FENPRIN, NB_FENPRIN, FenetrePrinFonction, nullptr);
  DHHFEN = WowFenetreStandardCree(ID_FENPRIN, SprMotSeg.appllib, &hfenClient, 2);
  int32_t tx = FENPRIN_TX, ty = FENPRIN_TY;
  WowXYFenetreDeGraphic(DHHFEN, &tx, &ty);
  WowFenetreTaille(DHHFEN, tx, ty);
}

// Called by the window layer after its loop: the best scores and the speed
// are stored.
void WowAppliTermine() {
  if (!SprJournalRejeu()) BestEcrit();  // watching a replay stores nothing
}

const char *TuiFichierNiveaux() { return FICHIER_NIVEAUX; }

// WOW_CREE, during the window's creation: the start-up runs from the loop.
int32_t Create(HFEN hfen) {
  WowMsgPosteSansParam(hfen, WOW_USER);
  return 0;
}

namespace {
// Start-up step: every picture into the store, one alert per failure.
void ChargeImages(HFEN hfen) {
  for (int i = 0; SpriteBmpTab[i].id != -1; i++) {
    const SOWSPRBMP &b = SpriteBmpTab[i];
    if (GowSpriteCharge(SprMotSeg.idsprite, b.id, b.bmpcx, b.bmpcy) != 0)
      WowAlarm(hfen, MSG_FICHIER, "Chargement sprite", 0, 'E');
  }
}
}  // namespace

// WOW_USER, posted by Create: surfaces, pictures, level file, engine task
// and the About dialog. Returns 1 when the level file cannot be opened.
int32_t User(HFEN hfen) {
  SSPRMOTSEG &m = SprMotSeg;
  GowInitHasard();
  WowFenetrePosition(DHHFEN, 20, 20);
  WowClientParDefaut(hfenClient);
  GowDessinEcranCree(&m.iddessin, ECRAN_TX, ECRAN_TY);
  GowDessinMemoireCree(m.iddessin, &m.idmemoire, ECRAN_TX, ECRAN_TY);
  GowDessinMemoireCree(m.iddessin, &m.idprepare, CHAMP_TX, ECRAN_TY);
  GowSpriteInit(m.iddessin, &m.idsprite, STORE_TX, STORE_TY);
  ChargeImages(hfen);
  fd = KbLitInitDec(FICHIER_NIVEAUX);
  if (!fd) {
    // Where it was looked for goes to standard error; the alert names the
    // file the name stands for (a file given on the command line).
    FowDitRecherche(FICHIER_NIVEAUX);
    WowAlarm(hfen, MSG_FICHIER, FowNomChemin(FICHIER_NIVEAUX), 0, 'E');
    // departs for safety: the program ends with a failure status, not 0
    WowMsgPosteMessageQuitCode(hfen, 1);
    return 1;
  }
  m.dessine = 1;
  SprJeu(&JeuTuilerondo);
  if (RejeuDemarre(hfen) != 0) {  // a replay that cannot be shown here
    WowMsgPosteMessageQuitCode(hfen, 1);
    return 1;
  }
  // The panel's layout, once for every level, before the engine runs: the
  // repaint reads it on this thread while the engine draws the panel.
  ScoreAfficheInit(PANNEAU_FORMAT, PANNEAU_X, PANNEAU_Y, PANNEAU_TX, ECRAN_TY, PANNEAU_TOUR, PANNEAU_POINT,
                   PANNEAU_FOND);
  SprLanceTache(hfen);
  if (!SprJournalRejeu()) MenApropos(hfen);
  return 0;
}

// MSG_PLUS_DE_NIVEAU, posted by the engine at a level start: the level file
// has gone, or none of its levels has anything to break. The game ends as
// it does when the file is missing at start-up: the alert, then the end with
// a failure status (the best scores are stored as at any end).
int32_t PlusDeNiveau(HFEN hfen) {
  FowDitRecherche(FICHIER_NIVEAUX);
  WowAlarm(hfen, MSG_FICHIER, FowNomChemin(FICHIER_NIVEAUX), 0, 'E');
  WowMsgPosteMessageQuitCode(hfen, 1);
  return 0;
}

// WOW_PEINT: the memory surface onto the screen, then the panel's labels
// and values. The engine shows the sprites again at its next pass.
int32_t Paint(HFEN hfen) {
  WowDessinDebut(hfen);
  GowTransfertBit(SprMotSeg.idmemoire, SprMotSeg.iddessin, 0, 0, ECRAN_TX, ECRAN_TY, 0, 0, 1);
  ScoreAfficheTableau();
  WowDessinFin(hfen);
  return 0;
}

// Left arrow down: ends a pause, then holds the direction, in every phase.
int32_t FlecheGauchePressee(HFEN hfen) {
  if (SprJournalRejeu()) return 0;  // a replay plays the recorded keys only
  if (SprEstJeuEnPause()) SprSortPause();
  SprMotSeg.direction = DIR_GAUCHE;
  return 0;
}

// Right arrow down: the same to the right.
int32_t FlecheDroitePressee(HFEN hfen) {
  if (SprJournalRejeu()) return 0;
  if (SprEstJeuEnPause()) SprSortPause();
  SprMotSeg.direction = DIR_DROITE;
  return 0;
}

// deliberate: releasing either arrow stops the paddle, even while the
// other arrow is still held; its next key repeat moves it again.
int32_t FlecheGaucheRelachee(HFEN hfen) {
  if (SprJournalRejeu()) return 0;
  SprMotSeg.direction = 0;
  return 0;
}

int32_t FlecheDroiteRelachee(HFEN hfen) {
  if (SprJournalRejeu()) return 0;
  SprMotSeg.direction = 0;
  return 0;
}

// P down: pauses, in play only.
int32_t PausePressee(HFEN hfen) {
  if (SprJournalRejeu()) {  // P pauses the viewing of a replay
    SprJournalVisionnageBascule();
    return 0;
  }
  if (SprPausePossible()) SprPause();
  return 0;
}

// A gamepad's Start: P, and on the game-over screen a new game as Game,
// New (a pad has no menu to choose it from).
int32_t StartPressee(HFEN hfen) {
  if (SprMotSeg.phase == PHASE_FIN_DE_PARTIE) return NouveauJeu(hfen);
  return PausePressee(hfen);
}

// The player went to another application: the game pauses as with P, and
// the paddle stops, since the arrow's release goes to the other application.
int32_t AppliQuittee(HFEN hfen) {
  if (SprJournalRejeu()) {  // a replay's viewing pauses, and the record alone moves the paddle
    if (!SprJournalVisionnageArrete()) SprJournalVisionnageBascule();
    return 0;
  }
  PausePressee(hfen);
  SprMotSeg.direction = 0;
  return 0;
}

// Game, New (and the engine on the title page): a new game at the next pass.
int32_t NouveauJeu(HFEN hfen) {
  // While a replay is watched only the title page's own start is taken.
  if (SprJournalRejeu() && SprMotSeg.phase != PHASE_PAGE_DE_GARDE) return 0;
  SprNouveauJeu();
  return 0;
}

// Game, Quit and the close box: the loop ends.
int32_t Quitter(HFEN hfen) {
  WowMsgPosteMessageQuit(hfen);
  return 0;
}

// Escape: stops the watching of a replay; in a game it does nothing.
int32_t EchapPressee(HFEN hfen) {
  if (SprJournalRejeu()) Quitter(hfen);
  return 0;
}

int32_t BestOf(HFEN hfen) { return BestScore(hfen); }                              // Info, Best of
int32_t MenApropos(HFEN hfen) { return APropos(hfen); }                            // Info, About
int32_t Option(HFEN hfen) { return SprJournalRejeu() ? 0 : VitesseOption(hfen); }  // Options
int32_t HowToPlay(HFEN hfen) { return AProposWithID(hfen, DLG_COMMENT); }          // Info, How to play

// WOW_DETRUIT, when the window goes while the loop runs: the engine task
// stops first, then the surfaces and the level file it used go.
int32_t FenetreDetruit(HFEN hfen) {
  SSPRMOTSEG &m = SprMotSeg;
  SprArretTache(hfen);
  GowDessinLibere(m.iddessin);
  GowDessinLibere(m.idsprite);
  GowDessinLibere(m.idmemoire);
  GowDessinLibere(m.idprepare);
  if (fd) KbFreeDec(fd);
  fd = nullptr;
  return 0;
}
