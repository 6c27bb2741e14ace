// Dialogs, their controls, and alerts. A dialog is a QDialog built from its
// template in resources/dialogues: places in dialog units, converted with the
// dialog font's metrics. What happens to it reaches its slot's procedure as
// one of a few numbered messages, which the shared dialog procedure turns
// into the event codes of the slot's table.
#include "layer/wowdlg.h"
#include "layer/prive/wowx11.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "layer/fow.h"
#include "layer/gowvar.h"
#include "layer/prive/wowslots.h"
#include "layer/wow.h"
#include "resources/chaines.h"
#include "resources/dialogues.h"

namespace {

// Messages a dialog's procedure receives, numbered as the window system
// numbers its own; every other number below WOW_USER reaches no handler.
enum : uint32_t {
  MSG_DETRUIT = 0x0002,       // the dialog goes
  MSG_PEINT = 0x000F,         // repaint asked
  MSG_FERME = 0x0010,         // close box
  MSG_INITDIALOGUE = 0x0110,  // controls made, not yet shown
  MSG_COMMANDE = 0x0111,      // p1: control number (low 16 bits), notification (high 16 bits)
};

// Notifications of a command.
enum : uint32_t { NOTIF_CLIC = 0, NOTIF_DOUBLE_CLIC = 2, NOTIF_PERTE_FOCUS = 512 };

// The control number of the window system's cancel command, given by Escape.
constexpr int32_t ANNULE = 2;

// The font that stands in for the templates' "MS Sans Serif": the same
// metrics, installed with the game.
constexpr char POLICE[] = "Liberation Sans";

}  // namespace

typedef int32_t (*WOW_FCTDIALOGUE)(QWidget *dialogue, uint32_t message, uint32_t p1);

int32_t Wow_FonctionDialogGeneral(QWidget *dialogue, uint32_t message, uint32_t p1, int32_t s);

// One procedure per slot, so a dialog's messages reach its slot directly.
template <int32_t S>
int32_t Wow_FonctionDialogSlot(QWidget *d, uint32_t m, uint32_t p1) {
  return Wow_FonctionDialogGeneral(d, m, p1, S);
}

template <int32_t... S>
constexpr std::array<WOW_FCTDIALOGUE, sizeof...(S)> Wow_Procedures(std::integer_sequence<int32_t, S...>) {
  return {Wow_FonctionDialogSlot<S>...};
}

// Slot s's procedure is WOW_TABFONCTION[s].
constexpr std::array<WOW_FCTDIALOGUE, WOW_NBFENETRE> WOW_TABFONCTION =
    Wow_Procedures(std::make_integer_sequence<int32_t, WOW_NBFENETRE>());

// Called by every dialog procedure: turns the message into an event code and
// calls the first matching row of slot s's table. Always answers 0.
int32_t Wow_FonctionDialogGeneral(QWidget *dialogue, uint32_t message, uint32_t p1, int32_t s) {
  int32_t evnt = 0;
  uint32_t id = 0;
  int avecid = 0;
  switch (message) {
    case MSG_INITDIALOGUE:
      WOWFENETREEVNT[s].hwnd = dialogue;
      evnt = WOW_INIT_DIALOGUE;
      break;
    case MSG_FERME: evnt = WOW_FERME; break;
    case MSG_DETRUIT:
      // Safety: the slot forgets the dialog, so no later call reaches it.
      if (WOWFENETREEVNT[s].hwnd == dialogue) WOWFENETREEVNT[s].hwnd = nullptr;
      Wow_SlotLibere(s);
      return 0;
    case MSG_COMMANDE:
      id = p1 & 0xFFFF;
      avecid = 1;
      switch (p1 >> 16) {
        case NOTIF_CLIC: evnt = WOW_COMMANDE; break;
        case NOTIF_DOUBLE_CLIC: evnt = WOW_DOUBLE_CLIC; break;
        case NOTIF_PERTE_FOCUS: evnt = WOW_PERTE_FOCUS; break;
        default: return 0;
      }
      break;
    default:
      // An application message carries its own number; any other message
      // is offered under code 0, which no table uses.
      if (message >= static_cast<uint32_t>(WOW_USER)) evnt = static_cast<int32_t>(message);
      break;
  }
  Wow_TableAppelle(s, evnt, id, avecid, nullptr);
  return 0;
}

