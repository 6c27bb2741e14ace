// The main window: the application hooks around the message loop, the
// window's event table, start-up, keys, menu commands, repaint and
// shut-down. Everything here runs on the window thread.
#include "mainwin/tuiwin.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/apropo.h"
#include "dialogs/bstenreg.h"
#include "dialogs/vitopt.h"
#include "engine/sprdata.h"
#include "engine/sprjournal.h"
#include "engine/sprtache.h"
#include "game/tuiphase.h"
#include "game/tuitab.h"
#include "layer/fow.h"
#include "layer/fowfic.h"
#include "layer/fowrejeu.h"
#include "layer/gow.h"
#include "layer/sow.h"
#include "layer/wow.h"
#include "layer/wowdlg.h"
#include "mainwin/tuirejeu.h"
#include "playfield/cblitdec.h"
#include "resources/chaines.h"
#include "resources/dialogues.h"
#include "score/scoreaff.h"
#include "tools/niveaux.h"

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
    BestMaj,               SpriteTabDepart,  SpriteTabEvnt,
};
// clang-format on

// clang-format off
// The main window's event table: the first matching row wins.
const WOW_EVNTFONCTION FenetrePrinFonction[] = {
    // evnt                id                        fct
    {WOW_TOUCHE_PRESSEE,   WOW_FLECHE_GAUCHE,        FlecheGauchePressee},   // left arrow down
    {WOW_TOUCHE_PRESSEE,   WOW_FLECHE_DROITE,        FlecheDroitePressee},   // right arrow down
    {WOW_TOUCHE_RELACHEE,  WOW_FLECHE_GAUCHE,        FlecheGaucheRelachee},  // left arrow up
    {WOW_TOUCHE_RELACHEE,  WOW_FLECHE_DROITE,        FlecheDroiteRelachee},  // right arrow up
    {WOW_TOUCHE_PRESSEE,   'P',                      PausePressee},          // P, either case
    {WOW_TOUCHE_PRESSEE,   'M',                      SowBascule},            // M: sound off or on
    {WOW_TOUCHE_PRESSEE,   WOW_TOUCHE_CTRL | 'N',    NouveauJeu},            // Ctrl+N: Game, New
    {WOW_TOUCHE_PRESSEE,   WOW_TOUCHE_CTRL | 'Q',    Quitter},               // Ctrl+Q: Game, Quit
    {WOW_APPLI_INACTIVE,   0,                        AppliQuittee},          // another application took the focus
    {WOW_FOCUS_PERDU,      0,                        FocusPerdu},            // the window lost the keyboard
    {WOW_CREE,             0,                        Create},                // window created
    {WOW_USER,             0,                        User},                  // start-up
    {WOW_MENU,             IDM_NOUVEAU,              NouveauJeu},            // Game, New
    {WOW_MENU,             IDM_APROPOS,              MenApropos},            // Info, About
    {WOW_MENU,             IDM_OPTIONS,              Option},                // Options
    {WOW_MENU,             IDM_QUITTER,              Quitter},               // Game, Quit
    {WOW_MENU,             IDM_BESTOF,               BestOf},                // Info, Best of
    {WOW_MENU,             IDM_COMMENT,              HowToPlay},             // Info, How to play
    {WOW_PEINT,            0,                        Paint},                 // repaint
    {WOW_FERME,            0,                        Quitter},               // close box
    {WOW_DETRUIT,          0,                        FenetreDetruit},        // window destroyed
    {MSG_PLUS_DE_NIVEAU,   0,                        PlusDeNiveau},          // level file gone
    {MSG_FIN_DE_PARTIE,    0,                        PartieFinie},           // a game ended: store it
    {WOW_TOUCHE_PRESSEE,   WOW_MANETTE_START,        StartPressee},          // a gamepad's Start
};
static_assert(sizeof(FenetrePrinFonction) / sizeof(FenetrePrinFonction[0]) == NB_FENPRIN);

