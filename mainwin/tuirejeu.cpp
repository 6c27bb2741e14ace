// The window side of the game's record.
#include "mainwin/tuirejeu.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/sprdata.h"
#include "engine/sprjournal.h"
#include "engine/sprtache.h"
#include "game/bomvt.h"
#include "game/boulmvt.h"
#include "game/raqboule.h"
#include "game/raqmvt.h"
#include "layer/fow.h"
#include "layer/fowrejeu.h"
#include "layer/wow.h"
#include "layer/wowdlg.h"
#include "mainwin/tuiwin.h"
#include "playfield/cblitdec.h"
#include "resources/chaines.h"

namespace {

// The sprite fields a game may start from as the last game left them.
struct SCHAMPSPRITE {
  const char *nom;
  int32_t SOWSPRITE::*champ;
};
const SCHAMPSPRITE ChampsSprite[] = {
    {"id", &SOWSPRITE::id},
    {"idombre", &SOWSPRITE::idombre},
    {"idbmpref", &SOWSPRITE::idbmpref},
    {"etat", &SOWSPRITE::etat},
    {"posx", &SOWSPRITE::posx},
    {"posy", &SOWSPRITE::posy},
    {"rx1", &SOWSPRITE::rx1},
    {"ry1", &SOWSPRITE::ry1},
    {"rx2", &SOWSPRITE::rx2},
    {"ry2", &SOWSPRITE::ry2},
    {"direction", &SOWSPRITE::direction},
    {"pasx", &SOWSPRITE::pasx},
    {"pasy", &SOWSPRITE::pasy},
    {"attendrefref", &SOWSPRITE::attendrefref},
    {"attendref", &SOWSPRITE::attendref},
    {"attend", &SOWSPRITE::attend},
    {"x1", &SOWSPRITE::x1},
    {"y1", &SOWSPRITE::y1},
    {"x2", &SOWSPRITE::x2},
    {"y2", &SOWSPRITE::y2},
    {"it", &SOWSPRITE::it},
    {"ibmp", &SOWSPRITE::ibmp},
    {"phase", &SOWSPRITE::phase},
};
const char *const NomSprite[SPR_NB] = {"paddle", "ball", "capsule", "missile"};

// The values a new game keeps from the game before, with the range the
// rules give each; every other registered field is set again by each new
// game (its serve or its level start) before play reads it.
const int32_t MARGE = 60;  // the sprite store's height, more than any picture
struct SGARDE {
  const char *nom;
  int32_t min, max;
  bool sauf_zero;
};
// clang-format off
const SGARDE Gardes[] = {
  {"ball.pasx",         -4, 4,            true},   // the serve keeps its size: the start table's 4, then a rebound's 1 to 3
  {"ball.attend",       0,  5,            false},  // ticks to the ball's next move, at most the start table's pace
  {"paddle_step_count", 0,  4,            false},  // ticks since the paddle's step grew, up to the growth count
  {"speedup_count",     0,  JRN_NBPASSES, false},  // ball moves since the last life lost: at most one per pass
  // Where each sprite was last drawn, erased at its next move: on the
  // window's surface, give or take the largest picture's size.
  {"paddle.x1",  -MARGE, ECRAN_TX + MARGE, false}, {"paddle.y1",  -MARGE, ECRAN_TY + MARGE, false},
  {"ball.x1",    -MARGE, ECRAN_TX + MARGE, false}, {"ball.y1",    -MARGE, ECRAN_TY + MARGE, false},
  {"capsule.x1", -MARGE, ECRAN_TX + MARGE, false}, {"capsule.y1", -MARGE, ECRAN_TY + MARGE, false},
  {"missile.x1", -MARGE, ECRAN_TX + MARGE, false}, {"missile.y1", -MARGE, ECRAN_TY + MARGE, false},
};
// clang-format on

const SGARDE *Garde(const char *nom) {
  for (const SGARDE &g : Gardes)
    if (std::strcmp(g.nom, nom) == 0) return &g;
  return nullptr;
}

bool enregistre = false;

// The level file's identity, for the record; false when it cannot be read.
bool DonneIdentite() {
  uint32_t taille = 0, somme = 0;
  if (KbIdentiteDec(TuiFichierNiveaux(), &taille, &somme) != 0) return false;
  SprJournalNiveaux(taille, somme, fd ? fd->ntableau : 0, FowNomChemin(TuiFichierNiveaux()));
  return true;
}

}  // namespace

