// The test world: surfaces, pictures and a level file, as the main window's
// start-up makes them, without a window or the engine's thread.
#include "support/monde.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/sprdata.h"
#include "engine/sprjournal.h"
#include "engine/sprtache.h"
#include "game/bomvt.h"
#include "game/boulmvt.h"
#include "game/raqboule.h"
#include "game/raqmvt.h"
#include "layer/dow.h"
#include "layer/gow.h"
#include "mainwin/tuiwin.h"
#include "playfield/cblitdec.h"
#include "playfield/mbdecors.h"
#include "score/scoreaff.h"

namespace {

void Ajoute32(std::string &s, int32_t v) {
  for (int i = 0; i < 4; i++) s.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xff));
}

// The 456 cells of a level given as rows, '.' where a row is short.
std::string Cellules(const std::string &niveau) {
  std::string cells;
  std::string ligne;
  auto fin_ligne = [&] {
    ligne.resize(19, '.');
    cells += ligne;
    ligne.clear();
  };
  for (char c : niveau) {
    if (c == '\n') fin_ligne();
    else ligne.push_back(c);
  }
  if (!ligne.empty()) fin_ligne();
  cells.resize(456, '.');
  return cells;
}

struct Nettoyage {
  std::string dossier;
  ~Nettoyage() {
    if (!dossier.empty()) std::filesystem::remove_all(dossier);
  }
} nettoyage;

}  // namespace

std::string OctetsFichierNiveaux(const std::vector<std::string> &niveaux) {
  std::string f(36, '\0');
  f.replace(0, 9, "TEST.DEC\0", 9);
  f[30] = static_cast<char>(niveaux.size() & 0xff);
  f[31] = static_cast<char>((niveaux.size() >> 8) & 0xff);
  for (const std::string &n : niveaux) {
    std::string cells = Cellules(n);
    size_t fin = cells.find_last_not_of('.');
    std::string runs;
    for (size_t i = 0; fin != std::string::npos && i <= fin;) {
      size_t j = i;
      while (j <= fin && cells[j] == cells[i] && j - i < 127) j++;
      runs.push_back(static_cast<char>(j - i));
      runs.push_back(cells[i]);
      i = j;
    }
    Ajoute32(f, static_cast<int32_t>(runs.size()));
    f += runs;
  }
  return f;
}

std::string DossierTemporaire() {
  if (nettoyage.dossier.empty()) {
    char modele[] = "/tmp/tuilerondo-test-XXXXXX";
    if (!mkdtemp(modele)) std::abort();
    nettoyage.dossier = modele;
  }
  return nettoyage.dossier;
}

std::string EcritFichierNiveaux(const std::string &chemin, const std::vector<std::string> &niveaux) {
  std::ofstream out(chemin, std::ios::binary | std::ios::trunc);
  out << OctetsFichierNiveaux(niveaux);
  return chemin;
}

void MondeDebut(const std::vector<std::string> &niveaux) {
  // A game over stores the best scores: here, never in the user's settings.
  setenv("XDG_CONFIG_HOME", (DossierTemporaire() + "/config").c_str(), 1);
  SprJeu(&JeuTuilerondo);
  SprDonneesInit();
  SprJournalRaz();  // out of replay mode, an empty record
  COMPTEUR = 0;
  NBBRIQUE = 0;
  COMPTBOULER = 0;
  BONUS_TYPE = 0;
  RaqInitCompteur();
  for (char &c : mbvdecors) c = 0;
  DowAttentesFictives(1);
  GowSystemeInit();
  SSPRMOTSEG &m = SprMotSeg;
  GowDessinEcranCree(&m.iddessin, 580, 384);
  GowDessinMemoireCree(m.iddessin, &m.idmemoire, 580, 384);
  GowDessinMemoireCree(m.iddessin, &m.idprepare, 380, 384);
  GowSpriteInit(m.iddessin, &m.idsprite, 1000, 60);
  for (int i = 0; SpriteBmpTab[i].id != -1; i++)
    GowSpriteCharge(m.idsprite, SpriteBmpTab[i].id, SpriteBmpTab[i].bmpcx, SpriteBmpTab[i].bmpcy);
  // The game opens its level file by a bare name, found in the current folder.
  std::filesystem::current_path(DossierTemporaire());
  EcritFichierNiveaux("NIVEAUX.DEC", niveaux);
  fd = KbLitInitDec("NIVEAUX.DEC");
}

