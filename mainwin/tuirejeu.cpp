// The window side of the game's record: what the recorder must know at
// start-up, the replay viewer's start, handlers, title and mark.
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
#include "layer/dow.h"
#include "layer/fow.h"
#include "layer/fowrejeu.h"
#include "layer/gow.h"
#include "layer/wow.h"
#include "layer/wowdlg.h"
#include "playfield/cblitdec.h"
#include "resources/chaines.h"
#include "score/scoreaff.h"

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

// Registers one start value: within its guard's range, or held to the value
// it has now.
void EtatAjoute(const char *nom, int32_t *champ) {
  const SGARDE *g = Garde(nom);
  if (g) SprJournalEtatAjoute(nom, champ, g->min, g->max, g->sauf_zero);
  else SprJournalEtatAjoute(nom, champ, *champ, *champ);
}

bool enregistre = false;
const char *fichier_niveaux = "";  // the level file's bare name, as the game opens it

// The engine's copy of the game's table while a replay is played: without
// the best-score entry, since a replay enters no score.
SPRJEU jeu_rejoue{};

// The viewer: the replay's file name, the passes its game lasts, the speed
// the engine runs at (1, 2, 4 or 8 times the recorded pace).
std::string nom_rejeu;
int32_t passes_rejeu = 0;
int vitesse = 1;
HFEN hfen_rejeu = 0;          // the viewer's window, for the end of the replay's check
enum { RAFRAICHI_MS = 250 };  // how often the title's progress is brought up to date

// The level file's identity, for the record; false when it cannot be read.
bool DonneIdentite() {
  uint32_t taille = 0, somme = 0;
  if (KbIdentiteDec(fichier_niveaux, &taille, &somme) != 0) return false;
  SprJournalNiveaux(taille, somme, fd ? fd->ntableau : 0, FowNomChemin(fichier_niveaux));
  return true;
}

// The viewer's title: the file, how far the game has come, the speed.
void Titre(HFEN hfen) {
  int32_t passe = SprJournalRejeuTermine() ? passes_rejeu : SprJournalPasseCourante();
  if (passe > passes_rejeu) passe = passes_rejeu;
  int32_t pourcent = passes_rejeu > 0 ? static_cast<int32_t>(int64_t{passe} * 100 / passes_rejeu) : 100;
  char progres[96];
  std::snprintf(progres, sizeof progres, " - pass %d of %d (%d%%) - %dx%s", passe, passes_rejeu, pourcent,
                vitesse, SprJournalVisionnageArrete() ? " - paused" : "");
  std::string titre = std::string(SprMotSeg.appllib) + " - replay of " + nom_rejeu + progres;
  WowFenAssignTexte(hfen, titre.c_str());
}

// The viewer at speed v: the engine's waits are v times shorter, so it
// runs the same passes, in the same order, v times as often.
int32_t Vitesse(HFEN hfen, int v) {
  vitesse = v;
  DowAccelere(v);
  Titre(hfen);
  return 0;
}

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
  Refuse(hfen_rejeu, chemin ? chemin : "", faute);
  WowMsgPosteMessageQuitCode(hfen_rejeu, 1);
}

}  // namespace

std::string RejeuNiveauDepart(int32_t n) {
  SprJournalPremierNiveauPose(0);
  if (n == 0) return "";
  int32_t nb = fd ? fd->ntableau : 0;
  if (n < 1 || n > nb)
    return "--start-level " + std::to_string(n) + ": the level file " + FowNomChemin(fichier_niveaux) +
           " holds " + std::to_string(nb) + (nb == 1 ? " level" : " levels");
  SprJournalPremierNiveauPose(n - 1);
  return "";
}

std::string RejeuCharge(const char *chemin) {
  std::string texte;
  std::string faute = FowRejeuLit(chemin, &texte);
  if (!faute.empty()) return faute;
  if (!DonneIdentite()) return std::string("cannot read the level file ") + fichier_niveaux;
  return SprJournalCharge(texte);
}

void RejeuEtatsEnregistre() {
  if (enregistre) return;
  enregistre = true;
  for (int s = 0; s < SPR_NB; s++)
    for (const SCHAMPSPRITE &c : ChampsSprite) {
      std::string nom = std::string(NomSprite[s]) + "." + c.nom;
      EtatAjoute(nom.c_str(), &(SpriteTab[s].*(c.champ)));
    }
  EtatAjoute("speedup_count", &COMPTEUR);
  EtatAjoute("super_contacts", &COMPTBOULER);
  EtatAjoute("capsule_kind", &BONUS_TYPE);
  EtatAjoute("paddle_step_count", RaqCompteurPas());
}

