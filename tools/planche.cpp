// tuilerondo-planche: a contact sheet of the game's pictures, to look at
// them. Not part of the game; it reads the pictures the build embeds.
//
//   tuilerondo-planche SHEET.png [SCREEN.png]
//
// SHEET.png gets every bitmap 70 to 109 and the icon, enlarged six times,
// each labelled with its id and its size. SCREEN.png, if given, gets a mock
// play screen at twice its size (bricks, walls, the paddle, the ball, a
// falling bonus, the missile and the panel's frame and dots), to judge how
// the pictures look together.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const int PREMIER = 70;   // first bitmap id
const int DERNIER = 109;  // last bitmap id
const int LOUPE = 6;      // enlargement of the contact sheet
const int COLONNES = 8;   // pictures per row of the sheet
const int CASE = 32 * LOUPE + 24;
const int LEGENDE = 22;

QImage Bitmap(int id) { return QImage(QString(":/bitmaps/%1.xpm").arg(id)); }

// Draws one enlarged picture with its frame and label at (x, y).
void Vignette(QPainter &p, const QImage &img, const QString &nom, int x, int y) {
  p.setPen(QColor(200, 200, 200));
  p.drawText(QRect(x, y, CASE, LEGENDE), Qt::AlignLeft | Qt::AlignVCenter, nom);
  if (img.isNull()) {
    p.setPen(QColor(255, 80, 80));
    p.drawText(QRect(x, y + LEGENDE, CASE, 40), Qt::AlignLeft, "missing");
    return;
  }
  QRect cible(x, y + LEGENDE, img.width() * LOUPE, img.height() * LOUPE);
  p.setPen(QColor(90, 90, 110));
  p.drawRect(cible.adjusted(-1, -1, 0, 0));
  p.drawImage(cible, img);
}

// The contact sheet: every bitmap, then the icon sizes.
int Planche(const char *chemin) {
  const int nb = DERNIER - PREMIER + 1;
  const int rangs = (nb + COLONNES - 1) / COLONNES;
  const int haut_icones = 256 + LEGENDE + 16;
  QImage out(COLONNES * CASE + 16, rangs * (CASE + LEGENDE) + haut_icones + 16, QImage::Format_RGB32);
  out.fill(QColor(40, 40, 48));
  QPainter p(&out);
  QFont f("DejaVu Sans", 11);
  p.setFont(f);
  int manquants = 0;
  for (int i = 0; i < nb; ++i) {
    int id = PREMIER + i;
    QImage img = Bitmap(id);
    manquants += img.isNull();
    QString nom = img.isNull() ? QString::number(id)
                               : QString("%1  (%2 x %3)").arg(id).arg(img.width()).arg(img.height());
    Vignette(p, img, nom, 8 + (i % COLONNES) * CASE, 8 + (i / COLONNES) * (CASE + LEGENDE));
  }
  int x = 8, y = 8 + rangs * (CASE + LEGENDE);
  for (const char *nom : {"100-16", "100", "100-48", "100-64", "100-128", "100-256"}) {
    QImage img(QString(":/icons/%1.xpm").arg(nom));
    p.setPen(QColor(200, 200, 200));
    p.drawText(QRect(x, y, 300, LEGENDE), Qt::AlignLeft | Qt::AlignVCenter, QString("icon %1").arg(nom));
    if (!img.isNull()) {
      p.drawImage(x, y + LEGENDE, img);
      x += std::max(img.width() + 24, 90);
    } else {
      ++manquants;
      x += 100;
    }
  }
  p.end();
  if (!out.save(chemin)) {
    std::fprintf(stderr, "cannot write %s\n", chemin);
    return 1;
  }
  std::printf("%s: %d pictures, %d missing\n", chemin, nb, manquants);
  return manquants ? 1 : 0;
}