// The same window while a replay is watched (--replay): the record alone
// plays the game, so no key reaches the paddle and nothing is stored.
const WOW_EVNTFONCTION RejeuFonction[] = {
    // evnt                id                        fct
    {WOW_TOUCHE_PRESSEE,   'P',                      RejeuPausePressee},     // P: the viewing pauses or goes on
    {WOW_TOUCHE_PRESSEE,   '1',                      RejeuVitesse1},         // 1: at the recorded pace
    {WOW_TOUCHE_PRESSEE,   '2',                      RejeuVitesse2},         // 2: twice as fast
    {WOW_TOUCHE_PRESSEE,   '4',                      RejeuVitesse4},         // 4: four times
    {WOW_TOUCHE_PRESSEE,   '8',                      RejeuVitesse8},         // 8: eight times
    {WOW_TOUCHE_PRESSEE,   'M',                      SowBascule},            // M: sound off or on
    {WOW_TOUCHE_PRESSEE,   27,                       Quitter},               // Escape: the viewing ends
    {WOW_TOUCHE_PRESSEE,   WOW_TOUCHE_CTRL | 'Q',    Quitter},               // Ctrl+Q: Game, Quit
    {WOW_APPLI_INACTIVE,   0,                        RejeuAppliQuittee},     // another application took the focus
    {WOW_MINUTERIE,        0,                        RejeuMinuterie},        // the title's progress, the mark
    {WOW_CREE,             0,                        Create},                // window created
    {WOW_USER,             0,                        UserRejeu},             // start-up
    {WOW_MENU,             IDM_APROPOS,              MenApropos},            // Info, About
    {WOW_MENU,             IDM_QUITTER,              Quitter},               // Game, Quit
    {WOW_MENU,             IDM_BESTOF,               BestOf},                // Info, Best of
    {WOW_MENU,             IDM_COMMENT,              HowToPlay},             // Info, How to play
    {WOW_PEINT,            0,                        PaintRejeu},            // repaint, and the mark
    {WOW_FERME,            0,                        Quitter},               // close box
    {WOW_DETRUIT,          0,                        FenetreDetruit},        // window destroyed
    {MSG_PLUS_DE_NIVEAU,   0,                        PlusDeNiveau},          // level file gone
};
static_assert(sizeof(RejeuFonction) / sizeof(RejeuFonction[0]) == NB_REJEUFONCTION);
// clang-format on

namespace {
bool visionneuse = false;  // a replay is watched: the viewer's table was registered
}  // namespace

// Called by the window layer before its loop: settings read, the main
// window registered (with the viewer's table when a replay is asked for),
// made and sized.
void WowAppliInit() {
  BestLit();
  GowInitHasard();
  visionneuse = FowRejeuDemande() != nullptr;
  if (visionneuse) WowFenetreTableReponse(ID_FENPRIN, NB_REJEUFONCTION, RejeuFonction, nullptr);
  else WowFenetreTableReponse(ID_FENPRIN, NB_FENPRIN, FenetrePrinFonction, nullptr);
  DHHFEN = WowFenetreStandardCree(ID_FENPRIN, SprMotSeg.appllib, &hfenClient, 2);
  int32_t tx = FENPRIN_TX, ty = FENPRIN_TY;
  WowXYFenetreDeGraphic(DHHFEN, &tx, &ty);
  WowFenetreTaille(DHHFEN, tx, ty);
}

namespace {
// The best scores and the speed, then every finished game's replay that is
// not on disk yet.
void EcritEnAttente() {
  if (visionneuse) return;  // watching a replay stores nothing
  BestEcrit();
  SprJournalSauveFige();
}
}  // namespace

// Called by the window layer after its loop, or when the program is ended
// from inside it (the X connection lost): the best scores and the speed are
// stored, with any replay still to save.
void WowAppliTermine() { EcritEnAttente(); }

const char *TuiFichierNiveaux() { return FICHIER_NIVEAUX; }

// WOW_CREE, during the window's creation: the start-up runs from the loop.
int32_t Create(HFEN hfen) {
  WowMsgPosteSansParam(hfen, WOW_USER);
  return 0;
}

