// Engine task loop and phase machine.
//
// The phase is stored by the calls of this file and by the record's read
// points (engine/sprjournal.cpp), through which the engine makes its own
// stores and which, while a replay plays, store the recorded ones. The
// window thread stores a pause or an end of pause only by
// compare-and-exchange from the phase it tested, and a new game with a plain
// store at any time. The engine stores the phase that ends a phase action by
// compare-and-exchange from the phase it acted on, so a new game chosen
// during a long action (the life-loss animation) stands.
#include "engine/sprtache.h"

#include "engine/sprdata.h"
#include "engine/sprevnt.h"
#include "engine/sprindex.h"
#include "engine/sprjournal.h"
#include "layer/dow.h"
#include "layer/gow.h"
#include "layer/sow.h"
#include "layer/wow.h"
#include "resources/sons.h"

int _SprTacheId = -1;

namespace {

int majscr = 0;  // a best-score update is pending (the game just ended)

// The game's table (SprJeu) and the window the task was started for.
// Written by the window thread before the task starts, read-only after.
const SPRJEU *jeu = nullptr;
HFEN fenetre = 0;

// A phase action of the game's table; none is run until a table is given.
void Action(int (*const SPRJEU::*action)()) {
  if (jeu && jeu->*action) (jeu->*action)();
}

// Stores the phase that follows an action, unless the window thread chose a
// new game while the action ran.
bool FinDePhase(int32_t avant, int32_t apres) { return SprJournalCasPhase(avant, apres); }

void PhaseEnAttente() {
  if (SprMotSeg.redemarre_tableau != 0) {
    FinDePhase(PHASE_EN_ATTENTE, PHASE_DEBUT_DE_TABLEAU);
    return;
  }
  Action(&SPRJEU::en_attente_avant_init);
  for (int i = 0;; i++) {
    SOWSPRITE *s = &SpriteTab[i];
    if (s->init) s->init(s);
    if (s->id == -1) break;
  }
  Action(&SPRJEU::en_attente_apres_init);
  FinDePhase(PHASE_EN_ATTENTE, PHASE_EN_PAUSE);
}

// The finished game's entry, once per game, wherever its last life went:
// the best scores in memory, the record frozen for its save, the game-over
// sound when the game-over screen follows, and the window asked to write
// both files. The engine itself touches no file, so no disk holds a pass up.
void EntreeFinDePartie(bool son) {
  // a game started past level 1 enters no best score; a replay's table has none
  if (SprJournalMeilleurPermis() && jeu && jeu->meilleur_score)
    jeu->meilleur_score(SprMotSeg.score, SprMotSeg.itableau + 1);
  SprJournalFige();
  if (son) SowJoue(SON_FIN_DE_PARTIE);
  WowMsgPosteSansParam(fenetre, MSG_FIN_DE_PARTIE);
  majscr = 0;
}

void PhasePerteDeVie() {
  Action(&SPRJEU::perte_de_vie);
  SprMotSeg.nbvie = SprMotSeg.nbvie - 1;
  if (SprMotSeg.nbvie == 0) {
    // The last life is gone: the game is over even when Game, New came
    // during the animation. The new game then stands, and the finished one
    // is entered at once, without the game-over screen and its sound.
    bool fin_vue = FinDePhase(PHASE_PERTE_DE_VIE, PHASE_FIN_DE_PARTIE);
    SprJournalFinPartie();
    if (fin_vue) majscr = 1;
    else EntreeFinDePartie(false);
  } else {
    FinDePhase(PHASE_PERTE_DE_VIE, PHASE_EN_ATTENTE);
  }
}

// Called by the play tick: move every active sprite, redraw, test the pairs.
void TickDeJeu() {
  for (int i = 0; SpriteTab[i].id != -1; i++) {
    SOWSPRITE *s = &SpriteTab[i];
    if ((s->etat & 1) && s->mouvement) {
      s->x1 = s->posx;
      s->y1 = s->posy;
      s->mouvement(s);
    }
  }
  SprRedessineToutLeMonde();
  if (!jeu) return;
  for (int32_t ievnt = 0; jeu->paires[ievnt].isprite1 != -1; ievnt++)
    if (SprEvenement(jeu->paires, ievnt) != 0) break;
}

}  // namespace

int32_t SprDelai() {
  int32_t i = SprJournalLit(JRN_VITESSE, SprMotSeg.idelai);
  if (i < 0 || i > 2) i = 1;  // a bad stored speed plays at Normal
  return SprMotSeg.delai[i];
}

void SprTacheInit() {
  SprJournalPosePhase(PHASE_PAGE_DE_GARDE);
  majscr = 0;
}

void SprPasse() {
  SprJournalPasse();
  int32_t phase = SprJournalLit(JRN_PHASE, SprMotSeg.phase);
  switch (phase) {
    case PHASE_PAGE_DE_GARDE: Action(&SPRJEU::page_de_garde); break;
    case PHASE_DEBUT_DE_PARTIE:
      // Game, New came between the last life's pass and the game-over pass:
      // the finished game is entered before the new one resets the score.
      if (majscr) EntreeFinDePartie(false);
      SprJournalDebutPartie();
      Action(&SPRJEU::debut_de_partie);
      SprMotSeg.nbvie = SprMotSeg.nbvie_depart;
      SprMotSeg.score = 0;
      SprMotSeg.itableau = SprJournalPremierNiveau();  // 0 unless --start-level
      FinDePhase(phase, PHASE_DEBUT_DE_TABLEAU);
      break;
    case PHASE_DEBUT_DE_TABLEAU:
      Action(&SPRJEU::debut_de_tableau);
      SprMotSeg.redemarre_tableau = 0;
      FinDePhase(phase, PHASE_EN_ATTENTE);
      break;
    case PHASE_EN_ATTENTE: PhaseEnAttente(); break;
    case PHASE_EN_PAUSE: Action(&SPRJEU::en_pause); break;
    case PHASE_PERTE_DE_VIE: PhasePerteDeVie(); break;
    case PHASE_FIN_DE_TABLEAU:
      Action(&SPRJEU::fin_de_tableau);
      SprMotSeg.itableau = SprMotSeg.itableau + 1;
      FinDePhase(phase, PHASE_DEBUT_DE_TABLEAU);
      break;
    case PHASE_FIN_DE_PARTIE:
      Action(&SPRJEU::fin_de_partie);
      if (majscr) EntreeFinDePartie(true);
      break;
    case PHASE_JEU: TickDeJeu(); break;
    default: break;
  }
}