// Enough of the panel's dot font to label the mock screen.
struct Glyphe {
  char car;
  int definition;
};
const Glyphe GLYPHES[] = {
    {'S', 31183}, {'C', 31015}, {'O', 31599}, {'R', 31733}, {'E', 31207}, {'L', 18727}, {'I', 29847},
    {'F', 31140}, {'V', 23378}, {'0', 31599}, {'1', 11415}, {'2', 29671}, {'3', 29647}, {'4', 18889},
};

// Writes a text in the dot font; (x, y) is the top-left of its first cell.
void Texte(QPainter &p, const QImage &point, const char *s, int x, int y) {
  for (; *s; ++s, x += 24) {
    for (const Glyphe &g : GLYPHES) {
      if (g.car != *s) continue;
      for (int bit = 0; bit < 15; ++bit) {
        if (!(g.definition & (1 << bit))) continue;
        int r = bit / 3, c = 2 - bit % 3;
        p.drawImage(x + 6 + c * 6, y + (4 - r) * 6, point);
      }
    }
  }
}

// The mock play screen, at its size, top row of the image first.
QImage Ecran() {
  QImage e(580, 384, QImage::Format_RGB32);
  e.fill(Qt::black);
  QPainter p(&e);
  static const char *const niveau[] = {
      "...................", "...................", "XXXXXXXXXXXXXXXXXXX", "X33333333333333333X",
      "X55555555555555555X", "X22222222222222222X", "X11111111111111111X", "X44444444444444444X",
      "X6666666...6666666X", "X.....X.....X.....X",
  };
  for (int r = 0; r < int(sizeof niveau / sizeof *niveau); ++r) {
    for (int c = 0; c < 19; ++c) {
      int id = 106;
      switch (niveau[r][c]) {
        case '1': id = 73; break;
        case '2': id = 74; break;
        case '3': id = 75; break;
        case '4': id = 76; break;
        case '5': id = 77; break;
        case '6': id = 109; break;
        case 'X': id = 79; break;
      }
      p.drawImage(c * 20, r * 16, Bitmap(id));
    }
  }
  // Sprites, at bottom-up positions turned into image rows.
  auto sprite = [&](int id, int x, int y, int h) { p.drawImage(x, 384 - y - h, Bitmap(id)); };
  sprite(84, 120, 180, 16);  // a falling points bonus
  sprite(90, 250, 120, 16);  // a falling bomb
  sprite(101, 64, 230, 16);  // the missile
  sprite(78, 206, 90, 8);    // the ball
  sprite(105, 300, 200, 8);  // the super ball, for comparison
  sprite(71, 190, 20, 32);   // the paddle
  // The panel: background dots, its frame, and a few labels.
  QImage fond = Bitmap(108), cadre = Bitmap(107);
  for (int y = 0; y < 384; y += 6)
    for (int x = 380; x < 580; x += 6) p.drawImage(x, y, fond);
  for (int x = 380; x < 580; x += 6) {
    p.drawImage(x, 0, cadre);
    p.drawImage(x, 378, cadre);
  }
  for (int y = 0; y < 384; y += 6) {
    p.drawImage(380, y, cadre);
    p.drawImage(568, y, cadre);
  }
  Texte(p, cadre, "SCORE", 410, 24);
  Texte(p, cadre, "00120", 410, 78);
  Texte(p, cadre, "LIFE", 410, 132);
  Texte(p, cadre, "3", 410, 186);
  Texte(p, cadre, "LEVEL", 410, 240);
  Texte(p, cadre, "1", 410, 294);
  return e;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s SHEET.png [SCREEN.png]\n", argv[0]);
    return 2;
  }
  QGuiApplication app(argc, argv);
  int rc = Planche(argv[1]);
  if (argc > 2) {
    QImage e = Ecran().scaled(580 * 2, 384 * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (!e.save(argv[2])) {
      std::fprintf(stderr, "cannot write %s\n", argv[2]);
      return 1;
    }
    std::printf("%s: mock screen\n", argv[2]);
  }
  return rc;
}