namespace {

// A running dialog: its controls by number, and what ends it.
class WowDialogue : public QDialog {
 public:
  WowDialogue(QWidget *proprietaire, WOW_FCTDIALOGUE fct) : QDialog(proprietaire), fct(fct) {}

  WOW_FCTDIALOGUE fct;
  std::vector<std::pair<int32_t, QWidget *>> controles;
  bool termine = false;

  // The first control numbered id, or nullptr.
  QWidget *Controle(int32_t id) const {
    for (const auto &[n, w] : controles)
      if (n == id) return w;
    return nullptr;
  }
  // A button's click, and Escape's cancel: the command of control id.
  void Commande(int32_t id) { fct(this, MSG_COMMANDE, static_cast<uint32_t>(id) & 0xFFFF); }

 protected:
  // The close box asks; the dialog stays until a handler ends it.
  void closeEvent(QCloseEvent *e) override {
    e->ignore();
    fct(this, MSG_FERME, 0);
  }
  // Escape is the cancel command, which the tables may or may not answer.
  void reject() override { Commande(ANNULE); }
  // A code posted to the dialog's slot: 511 is its close request, 507 its
  // repaint (which no table answers), 1024 and above come as themselves.
  bool event(QEvent *e) override {
    if (e->type() != WowEvenementPoste::Genre()) return QDialog::event(e);
    uint32_t code = static_cast<WowEvenementPoste *>(e)->code;
    if (code == static_cast<uint32_t>(WOW_FERME)) fct(this, MSG_FERME, 0);
    else if (code == static_cast<uint32_t>(WOW_PEINT)) fct(this, MSG_PEINT, 0);
    else if (code >= static_cast<uint32_t>(WOW_USER)) fct(this, code, 0);
    return true;
  }
};

// The dialog of slot hfen, when that slot holds a live dialog.
WowDialogue *DialogueDe(HFEN hfen) {
  if (hfen >= WOW_NBFENETRE) return nullptr;
  return dynamic_cast<WowDialogue *>(WOWFENETREEVNT[hfen].hwnd);
}

// Called by the control operations: control id of slot hfen's dialog, or
// nullptr (no such dialog or control: the operation does nothing).
QWidget *ControleDe(HFEN hfen, int32_t id) {
  WowDialogue *d = DialogueDe(hfen);
  return d ? d->Controle(id) : nullptr;
}

// Dialog units to pixels: x in quarters of the average character width, y in
// eighths of the character height, rounded as the window system does.
struct SBASE {
  int cx, cy;
  int X(int x) const { return (x * cx + (x >= 0 ? 2 : -2)) / 4; }
  int Y(int y) const { return (y * cy + (y >= 0 ? 4 : -4)) / 8; }
};

// The dialog font at the template's size (points at 96 pixels per inch) and
// its base units: the width of the 52 letters over 26, plus 1, halved; the
// font's height.
SBASE PoliceDialogue(const SDLGMODELE &m, QFont *police) {
  *police = QFont(QString::fromLatin1(POLICE));
  police->setPixelSize((m.points * 96 + 36) / 72);
  QFontMetrics fm(*police);
  int lettres = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return {(lettres / 26 + 1) / 2, fm.height()};
}

// Called when a label gets its text. Departs from the template for the
// substituted font: a label too narrow for its whole text grows to fit it,
// to the right or about its centre as it is aligned, within the dialog.
const char PROPRIETE_CHEMIN[] = "tuilerondo-chemin";  // a label that names a file

void AjusteTexte(QLabel *l) {
  QWidget *d = l->parentWidget();
  if (!d || !l->pixmap().isNull()) return;
  QMargins m = l->contentsMargins();
  int besoin = l->fontMetrics().horizontalAdvance(l->text()) + m.left() + m.right();
  QRect r = l->geometry();
  if (besoin <= r.width()) return;
  if (l->alignment() & Qt::AlignHCenter) {
    int centre = r.left() + r.width() / 2;
    int moitie = std::min({(besoin + 1) / 2, centre, d->width() - centre});
    r.setLeft(centre - moitie);
    r.setWidth(2 * moitie);
  } else {
    r.setWidth(std::min(besoin, d->width() - r.left()));
  }
  l->setGeometry(r);
  // A label whose whole text is also its tool tip (a path), or that names
  // a file, and that still does not fit is shortened in the middle: both of
  // its ends stay in view.
  if (besoin > r.width() && (l->toolTip() == l->text() || l->property(PROPRIETE_CHEMIN).toBool()))
    l->setText(l->fontMetrics().elidedText(l->text(), Qt::ElideMiddle, r.width() - m.left() - m.right()));
}

// Called by DialogueConstruit for each control of the template.
QWidget *ControleConstruit(WowDialogue *d, const SDLGCONTROLE &c, const SBASE &b) {
  QString texte = QString::fromUtf8(c.texte ? c.texte : "");
  QWidget *w = nullptr;
  QAbstractButton *bouton = nullptr;
  switch (c.genre) {
    case DLG_CADRE: w = new QGroupBox(texte, d); break;
    case DLG_CADRE_GRAVE: {
      QFrame *f = new QFrame(d);
      f->setFrameStyle(QFrame::Box | QFrame::Sunken);
      w = f;
      break;
    }
    case DLG_BOUTON:
    case DLG_BOUTON_DEFAUT: {
      QPushButton *p = new QPushButton(texte, d);
      p->setDefault(c.genre == DLG_BOUTON_DEFAUT);
      w = bouton = p;
      break;
    }
    case DLG_RADIO: w = bouton = new QRadioButton(texte, d); break;
    case DLG_IMAGE: {
      QLabel *l = new QLabel(d);
      QPixmap image(QStringLiteral(":/bitmaps/%1.xpm").arg(c.bitmap));
      l->setPixmap(image);  // a picture that does not load shows nothing
      // A picture control takes the size of its picture.
      l->setGeometry(b.X(c.x), b.Y(c.y), image.isNull() ? b.X(c.cx) : image.width(),
                     image.isNull() ? b.Y(c.cy) : image.height());
      return l;
    }
    default: {
      // The settings file's place is shown where it really is.
      if (c.texte == DLG_TEXTE_REGLAGES)
        if (std::string ou = Gow_VarFichierMontre(); !ou.empty()) texte = QString::fromStdString(ou);
      QLabel *l = new QLabel(texte, d);
      if (c.texte == DLG_TEXTE_REGLAGES) l->setToolTip(texte);
      // The level file in use, when it is not the one of that name.
      if (c.texte == DLG_TEXTE_NIVEAUX)
        if (const char *f = FowNomChemin(DLG_FICHIER_NIVEAUX); std::strcmp(f, DLG_FICHIER_NIVEAUX) != 0) {
          texte = QStringLiteral("Levels: the file ") + QString::fromLocal8Bit(f);
          l->setText(texte);
          l->setProperty(PROPRIETE_CHEMIN, true);
        }
      l->setTextFormat(Qt::PlainText);
      l->setAlignment((c.genre == DLG_TEXTE_CENTRE ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
      w = l;
      break;
    }
  }
  w->setGeometry(b.X(c.x), b.Y(c.y), b.X(c.cx), b.Y(c.cy));
  if (bouton) {
    int32_t id = c.id;
    QObject::connect(bouton, &QAbstractButton::clicked, d, [d, id] { d->Commande(id); });
  }
  return w;
}

// Called by WowDialogExecute: the dialog of template m, owned by proprietaire,
// placed from the owner's client area (or the screen's corner) and kept on
// the screen.
WowDialogue *DialogueConstruit(const SDLGMODELE &m, QWidget *proprietaire, WOW_FCTDIALOGUE fct) {
  WowDialogue *d = new WowDialogue(proprietaire, fct);
  d->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                    Qt::WindowContextHelpButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  d->setWindowTitle(QString::fromUtf8(m.titre));
  QFont police;
  SBASE b = PoliceDialogue(m, &police);
  d->setFont(police);
  for (int32_t i = 0; i < m.nbcontroles; i++) {
    const SDLGCONTROLE &c = m.controles[i];
    QWidget *w = ControleConstruit(d, c, b);
    if (c.id != DLG_SANS_ID) w->setObjectName(QString::number(c.id));  // found by number
    d->controles.push_back({c.id, w});
  }
  d->setFixedSize(b.X(m.cx), b.Y(m.cy));
  for (const auto &[id, w] : d->controles)
    if (QLabel *l = dynamic_cast<QLabel *>(w)) AjusteTexte(l);

  QPoint origine(0, 0);
  QScreen *ecran = proprietaire ? proprietaire->screen() : QGuiApplication::primaryScreen();
  if (ecran) origine = ecran->geometry().topLeft();
  if (!m.absolu && proprietaire) {
    QMainWindow *fen = qobject_cast<QMainWindow *>(proprietaire);
    QWidget *client = fen && fen->centralWidget() ? fen->centralWidget() : proprietaire;
    origine = client->mapToGlobal(QPoint(0, 0));
  }
  QPoint coin = origine + QPoint(b.X(m.x), b.Y(m.y));
  if (ecran) {
    QRect libre = ecran->availableGeometry();
    coin.setX(std::max(libre.left(), std::min(coin.x(), libre.right() - d->width())));
    coin.setY(std::max(libre.top(), std::min(coin.y(), libre.bottom() - d->height())));
  }
  d->move(coin);
  // Caption, system menu and close box; no sizing border, no minimise or
  // maximise (context help has no box of its own under X11).
  Wow_DecorationsFixe(d, false);
  return d;
}

}  // namespace

// Called by the dialogs' show procedures: registers the event table of
// dialog id in the lowest free slot; 0, or 3 when all five are taken.
int32_t WowDialogTableReponse(int32_t id, int16_t nbevnt, const WOW_EVNTFONCTION *tabevnt, char *donnee) {
  return Wow_SlotPrend(id, nbevnt, tabevnt, donnee);
}

// Called after WowDialogTableReponse: runs dialog id modally, owned by the
// window of slot hfen, and returns when it has ended and gone (its slot free
// again): 0, or 1 when id has no slot.
int32_t WowDialogExecute(HFEN hfen, int32_t id) {
  int32_t s = WowDialogIFromId(id);
  if (s < 0) return 1;
  const SDLGMODELE *m = DialogueDeId(id);
  WOW_FCTDIALOGUE fct = WOW_TABFONCTION[s];
  if (!m) {
    Wow_SlotLibere(s);  // no template, no dialog: nothing will free the slot
    return 0;
  }
  QWidget *proprietaire = hfen < WOW_NBFENETRE ? WOWFENETREEVNT[hfen].hwnd : nullptr;
  WowDialogue *d = DialogueConstruit(*m, proprietaire, fct);
  fct(d, MSG_INITDIALOGUE, 0);
  if (!d->termine) d->exec();
  fct(d, MSG_DETRUIT, 0);
  delete d;
  return 0;
}

// Called by a dialog's handler: the dialog ends once the handler returns.
// The end result is not passed on.
int32_t WowDialogTermine(HFEN hfen, int32_t resultat) {
  WowDialogue *d = DialogueDe(hfen);
  if (!d) return 0;
  d->termine = true;
  d->done(resultat);
  return 0;
}

// Sets the text of control id: a label, a button or a frame's title.
void WowTextForceTexte(HFEN hfen, int32_t id, const char *texte) {
  QWidget *w = ControleDe(hfen, id);
  QString t = QString::fromUtf8(texte ? texte : "");
  if (QLabel *l = dynamic_cast<QLabel *>(w)) {
    if (l->pixmap().isNull()) {
      l->setText(t);
      AjusteTexte(l);
    }
  } else if (QAbstractButton *b = dynamic_cast<QAbstractButton *>(w)) {
    b->setText(t);
  } else if (QGroupBox *g = dynamic_cast<QGroupBox *>(w)) {
    g->setTitle(t);
  }
}

// Sets the check state of button id: 0 clear, 1 set, 2 undetermined (a
// three-state box). Only that button changes, as when the program sets it;
// the player's clicks still clear the others of its group.
void WowBoutonCoche(HFEN hfen, int32_t id, int32_t etat) {
  QAbstractButton *b = dynamic_cast<QAbstractButton *>(ControleDe(hfen, id));
  if (!b || !b->isCheckable()) return;
  QCheckBox *c = dynamic_cast<QCheckBox *>(b);
  if (c && c->isTristate() && etat == 2) {
    c->setCheckState(Qt::PartiallyChecked);
    return;
  }
  bool exclusif = b->autoExclusive();
  b->setAutoExclusive(false);
  b->setChecked(etat != 0);
  b->setAutoExclusive(exclusif);
}

// The check state of button id: 0 clear, 1 set, 2 undetermined; 0 for a
// control that is not a check box or radio button.
int32_t WowBoutonEstIlCoche(HFEN hfen, int32_t id) {
  QWidget *w = ControleDe(hfen, id);
  if (QCheckBox *c = dynamic_cast<QCheckBox *>(w)) {
    switch (c->checkState()) {
      case Qt::Checked: return 1;
      case Qt::PartiallyChecked: return 2;
      default: return 0;
    }
  }
  QAbstractButton *b = dynamic_cast<QAbstractButton *>(w);
  return b && b->isCheckable() && b->isChecked() ? 1 : 0;
}

// The index of the first set button among nombre buttons numbered from
// premier; nombre when none is set.
int32_t WowBoutonListeChoisi(HFEN hfen, int32_t premier, int32_t nombre) {
  for (int32_t i = 0; i < nombre; i++)
    if (WowBoutonEstIlCoche(hfen, premier + i) & 0xFFFF) return i;
  return nombre;
}

namespace {

// Alert kinds: caption, sound played first, and the box's style (icon in
// the high nibble, buttons in the low one), numbered as the window system's.
enum : int32_t {
  ICONE_STOP = 0x10,
  ICONE_QUESTION = 0x20,
  ICONE_EXCLAMATION = 0x30,
  ICONE_INFORMATION = 0x40,
  BOUTONS_OK = 0x0,
  BOUTONS_OK_ANNULER = 0x1,
};

struct SALARME {
  char lettre;  // 0: any other letter
  const char *titre;
  int32_t son;
  int32_t style;
};

// clang-format off
// deliberate: I plays the stop sound, and C, E and W show the stop icon.
const SALARME AlarmeTab[] = {
  {'C', "Attention",   ICONE_QUESTION,    ICONE_STOP | BOUTONS_OK_ANNULER},  // confirm
  {'E', "Erreur",      ICONE_EXCLAMATION, ICONE_STOP | BOUTONS_OK},          // error
  {'I', "Information", ICONE_STOP,        ICONE_INFORMATION | BOUTONS_OK},   // information
  {'W', "Attention",   ICONE_EXCLAMATION, ICONE_STOP | BOUTONS_OK},          // warning
  {0,   "Attention",   ICONE_EXCLAMATION, ICONE_STOP | BOUTONS_OK},          // any other letter
};
// clang-format on
static_assert(sizeof AlarmeTab / sizeof AlarmeTab[0] == 5);

// Limits of the alert's texts, terminators included: the string as loaded,
// the format cut from it, and the formatted message.
enum { TAILLE_CHAINE = 150, TAILLE_FORMAT = 100, TAILLE_MESSAGE = WOW_TAILLE_MESSAGE };
static_assert(TAILLE_MESSAGE == 152);

// Called by WowAlarm: the row of the kind letter, either case; the last row
// for any other letter.
const SALARME &AlarmeDe(signed char genre) {
  int lettre = std::toupper(static_cast<unsigned char>(genre));
  int i = 0;
  while (AlarmeTab[i].lettre && AlarmeTab[i].lettre != lettre) i++;
  return AlarmeTab[i];
}

// Appends n bytes of texte to the message, cutting them to its room.
void Ajoute(char *message, size_t &lg, const char *texte, size_t n) {
  if (lg + n > TAILLE_MESSAGE - 1) n = TAILLE_MESSAGE - 1 - lg;
  std::memcpy(message + lg, texte, n);
  lg += n;
  message[lg] = 0;
}

}  // namespace

// Called by WowAlarm: formats the message from the format and the two values,
// never writing past the message's room whatever the format asks: "%s" takes
// a value's text, the number conversions a value's number, each
// conversion the next of the two values (none left: an empty text or 0), and
// anything else (a conversion it does not know) is copied as it stands.
void Wow_FormateAlarme(char message[WOW_TAILLE_MESSAGE], const char *format, WOW_VALEUR valeur1,
                       WOW_VALEUR valeur2) {
  const WOW_VALEUR valeurs[2] = {valeur1, valeur2};
  int suivante = 0;
  size_t lg = 0;
  message[0] = 0;
  for (const char *p = format; *p;) {
    if (*p != '%') {
      Ajoute(message, lg, p++, 1);
      continue;
    }
    // One conversion: flags, width, precision, length, letter.
    const char *debut = p++;
    std::string drapeaux;
    while (*p && std::strchr("-+ #0", *p)) drapeaux += *p++;
    int largeur = 0, precision = -1;
    while (*p >= '0' && *p <= '9') largeur = std::min(largeur * 10 + (*p++ - '0'), 999);
    if (*p == '.') {
      precision = 0;
      for (p++; *p >= '0' && *p <= '9';) precision = std::min(precision * 10 + (*p++ - '0'), 999);
    }
    while (*p && std::strchr("hlLqjzt", *p)) p++;
    char conv = *p;
    if (conv == '%') {
      Ajoute(message, lg, "%", 1);
      p++;
      continue;
    }
    if (!conv || !std::strchr("sdiuxXoc", conv)) {
      Ajoute(message, lg, debut, static_cast<size_t>(p - debut));  // copied as it stands
      continue;
    }
    p++;
    // Only the flags that the letter defines are passed on.
    const char *permis = conv == 's' || conv == 'c' ? "-" : conv == 'd' || conv == 'i' ? "-+ 0" : "-+ #0";
    std::string forme = "%";
    for (char f : drapeaux)
      if (std::strchr(permis, f)) forme += f;
    if (conv == 'c') precision = -1;
    if (largeur) forme += std::to_string(std::min(largeur, TAILLE_MESSAGE + 0));
    if (precision >= 0) forme += "." + std::to_string(std::min(precision, TAILLE_MESSAGE + 0));
    const WOW_VALEUR v = suivante < 2 ? valeurs[suivante] : WOW_VALEUR(0);
    suivante++;
    char piece[TAILLE_MESSAGE + 8];
    int n;
    if (conv == 's') {
      const char *t = v.texte ? v.texte : "";
      n = std::snprintf(piece, sizeof piece, (forme + "s").c_str(), t);
    } else if (conv == 'c') {
      n = std::snprintf(piece, sizeof piece, (forme + "c").c_str(), static_cast<int>(v.nombre));
    } else {
      n = std::snprintf(piece, sizeof piece, (forme + "l" + conv).c_str(), v.nombre);
    }
    if (n > 0) Ajoute(message, lg, piece, std::min(static_cast<size_t>(n), sizeof piece - 1));
  }
}

// Called by the game to report a failure: plays the kind's sound and shows
// string message, formatted with the two values, in a modal box owned by the
// window of slot hfen. 1 when the player chose OK, else 0.
int32_t WowAlarm(HFEN hfen, int32_t message, WOW_VALEUR valeur1, WOW_VALEUR valeur2, signed char genre) {
  const SALARME &a = AlarmeDe(genre);
  // A number without text shows an empty message.
  char chaine[TAILLE_CHAINE] = "";
  if (const char *t = ChaineDeId(message)) std::snprintf(chaine, sizeof chaine, "%s", t);
  // Departs for safety: the string is cut to the format's room rather than
  // copied past it.
  char format[TAILLE_FORMAT];
  std::snprintf(format, sizeof format, "%s", chaine);
  char texte[TAILLE_MESSAGE];
  Wow_FormateAlarme(texte, format, valeur1, valeur2);

  QApplication::beep();
  QMessageBox::Icon icone =
      (a.style & 0xF0) == ICONE_INFORMATION ? QMessageBox::Information : QMessageBox::Critical;
  QMessageBox::StandardButtons boutons =
      (a.style & 0x0F) == BOUTONS_OK_ANNULER ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok;
  QWidget *proprietaire = hfen < WOW_NBFENETRE ? WOWFENETREEVNT[hfen].hwnd : nullptr;
  QMessageBox boite(icone, QString::fromUtf8(a.titre), QString::fromUtf8(texte), boutons, proprietaire);
  boite.setTextFormat(Qt::PlainText);
  return boite.exec() == QMessageBox::Ok ? 1 : 0;
}

// The texts are copied, so the caller's buffers may go at once. The owner is
// the first slot holding a shown main window, looked for when the alert runs.
void WowAlarmPoste(int32_t message, const char *texte1, const char *texte2, signed char genre) {
  if (!qApp) return;
  const std::string t1 = texte1 ? texte1 : "", t2 = texte2 ? texte2 : "";
  QMetaObject::invokeMethod(
      qApp,
      [=] {
        for (HFEN h = 0; h < WOW_NBFENETRE; h++) {
          if (!qobject_cast<QMainWindow *>(WOWFENETREEVNT[h].hwnd) || !WOWFENETREEVNT[h].hwnd->isVisible())
            continue;
          WowAlarm(h, message, t1.c_str(), t2.c_str(), genre);
          return;
        }
      },
      Qt::QueuedConnection);
}
