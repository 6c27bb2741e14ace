// The window side of the game's record.
#include "mainwin/tuirejeu.h"

#include <cstdio>
#include <string>

#include "engine/sprdata.h"
#include "engine/sprjournal.h"
#include "engine/sprtache.h"
#include "game/bomvt.h"
#include "game/boulmvt.h"
#include "game/raqboule.h"
#include "game/raqmvt.h"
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

bool enregistre = false;

// The level file's identity, for the record; false when it cannot be read.
bool DonneIdentite() {
  uint32_t taille = 0, somme = 0;
  if (KbIdentiteDec(TuiFichierNiveaux(), &taille, &somme) != 0) return false;
  SprJournalNiveaux(taille, somme);
  return true;
}

// Loads the replay file into the record; "" or what is wrong with it.
std::string Charge(const char *chemin) {
  std::string texte;
  std::string faute = FowRejeuLit(chemin, &texte);
  if (!faute.empty()) return faute;
  if (!DonneIdentite()) return std::string("cannot read the level file ") + TuiFichierNiveaux();
  return SprJournalCharge(texte);
}

}  // namespace

void RejeuEtatsEnregistre() {
  if (enregistre) return;
  enregistre = true;
  for (int s = 0; s < SPR_NB; s++)
    for (const SCHAMPSPRITE &c : ChampsSprite) {
      std::string nom = std::string(NomSprite[s]) + "." + c.nom;
      SprJournalEtatAjoute(nom.c_str(), &(SpriteTab[s].*(c.champ)));
    }
  SprJournalEtatAjoute("speedup_count", &COMPTEUR);
  SprJournalEtatAjoute("super_contacts", &COMPTBOULER);
  SprJournalEtatAjoute("capsule_kind", &BONUS_TYPE);
  SprJournalEtatAjoute("paddle_step_count", RaqCompteurPas());
}

int32_t RejeuDemarre(HFEN hfen) {
  RejeuEtatsEnregistre();
  const char *chemin = FowRejeuDemande();
  if (!chemin) {
    DonneIdentite();  // a level file that cannot be read again gives no replay, and play goes on
    return 0;
  }
  std::string faute = Charge(chemin);
  if (faute.empty()) faute = FowRejeuControle(chemin);
  if (!faute.empty()) {
    std::fprintf(stderr, "tuilerondo: %s: replay refused: %s\n", chemin, faute.c_str());
    WowAlarm(hfen, CHAINE_REJEU_REFUSE, faute.c_str(), 0, 'E');
    return 1;
  }
  SprJournalRejeuDebut();
  std::string titre = std::string(SprMotSeg.appllib) + " - replay of " + chemin;
  WowFenAssignTexte(DHHFEN, titre.c_str());
  return 0;
}

// --verify FILE, from main before any window: the record is played headless
// as fast as the machine goes and its end compared with the stated result.
// 0 when they match, 1 when not, 2 when the file cannot be checked here.
int WowAppliVerifie(const char *chemin) {
  SprJeu(&JeuTuilerondo);
  RejeuEtatsEnregistre();
  fd = KbLitInitDec(TuiFichierNiveaux());
  std::string faute = fd ? Charge(chemin) : std::string("cannot open the level file ") + TuiFichierNiveaux();
  if (!faute.empty()) {
    std::fprintf(stderr, "tuilerondo: %s: %s\n", chemin, faute.c_str());
    if (fd) KbFreeDec(fd);
    fd = nullptr;
    return 2;
  }
  SJOURNALRESULTAT attendu = SprJournalLu().resultat, r{};
  std::string ecart;
  bool ok = SprJournalVerifie(&r, &ecart);
  std::printf("score %d level %d lives %d passes %d\n", r.score, r.niveau, r.vies, r.passes);
  if (ok) {
    std::printf("matches the recorded result\n");
  } else {
    std::printf("does not match the recorded result: score %d level %d lives %d passes %d%s%s\n",
                attendu.score, attendu.niveau, attendu.vies, attendu.passes, ecart.empty() ? "" : "; ",
                ecart.c_str());
  }
  KbFreeDec(fd);
  fd = nullptr;
  return ok ? 0 : 1;
}
