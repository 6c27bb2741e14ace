#include "images.h"

#include <QColor>
#include <QImage>
#include <cstdio>
#include <filesystem>

#include "layer/gow.h"
#include "support/monde.h"

namespace {

std::string Dossier() {
  std::string d = DossierTemporaire() + "/images/";
  std::filesystem::create_directories(d);
  return d;
}

QRgb VersQt(int32_t c) { return qRgb(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff); }

void Sauve(int id, const QImage &img) {
  std::string nom = Dossier() + std::to_string(id) + ".xpm";
  if (!img.save(QString::fromStdString(nom), "XPM")) std::abort();
}

}  // namespace

int32_t CouleurTest(int id) {
  return 0x00101010 + ((id * 37) & 0xff) + (((id * 11) & 0x7f) << 8) + (((id * 5) & 0x7f) << 16);
}

void EcritImageTest(int id, int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(VersQt(CouleurTest(id)));
  img.setPixel(0, 0, VersQt(MARQUE));
  Sauve(id, img);
}

void EcritImageLignes(int id, const std::vector<std::vector<int32_t>> &lignes) {
  QImage img(static_cast<int>(lignes[0].size()), static_cast<int>(lignes.size()), QImage::Format_RGB32);
  for (size_t j = 0; j < lignes.size(); j++)
    for (size_t i = 0; i < lignes[j].size(); i++)
      img.setPixel(static_cast<int>(i), static_cast<int>(j), VersQt(lignes[j][i]));
  Sauve(id, img);
}

void OteImageTest(int id) { std::filesystem::remove(Dossier() + std::to_string(id) + ".xpm"); }

ImagesDeTest::ImagesDeTest() { GowSourceImages(Dossier().c_str()); }
ImagesDeTest::~ImagesDeTest() { GowSourceImages(nullptr); }

void EcritImagesDuJeu() {
  for (int i = 0; SpriteBmpTab[i].id != -1; i++) {
    const SOWSPRBMP &b = SpriteBmpTab[i];
    if (b.id == 80) EcritImageTest(b.id, 20, 20);
    else EcritImageTest(b.id, b.bmpcx, b.bmpcy);
  }
}

void Remplit(short s, int x, int y, int w, int h, int32_t couleur) {
  GowPinceau(s, couleur, 1, 0);
  GowRectangle(s, x, y, x + w, y + h, 1);
}

int32_t Pixel(short s, int x, int y) {
  int32_t c = -1;
  if (GowLitPixel(s, x, y, &c) != 0) return -1;
  return c;
}

// Under ThreadSanitizer: Qt is not built with it, so the hand-offs inside
// Qt (its painting thread pool, its event queue) are invisible and its own
// memory copies would be reported. Accesses made by Qt's libraries are left
// out; the layer's buffers are only touched by the layer's own code. An
// event posted from another thread is handed over by Qt's queue, so the
// reading of its type is left out too.
extern "C" const char *__tsan_default_suppressions() {
  return "race:QEvent::type\n"
         "called_from_lib:libQt6Core.so.6\n"
         "called_from_lib:libQt6Gui.so.6\n"
         "called_from_lib:libQt6Widgets.so.6\n"
         "called_from_lib:libglib-2.0.so.0\n";
}
