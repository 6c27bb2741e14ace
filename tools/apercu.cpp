// The level tool's pictures of levels.
#include "tools/apercu.h"

#include <map>

namespace {

const int COLONNES = 19, LIGNES = 24, LARGEUR = 20, HAUTEUR = 16;

// The picture of the first row holding car, walking the table as the game
// does: the end row first, then the character; -1 when there is none.
int32_t ImageDe(const SKBCHARIDBMP *table, signed char car) {
  for (int i = 0;; i++) {
    if (table[i].car == 0) return -1;
    if (table[i].car == car) return table[i].idbmp;
  }
}

// A picture as the game loads it: opaque, its transparent pixels black.
QImage Opaque(const QImage &brute) {
  QImage argb = brute.convertToFormat(QImage::Format_ARGB32);
  QImage img(argb.size(), QImage::Format_RGB32);
  for (int y = 0; y < argb.height(); y++)
    for (int x = 0; x < argb.width(); x++) {
      QRgb p = argb.pixel(x, y);
      int a = qAlpha(p);
      img.setPixel(x, y, qRgb(qRed(p) * a / 255, qGreen(p) * a / 255, qBlue(p) * a / 255));
    }
  return img;
}

}  // namespace

// Called by the preview command, once per picture asked for.
QImage ApercuNiveau(const std::string &cellules, const SKBCHARIDBMP *table, int zoom, const QString &images,
                    std::string &erreur) {
  QImage champ(COLONNES * LARGEUR, LIGNES * HAUTEUR, QImage::Format_RGB32);
  champ.fill(qRgb(0, 0, 0));
  std::map<int32_t, QImage> lues;
  for (int r = 0; r < LIGNES; r++)
    for (int c = 0; c < COLONNES; c++) {
      size_t i = static_cast<size_t>(c) + static_cast<size_t>(r) * COLONNES;
      int32_t id = ImageDe(table, static_cast<signed char>(i < cellules.size() ? cellules[i] : 0));
      if (id < 0) continue;
      auto trouve = lues.find(id);
      if (trouve == lues.end()) {
        QString nom = images + QString::number(id) + QStringLiteral(".xpm");
        QImage brute(nom);
        if (brute.isNull()) {
          erreur = nom.toStdString() + ": cannot read the picture";
          return {};
        }
        trouve = lues.emplace(id, Opaque(brute)).first;
      }
      const QImage &img = trouve->second;
      for (int y = 0; y < HAUTEUR && y < img.height(); y++)
        for (int x = 0; x < LARGEUR && x < img.width(); x++)
          champ.setPixel(c * LARGEUR + x, r * HAUTEUR + y, img.pixel(x, y));
    }
  if (zoom == 1) return champ;
  return champ.scaled(champ.width() * zoom, champ.height() * zoom, Qt::IgnoreAspectRatio,
                      Qt::FastTransformation);
}