int SprTache(int param) {
  SprTacheInit();
  for (;;) {
    WowAttend(SprDelai());
    if (SprJournalVisionnageArrete()) continue;  // the viewer paused a replay
    SprPasse();
  }
  return 0;
}

void SprJeu(const SPRJEU *j) {
  jeu = j;
  SprSpritesDepart(j ? j->sprites : nullptr);
}

const SOWSPRCOR *SprPaires() { return jeu ? jeu->paires : nullptr; }

int SprLanceTache(HFEN hfen) {
  fenetre = hfen;
  return DowCreeTache(&_SprTacheId, 8192, SprTache, nullptr);
}

int SprArretTache(HFEN hfen) { return DowDetruitTache(_SprTacheId); }

int SprPausePossible() { return SprMotSeg.phase == PHASE_JEU ? 1 : 0; }

int SprEstJeuEnPause() { return SprMotSeg.phase == PHASE_EN_PAUSE ? 1 : 0; }

// The pause key: stored only if play still runs, so a life loss or a cleared
// level stored by the engine in between is kept.
void SprPause() {
  int32_t attendu = PHASE_JEU;
  SprMotSeg.phase.compare_exchange_strong(attendu, PHASE_EN_PAUSE);
  SprMotSeg.direction = 0;
}

void SprSortPause() {
  int32_t attendu = PHASE_EN_PAUSE;
  SprMotSeg.phase.compare_exchange_strong(attendu, PHASE_JEU);
}

void SprNouveauJeu() { SprMotSeg.phase = PHASE_DEBUT_DE_PARTIE; }

// A life lost earlier in the same tick (the ball fell while the missile broke
// the last brick) gives way to the cleared level: the player did clear it,
// and a serve on a level with no brick left could never end. The window
// thread never stores a life loss, so this takes nothing of its away; a new
// game it chose meanwhile stays.
void SprTableauFini() {
  SprChangePhaseJeu(PHASE_FIN_DE_TABLEAU);
  int32_t perte = PHASE_PERTE_DE_VIE;
  SprJournalCasPhase(perte, PHASE_FIN_DE_TABLEAU);
}

void SprDemandePeinture() { WowMsgPosteSansParam(fenetre, WOW_PEINT); }

void SprDemandePlusDeNiveau() { WowMsgPosteSansParam(fenetre, MSG_PLUS_DE_NIVEAU); }

// A rule's phase change lands only on a running (or just paused) play: a new
// game stored meanwhile is kept, and so is a change an earlier rule of the
// same tick made. The pause that the window may have stored in this tick
// gives way, since the life loss or the cleared level ends in a serve pause.
void SprChangePhaseJeu(int32_t nouvelle) {
  int32_t cur = SprJournalLit(JRN_PHASE, SprMotSeg.phase);
  while (cur == PHASE_JEU || cur == PHASE_EN_PAUSE) {
    if (SprJournalCasPhase(cur, nouvelle)) return;
  }
}

namespace {
// Copies every row's rectangles, at its previous and at its new position,
// from src to dst, active or not, at the size of the row's current picture.
void CopieRectangles(short src, short dst) {
  for (int i = 0; SpriteTab[i].id != -1; i++) {
    const SOWSPRITE &s = SpriteTab[i];
    int32_t b = IFromSprBmp(s.id);
    if (b < 0) continue;
    int w = SpriteBmpTab[b].bmpcx, h = SpriteBmpTab[b].bmpcy;
    GowTransfertBit(src, dst, s.x1, s.y1, w, h, s.x1, s.y1, 1);
    GowTransfertBit(src, dst, s.posx, s.posy, w, h, s.posx, s.posy, 1);
  }
}
}  // namespace

// The play tick, after the movements: composes the frame on the preparation
// surface and shows each sprite's old and new rectangles. Every rectangle is
// restored before any sprite is drawn, and exactly the restored rectangles
// are shown, so nothing stale reaches the screen and later rows lie on top.
void SprRedessineToutLeMonde() {
  const SSPRMOTSEG &m = SprMotSeg;
  CopieRectangles(m.idmemoire, m.idprepare);     // restore
  for (int i = 0; SpriteTab[i].id != -1; i++) {  // draw the active rows
    const SOWSPRITE &s = SpriteTab[i];
    if (!(s.etat & 1)) continue;
    if (s.idombre == -1) {
      GowAfficheSprite(m.idprepare, m.idsprite, s.id + s.ibmp, s.posx, s.posy, 1);
    } else {
      GowAfficheSprite(m.idprepare, m.idsprite, s.idombre, s.posx, s.posy, 2);
      GowAfficheSprite(m.idprepare, m.idsprite, s.id + s.ibmp, s.posx, s.posy, 3);
    }
  }
  CopieRectangles(m.idprepare, m.iddessin);  // show
}