namespace {
// Start-up step: a level file named on the command line passes the level
// tool's check before the game starts (data that parses, levels that can be
// finished); the tool's messages go to standard error. The default file is
// read as it stands. True when the file is refused.
bool NiveauxRefuses() {
  const char *chemin = FowNomChemin(FICHIER_NIVEAUX);
  if (chemin == FICHIER_NIVEAUX || std::strcmp(chemin, FICHIER_NIVEAUX) == 0) return false;
  std::string octets;
  int err = 0;
  const std::string raison = FowLitEntier(chemin, NIV_FICHIER_MAX, &octets, &err);
  if (err == EFBIG) {  // as the tool says it
    std::fprintf(stderr, "%s: cannot read: %s: not a level\n", chemin, raison.c_str());
    return true;
  }
  if (!raison.empty()) return false;  // the reader's own refusal follows, with the search
  int niveaux = 0;
  std::vector<std::string> messages = VerifieFichierNiveaux(chemin, octets, &niveaux);
  if (niveaux == 0 && messages.empty()) messages.push_back(std::string(chemin) + ": no level in this file");
  for (const std::string &m : messages) std::fprintf(stderr, "%s\n", m.c_str());
  return !messages.empty();
}

// Start-up step: every picture into the store, one alert per failure.
void ChargeImages(HFEN hfen) {
  for (int i = 0; SpriteBmpTab[i].id != -1; i++) {
    const SOWSPRBMP &b = SpriteBmpTab[i];
    if (GowSpriteCharge(SprMotSeg.idsprite, b.id, b.bmpcx, b.bmpcy) != 0)
      WowAlarm(hfen, MSG_FICHIER, "Chargement sprite", 0, 'E');
  }
}

// Start-up steps of User: surfaces, pictures and the level file. False
// when the level file cannot be opened (the alert is up, the end asked).
bool Prepare(HFEN hfen) {
  SSPRMOTSEG &m = SprMotSeg;
  GowInitHasard();
  WowFenetrePosition(DHHFEN, 20, 20);
  WowClientParDefaut(hfenClient);
  GowDessinEcranCree(&m.iddessin, ECRAN_TX, ECRAN_TY);
  GowDessinMemoireCree(m.iddessin, &m.idmemoire, ECRAN_TX, ECRAN_TY);
  GowDessinMemoireCree(m.iddessin, &m.idprepare, CHAMP_TX, ECRAN_TY);
  GowSpriteInit(m.iddessin, &m.idsprite, STORE_TX, STORE_TY);
  ChargeImages(hfen);
  if (NiveauxRefuses()) {
    WowAlarm(hfen, MSG_FICHIER, FowNomChemin(FICHIER_NIVEAUX), 0, 'E');
    WowMsgPosteMessageQuitCode(hfen, 1);
    return false;
  }
  fd = KbLitInitDec(FICHIER_NIVEAUX);
  if (!fd) {
    // Where it was looked for goes to standard error; the alert names the
    // file the name stands for (a file given on the command line).
    FowDitRecherche(FICHIER_NIVEAUX);
    WowAlarm(hfen, MSG_FICHIER, FowNomChemin(FICHIER_NIVEAUX), 0, 'E');
    // departs for safety: the program ends with a failure status, not 0
    WowMsgPosteMessageQuitCode(hfen, 1);
    return false;
  }
  m.dessine = 1;
  return true;
}

// Start-up step of a game: --start-level N, checked against the level
// file's count; past its last level, the alert and the end with a failure
// status. False then.
bool NiveauDepartPose(HFEN hfen) {
  std::string faute = RejeuNiveauDepart(FowRejeuNiveauDepart());
  if (faute.empty()) return true;
  std::fprintf(stderr, "tuilerondo: %s\n", faute.c_str());
  WowAlarm(hfen, CHAINE_NIVEAU_ABSENT, faute.c_str(), 0, 'E');
  WowMsgPosteMessageQuitCode(hfen, 1);
  return false;
}

// The last start-up step: the panel's layout, once for every level, before
// the engine runs (the repaint reads it on this thread while the engine
// draws the panel), then the engine task.
void Lance(HFEN hfen) {
  ScoreAfficheInit(PANNEAU_FORMAT, PANNEAU_X, PANNEAU_Y, PANNEAU_TX, ECRAN_TY, PANNEAU_TOUR, PANNEAU_POINT,
                   PANNEAU_FOND);
  SprLanceTache(hfen);
}
}  // namespace