std::string RejeuNiveauDepart(int32_t n) {
  SprJournalPremierNiveauPose(0);
  if (n == 0) return "";
  int32_t nb = fd ? fd->ntableau : 0;
  if (n < 1 || n > nb)
    return "--start-level " + std::to_string(n) + ": the level file " + FowNomChemin(TuiFichierNiveaux()) +
           " holds " + std::to_string(nb) + (nb == 1 ? " level" : " levels");
  SprJournalPremierNiveauPose(n - 1);
  return "";
}

std::string RejeuCharge(const char *chemin) {
  std::string texte;
  std::string faute = FowRejeuLit(chemin, &texte);
  if (!faute.empty()) return faute;
  if (!DonneIdentite()) return std::string("cannot read the level file ") + TuiFichierNiveaux();
  return SprJournalCharge(texte);
}

void RejeuEtatsEnregistre() {
  if (enregistre) return;
  enregistre = true;
  for (int s = 0; s < SPR_NB; s++)
    for (const SCHAMPSPRITE &c : ChampsSprite) {
      std::string nom = std::string(NomSprite[s]) + "." + c.nom;
      int32_t *champ = &(SpriteTab[s].*(c.champ));
      const SGARDE *g = Garde(nom.c_str());
      if (g) SprJournalEtatAjoute(nom.c_str(), champ, g->min, g->max, g->sauf_zero);
      else SprJournalEtatAjoute(nom.c_str(), champ, *champ, *champ);
    }
  const struct {
    const char *nom;
    int32_t *champ;
  } Compteurs[] = {
      {"speedup_count", &COMPTEUR},
      {"super_contacts", &COMPTBOULER},
      {"capsule_kind", &BONUS_TYPE},
      {"paddle_step_count", RaqCompteurPas()},
  };
  for (const auto &c : Compteurs) {
    const SGARDE *g = Garde(c.nom);
    if (g) SprJournalEtatAjoute(c.nom, c.champ, g->min, g->max, g->sauf_zero);
    else SprJournalEtatAjoute(c.nom, c.champ, *c.champ, *c.champ);
  }
}

namespace {

// Refuses the replay asked for: standard error and an alert, then the end.
void Refuse(HFEN hfen, const char *chemin, const std::string &faute) {
  std::fprintf(stderr, "tuilerondo: %s: replay refused: %s\n", chemin, faute.c_str());
  WowAlarm(hfen, CHAINE_REJEU_REFUSE, faute.c_str(), 0, 'E');
}

// The check of the replay being shown has ended (window thread): the
// viewing starts, or the replay is refused and the program ends.
void ControleFini(const char *faute) {
  if (!*faute) {
    SprJournalControleAttendu(false);
    return;
  }
  const char *chemin = FowRejeuDemande();
  Refuse(DHHFEN, chemin ? chemin : "", faute);
  WowMsgPosteMessageQuitCode(DHHFEN, 1);
}

}  // namespace

int32_t RejeuDemarre(HFEN hfen) {
  RejeuEtatsEnregistre();
  const char *chemin = FowRejeuDemande();
  if (!chemin) {
    DonneIdentite();  // a level file that cannot be read again gives no replay, and play goes on
    std::string faute = RejeuNiveauDepart(FowRejeuNiveauDepart());
    if (faute.empty()) return 0;
    std::fprintf(stderr, "tuilerondo: %s\n", faute.c_str());
    WowAlarm(hfen, CHAINE_NIVEAU_ABSENT, faute.c_str(), 0, 'E');
    return 1;
  }
  std::string faute = RejeuCharge(chemin);
  if (faute.empty()) {
    // The check runs beside the window, which shows nothing of the game
    // until it has said the record leads to its stated result.
    SprJournalControleAttendu(true);
    int lance = FowRejeuControleLance(chemin, ControleFini);
    if (lance <= 0) SprJournalControleAttendu(false);
    if (lance < 0) faute = "its check could not be started";
  }
  if (!faute.empty()) {
    Refuse(hfen, chemin, faute);
    return 1;
  }
  SprJournalRejeuDebut();
  std::string titre = std::string(SprMotSeg.appllib) + " - replay of " + chemin;
  WowFenAssignTexte(DHHFEN, titre.c_str());
  return 0;
}
