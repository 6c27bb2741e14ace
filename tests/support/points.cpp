// Dot-font text read back from pixels.
#include "support/points.h"

#include <QImage>

#include "layer/gow.h"
#include "layer/prive/gowtab.h"
#include "score/scoreaff.h"

// Turns pixels back into values a test can compare. A surface is copied into an Image, PointAllume
// compares one square of it with the lit-dot picture, LitDefinition packs fifteen such answers
// into bits, and CarDeDefinition looks those bits up in ScoreCarDef. LitTexte and LitChiffres
// repeat this along a line, moving four dots per character. No state is kept between calls, but
// the surface and font tables must be filled first.
Image ImageSurface(short surface) {
  Image image;
  // An index out of range or a slot not in use gives an empty 0 x 0 image, so a caller can test tx
  // before using At.
  if (surface < 0 || surface >= GOW_NBDESSIN || !(TowDessin[surface].etat & GOW_UTILISE)) return image;
  image.tx = TowDessin[surface].tx;
  image.ty = TowDessin[surface].ty;
  image.px.resize(static_cast<size_t>(image.tx) * image.ty);
  for (int ligne = 0; ligne < image.ty; ligne++)
    for (int x = 0; x < image.tx; x++) {
      int32_t couleur = 0;
      // Surface rows count from the bottom and image rows from the top: with ty 384, ligne 0 reads
      // y 383.
      GowLitPixel(surface, x, image.ty - 1 - ligne, &couleur);
      image.px[static_cast<size_t>(ligne) * image.tx + x] = static_cast<uint32_t>(couleur);
    }
  return image;
}

Image ImageSprite(short store, int idbmp, int tx, int ty) {
  short s = -1;
  if (GowDessinMemoireCree(store, &s, tx, ty) != 0) return Image();
  GowAfficheSprite(s, store, idbmp, 0, 0, 1);
  Image image = ImageSurface(s);
  GowDessinLibere(s);
  return image;
}

bool PointAllume(const Image &ecran, const Image &point, int x, int haut) {
  // At checks no bounds, so the whole square must be known to fit before the loops run.
  if (x < 0 || haut < 0 || x + point.tx > ecran.tx || haut + point.ty > ecran.ty) return false;
  for (int l = 0; l < point.ty; l++)
    for (int c = 0; c < point.tx; c++)
      if (ecran.At(x + c, haut + l) != point.At(c, l)) return false;
  return true;
}

int32_t LitDefinition(const Image &ecran, const Image &point, int x, int bas) {
  const int pas = point.tx;
  int32_t definition = 0;
  // The first column starts one dot right of x, and rang counts upwards from bas. With pas 6, x
  // 410 and bas 108, the bottom left dot is the square at (416, 102) and sets bit 2; the top right
  // one sets bit 12.
  for (int rang = 0; rang < 5; rang++)
    for (int colonne = 0; colonne < 3; colonne++)
      if (PointAllume(ecran, point, x + (colonne + 1) * pas, bas - (rang + 1) * pas))
        definition |= 1 << (3 * rang + 2 - colonne);
  return definition;
}

char CarDeDefinition(int32_t definition, const std::string &alphabet) {
  if (definition == 0) return ' ';
  for (int i = 0; ScoreCarDef[i].car != 0; i++) {
    char car = static_cast<char>(ScoreCarDef[i].car);
    if (ScoreCarDef[i].definition != definition) continue;
    if (alphabet.empty() || alphabet.find(car) != std::string::npos) return car;
  }
  return '?';
}

std::string LitTexte(const Image &ecran, const Image &point, int x, int bas, int n,
                     const std::string &alphabet) {
  std::string texte;
  for (int i = 0; i < n; i++)
    texte.push_back(CarDeDefinition(LitDefinition(ecran, point, x + 4 * point.tx * i, bas), alphabet));
  return texte;
}

std::string LitChiffres(const Image &ecran, const Image &point, int x, int bas, int nmax) {
  std::string chiffres;
  for (int i = 0; i < nmax; i++) {
    char c = CarDeDefinition(LitDefinition(ecran, point, x + 4 * point.tx * i, bas), "0123456789");
    // A blank place reads as ' ' and an unknown pattern as '?', and both end the number.
    if (c < '0' || c > '9') break;
    chiffres.push_back(c);
  }
  return chiffres;
}

ValeursPanneau LitValeursPanneau(const Image &ecran, const Image &point) {
  // Panel at x 380, bands of 54 from the window's top edge.
  return {LitChiffres(ecran, point, 410, 108, 7), LitChiffres(ecran, point, 430, 216, 4),
          LitChiffres(ecran, point, 430, 324, 4)};
}

bool EcritPng(const Image &image, const std::string &chemin) {
  QImage q(image.tx, image.ty, QImage::Format_RGB32);
  for (int l = 0; l < image.ty; l++)
    for (int c = 0; c < image.tx; c++) {
      uint32_t v = image.At(c, l);  // 0x00BBGGRR
      // Red and blue trade places: 0x00FF8000 becomes 0xFF0080FF.
      q.setPixel(c, l, 0xff000000u | (v & 0xff) << 16 | (v & 0xff00) | (v >> 16 & 0xff));
    }
  return q.save(QString::fromStdString(chemin), "PNG");
}