// WOW_USER, posted by Create: surfaces, pictures, level file, engine task
// and the About dialog. Returns 1 when the level file cannot be opened.
int32_t User(HFEN hfen) {
  if (!Prepare(hfen)) return 1;
  SprJeu(&JeuTuilerondo);
  JournalPrepare(FICHIER_NIVEAUX);
  if (!NiveauDepartPose(hfen)) return 1;
  Lance(hfen);
  MenApropos(hfen);
  return 0;
}

// WOW_USER of the viewer: the same start-up with the replay loaded and
// checked in place of the About dialog; a replay that cannot be shown here
// ends the program with a failure status.
int32_t UserRejeu(HFEN hfen) {
  if (!Prepare(hfen)) return 1;
  if (RejeuDemarre(hfen, &JeuTuilerondo, FICHIER_NIVEAUX) != 0) {
    WowMsgPosteMessageQuitCode(hfen, 1);
    return 1;
  }
  Lance(hfen);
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

// MSG_FIN_DE_PARTIE, posted by the engine once per finished game, with its
// score entered in memory and its record frozen: the table and the replay
// are written here, so that however long the disk takes (another copy's
// lock, a slow device) the engine runs on.
int32_t PartieFinie(HFEN hfen) {
  EcritEnAttente();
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

// WOW_PEINT of the viewer: the repaint, then the mark that says it is a
// replay.
int32_t PaintRejeu(HFEN hfen) {
  Paint(hfen);
  RejeuMarque();
  return 0;
}

// Left arrow down: ends a pause, then holds the direction, in every phase.
int32_t FlecheGauchePressee(HFEN hfen) {
  if (SprEstJeuEnPause()) SprSortPause();
  SprMotSeg.direction = DIR_GAUCHE;
  return 0;
}

// Right arrow down: the same to the right.
int32_t FlecheDroitePressee(HFEN hfen) {
  if (SprEstJeuEnPause()) SprSortPause();
  SprMotSeg.direction = DIR_DROITE;
  return 0;
}

// deliberate: releasing either arrow stops the paddle, even while the
// other arrow is still held; its next key repeat moves it again.
int32_t FlecheGaucheRelachee(HFEN hfen) {
  SprMotSeg.direction = 0;
  return 0;
}

int32_t FlecheDroiteRelachee(HFEN hfen) {
  SprMotSeg.direction = 0;
  return 0;
}

// P down: pauses, in play only.
int32_t PausePressee(HFEN hfen) {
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
  PausePressee(hfen);
  SprMotSeg.direction = 0;
  return 0;
}

// The window lost the keyboard (one of the game's dialogs or menus took
// it, or another application): an arrow released meanwhile is never seen
// here, so the paddle stops now. The game goes on as it was.
int32_t FocusPerdu(HFEN hfen) {
  SprMotSeg.direction = 0;
  return 0;
}

// Game, New (and the engine on the title page): a new game at the next pass.
int32_t NouveauJeu(HFEN hfen) {
  SprNouveauJeu();
  return 0;
}

// Game, Quit and the close box: the loop ends.
int32_t Quitter(HFEN hfen) {
  WowMsgPosteMessageQuit(hfen);
  return 0;
}

int32_t BestOf(HFEN hfen) { return BestScore(hfen); }                      // Info, Best of
int32_t MenApropos(HFEN hfen) { return APropos(hfen); }                    // Info, About
int32_t Option(HFEN hfen) { return VitesseOption(hfen); }                  // Options
int32_t HowToPlay(HFEN hfen) { return AProposWithID(hfen, DLG_COMMENT); }  // Info, How to play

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