void MondeFin() {
  if (fd) KbFreeDec(fd);
  fd = nullptr;
  GowDessinLibere(SprMotSeg.idsprite);
  GowDessinLibere(SprMotSeg.idprepare);
  GowDessinLibere(SprMotSeg.idmemoire);
  GowDessinLibere(SprMotSeg.iddessin);
  DowAttentesFictives(0);
}

int32_t Visee::Ecart() {
  const SOWSPRITE &r = SpriteTab[SPR_RAQUETTE];
  const SOWSPRITE &b = SpriteTab[SPR_BOULE];
  if (b.pasy > 0 && descend) contacts++;
  descend = b.pasy < 0;
  int32_t decalage = (contacts * 7) % 21 - 10;
  return (b.posx + 4) - (r.posx + 16 + decalage);
}

void Passes(int n) {
  for (int i = 0; i < n; i++) SprPasse();
}

#if defined(__SANITIZE_THREAD__)
extern "C" void AnnotateIgnoreReadsBegin(const char *file, int line);
extern "C" void AnnotateIgnoreReadsEnd(const char *file, int line);
#endif

int32_t LuPendantLeJeu(const int32_t &champ) {
#if defined(__SANITIZE_THREAD__)
  AnnotateIgnoreReadsBegin(__FILE__, __LINE__);
#endif
  int32_t v = *static_cast<const volatile int32_t *>(&champ);
#if defined(__SANITIZE_THREAD__)
  AnnotateIgnoreReadsEnd(__FILE__, __LINE__);
#endif
  return v;
}

// A whole game played headless by keys: each serve with the right arrow,
// the paddle run left for a while now and then, until the last life goes.
// Gives the record's text. The game starts from a fresh program's state, so
// the recorder is told only the level file: a start state registered by an
// earlier test is written as it stood, and one that is not holds no row.
std::string PartieEnregistree(const std::vector<std::string> &niveaux) {
  MondeDebut(niveaux);
  uint32_t taille = 0, somme = 0;
  if (KbIdentiteDec("NIVEAUX.DEC", &taille, &somme) == 0) SprJournalNiveaux(taille, somme);
  SprMotSeg.idelai = 2;  // Turbo: the game watched at 1x is over sooner
  SprTacheInit();
  for (int n = 1; n < 60000 && SprMotSeg.phase != PHASE_FIN_DE_PARTIE; n++) {
    int32_t phase = SprMotSeg.phase;
    if (phase == PHASE_EN_PAUSE && SprMotSeg.direction == 0) FlecheDroitePressee(DHHFEN);
    else if (phase == PHASE_EN_PAUSE) FlecheDroiteRelachee(DHHFEN);
    else if (phase == PHASE_JEU && n % 90 == 0) FlecheGauchePressee(DHHFEN);
    else if (phase == PHASE_JEU && n % 90 == 40) FlecheGaucheRelachee(DHHFEN);
    SprDelai();
    SprPasse();
  }
  std::string texte = SprMotSeg.phase == PHASE_FIN_DE_PARTIE ? SprJournalTexte() : "";
  MondeFin();
  return texte;
}

void MondePanneau() {
  ScoreAfficheInit(PANNEAU_FORMAT, PANNEAU_X, PANNEAU_Y, PANNEAU_TX, ECRAN_TY, PANNEAU_TOUR, PANNEAU_POINT,
                   PANNEAU_FOND);
}
