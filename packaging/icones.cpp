// Writes the program's icon as PNG files at the hicolor theme's sizes. Each
// size is drawn from the picture given for it, scaled with whole pixels (or
// smoothly when it must shrink) and centred.
// Usage: tuilerondo-icones OUTDIR SIZE=ICON.xpm...
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUTDIR SIZE=ICON.xpm...\n", argv[0]);
    return 2;
  }
  for (int i = 2; i < argc; i++) {
    QString arg = QString::fromLocal8Bit(argv[i]);
    int egal = static_cast<int>(arg.indexOf('='));
    int taille = egal > 0 ? arg.left(egal).toInt() : 0;
    if (taille <= 0) {
      std::fprintf(stderr, "%s: bad argument %s\n", argv[0], argv[i]);
      return 2;
    }
    QImage icone(arg.mid(egal + 1));
    if (icone.isNull()) {
      std::fprintf(stderr, "%s: cannot read %s\n", argv[0], qPrintable(arg.mid(egal + 1)));
      return 1;
    }
    icone = icone.convertToFormat(QImage::Format_ARGB32);
    QImage sortie(taille, taille, QImage::Format_ARGB32);
    sortie.fill(Qt::transparent);
    int facteur = taille / icone.width();
    QImage echelle = facteur >= 1
                         ? icone.scaled(icone.width() * facteur, icone.height() * facteur,
                                        Qt::KeepAspectRatio, Qt::FastTransformation)
                         : icone.scaled(taille, taille, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter p(&sortie);
    p.drawImage((taille - echelle.width()) / 2, (taille - echelle.height()) / 2, echelle);
    p.end();
    QString dossier = QString::fromLocal8Bit(argv[1]) + QString("/%1x%1/apps").arg(taille);
    QDir().mkpath(dossier);
    if (!sortie.save(dossier + "/tuilerondo.png")) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(dossier));
      return 1;
    }
  }
  return 0;
}
