// Writes the program's icon as PNG files at the hicolor theme's sizes, from
// the pixel-art icon, scaled with whole pixels so it stays crisp.
// Usage: tuilerondo-icones ICON.xpm OUTDIR SIZE...
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s ICON.xpm OUTDIR SIZE...\n", argv[0]);
    return 2;
  }
  QImage icone(QString::fromLocal8Bit(argv[1]));
  if (icone.isNull()) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
    return 1;
  }
  icone = icone.convertToFormat(QImage::Format_ARGB32);
  for (int i = 3; i < argc; i++) {
    int taille = std::atoi(argv[i]);
    if (taille <= 0) return 2;
    QImage sortie(taille, taille, QImage::Format_ARGB32);
    sortie.fill(Qt::transparent);
    // Largest whole-pixel scale that fits, centred; smooth only when shrinking.
    int facteur = taille / icone.width();
    QImage echelle = facteur >= 1
        ? icone.scaled(icone.width() * facteur, icone.height() * facteur, Qt::KeepAspectRatio,
                       Qt::FastTransformation)
        : icone.scaled(taille, taille, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter p(&sortie);
    p.drawImage((taille - echelle.width()) / 2, (taille - echelle.height()) / 2, echelle);
    p.end();
    QString dossier = QString::fromLocal8Bit(argv[2]) + QString("/%1x%1/apps").arg(taille);
    QDir().mkpath(dossier);
    if (!sortie.save(dossier + "/tuilerondo.png")) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(dossier));
      return 1;
    }
  }
  return 0;
}