void JournalPrepare(const char *niveaux) {
  fichier_niveaux = niveaux;
  RejeuEtatsEnregistre();
  DonneIdentite();  // a level file that cannot be read again gives no replay, and play goes on
}

void RejeuJeuDonne(const SPRJEU *jeu) {
  jeu_rejoue = *jeu;
  jeu_rejoue.meilleur_score = nullptr;
  SprJeu(&jeu_rejoue);
}

int32_t RejeuDemarre(HFEN hfen, const SPRJEU *jeu, const char *niveaux) {
  fichier_niveaux = niveaux;
  hfen_rejeu = hfen;
  RejeuJeuDonne(jeu);
  RejeuEtatsEnregistre();  // after the table: the start state holds its sprite rows
  const char *chemin = FowRejeuDemande();
  if (!chemin) return 1;  // departs for safety: the viewer without a replay has nothing to show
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
  // The title names the file, not the folders it came through.
  nom_rejeu = chemin;
  if (size_t barre = nom_rejeu.find_last_of('/'); barre != std::string::npos) nom_rejeu.erase(0, barre + 1);
  passes_rejeu = SprJournalLu().resultat.passes;
  Vitesse(hfen, 1);
  WowMinuterie(hfen, RAFRAICHI_MS);
  return 0;
}

// ---- The viewer's handlers ----

int32_t RejeuPausePressee(HFEN hfen) {
  SprJournalVisionnageBascule();
  Titre(hfen);
  return 0;
}

// The viewing pauses when the player goes to another application; the
// record alone moves the paddle, so there is no direction to clear.
int32_t RejeuAppliQuittee(HFEN hfen) {
  if (!SprJournalVisionnageArrete()) RejeuPausePressee(hfen);
  return 0;
}

int32_t RejeuVitesse1(HFEN hfen) { return Vitesse(hfen, 1); }
int32_t RejeuVitesse2(HFEN hfen) { return Vitesse(hfen, 2); }
int32_t RejeuVitesse4(HFEN hfen) { return Vitesse(hfen, 4); }
int32_t RejeuVitesse8(HFEN hfen) { return Vitesse(hfen, 8); }

int32_t RejeuMinuterie(HFEN hfen) {
  Titre(hfen);
  RejeuMarque();
  return 0;
}

namespace {
// The mark's letters in the panel's 3 x 5 dot font, each dot a small grey
// part of the panel's own dot picture; the font has no P (the panel never
// writes one), so the mark draws its own in the same hand.
const SKBCARDEF GLYPHE_P = {'P', 31716};  // ### / #.# / ### / #.. / #..
const char MARQUE[] = "REPLAY";
enum { MARQUE_X = 4, MARQUE_HAUT = 5, MARQUE_POINT = 2, MARQUE_PAS = 3 };

// One glyph's lit dots on surface s; (x, haut) is its top-left dot's
// top-left corner, layer coordinates.
void Glyphe(short s, int32_t definition, int32_t x, int32_t haut) {
  for (int32_t bit = 0; bit < 15; bit++) {
    if (!(definition & (1 << bit))) continue;
    int32_t colonne = 2 - bit % 3, rang = bit / 3;  // rank 0 is the bottom row
    int32_t px = x + colonne * MARQUE_PAS, py = haut - (5 - rang) * MARQUE_PAS;
    GowAfficheSpritePartiel(s, SprMotSeg.idsprite, IMG_POINT_PANNEAU, px, py, 1, 0, 2, MARQUE_POINT,
                            MARQUE_POINT);
  }
}
}  // namespace

// "REPLAY" in small dots in the field's top-left corner, on the screen and
// in the background the engine restores from, so a ball passing over it
// leaves it whole. A brick broken under it takes its dots away until the
// next repaint or the next tick of the viewer's timer. Pictures only: the
// pens of the shared surfaces are the engine's.
void RejeuMarque() {
  const SSPRMOTSEG &m = SprMotSeg;
  const short surfaces[] = {m.idmemoire, m.iddessin};
  for (short s : surfaces) {
    int32_t x = MARQUE_X;
    for (const char *c = MARQUE; *c != 0; c++, x += 4 * MARQUE_PAS) {
      int32_t i = IDefFromCar(*c);
      int32_t definition = *c == GLYPHE_P.car ? GLYPHE_P.definition : i >= 0 ? ScoreCarDef[i].definition : 0;
      Glyphe(s, definition, x, ECRAN_TY - MARQUE_HAUT);
    }
  }
}
