// Window layer over Qt: the five slots, window creation with menu and icon,
// the event dispatch with its first-match rule, placement, posting and
// quitting. The key path is wowtouche.cpp's, the signals wowsignal.cpp's.
//
// Each window slot gets one QMainWindow whose client widget shows the window
// surface. Qt events become the layer's event codes in the window's own
// event handlers, and one table scan (Wow_TableAppelle) calls the
// application's handler. Posted codes go through one long-lived receiver on
// the window thread, so a post from the engine task never touches a widget.
#include "layer/wow.h"

#include <algorithm>
#include <array>
#include <atomic>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "layer/gow.h"
#include "layer/prive/gowtab.h"
#include "layer/prive/gowvue.h"
#include "layer/prive/wowargs.h"
#include "layer/prive/wowslots.h"
#include "layer/prive/wowtouche.h"
#include "layer/prive/wowx11.h"
#include "layer/prive/wowzoom.h"
#include "resources/menu.h"

WOW_FENETRE WOWFENETREEVNT[WOW_NBFENETRE];

namespace {

enum { CLIENT_TX = 580, CLIENT_TY = 384 };  // the client area below the menu bar
// The frame and title bar a window manager typically adds, for the automatic
// zoom before the window shows (its real frame is known only once it does).
enum { CADRE_TX = 8, CADRE_TY = 32 };

// Quit asked (and its code), for a quit asked before the loop runs.
bool quitte_demande = false;
int quitte_code = 0;

int32_t SlotValide(HFEN hfen) { return hfen < WOW_NBFENETRE ? static_cast<int32_t>(hfen) : -1; }

// The window of one slot: its Qt events become the layer's events.
class WowFenetre : public QMainWindow {
 public:
  WowFenetre(int32_t slot) : slot(slot), clavier(slot) {
    QObject::connect(&minuterie, &QTimer::timeout, this,
                     [this] { Wow_TableAppelle(this->slot, WOW_MINUTERIE, 0, 0, nullptr); });
  }

  // WowMinuterie: WOW_MINUTERIE every ms milliseconds, none for 0.
  void Minuterie(int32_t ms) {
    if (ms <= 0) {
      minuterie.stop();
      return;
    }
    minuterie.start(ms);
  }

  // Program end: the window goes without its destroy event (the loop has
  // ended; no handler may run any more).
  void Detache() {
    detachee = true;
    minuterie.stop();
  }

  // The window's size follows the client's: fixed (no sizing border) or not.
  void Fixe(bool f) { fixe = f; }

  // The zoom of a new window: the one given or stored, else the automatic
  // one.
  // A zoom that would make the window larger than the screen is lowered to
  // the largest that fits (said on standard error when --zoom asked it).
  void ZoomInitial() {
    zoom_choisi = Wow_ZoomDepart();
    if (zoom_choisi > ZoomMaximal()) {
      if (zoom_choisi == Wow_Args.zoom)
        std::fprintf(stderr, "tuilerondo: zoom %d does not fit this screen: zoom %d instead\n", zoom_choisi,
                     ZoomMaximal());
      zoom_choisi = ZoomMaximal();
    }
    ZoomMet();
  }

  // Shows the field at the chosen zoom (the automatic one for 0); the
  // window takes the size that holds it.
  void ZoomMet() {
    GowVue *v = Vue();
    if (!v || plein) return;
    v->Zoom(zoom_choisi ? std::min(zoom_choisi, ZoomMaximal()) : ZoomAutomatique());
    if (layout()) layout()->activate();
  }

  // Full screen on or off. In full screen the window loses its fixed size
  // and the field takes the largest zoom that fits, centred on black; the
  // menu bar stays. Leaving it gives the window back its size and place.
  void PleinEcran(bool oui) {
    GowVue *v = Vue();
    if (!v || oui == plein) return;
    plein = oui;
    if (oui) {
      if (isVisible()) position_attente = frameGeometry().topLeft();
      if (layout()) layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
      setMinimumSize(0, 0);
      setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
      v->Etire();
      showFullScreen();
    } else {
      showNormal();
      if (fixe && layout()) layout()->setSizeConstraint(QLayout::SetFixedSize);
      ZoomMet();
      // The resize above is asked from the full-screen place: the window's
      // own place is asked again after it.
      if (position_attente.x() != INT32_MIN) {
        if (windowHandle()) windowHandle()->setFramePosition(position_attente);
        position_attente = QPoint(INT32_MIN, INT32_MIN);
      }
    }
  }
  bool EnPleinEcran() const { return plein; }

  // A move asked in full screen is kept for the window's return (as is its
  // place before full screen).
  void PositionAttend(QPoint p) { position_attente = p; }

  ~WowFenetre() override {
    if (detachee) return;
    // The window system destroyed the window while the loop runs: the slot
    // goes free, then its table still gets the destroy event.
    if (WOWFENETREEVNT[slot].hwnd == this) WOWFENETREEVNT[slot].hwnd = nullptr;  // safety: no stale pointer
    Wow_SlotLibere(slot);
    Wow_TableAppelle(slot, WOW_DETRUIT, 0, 0, nullptr);
  }

  const int32_t slot;

 protected:
  bool event(QEvent *e) override {
    if (e->type() == WowEvenementPoste::Genre()) {
      Poste(static_cast<WowEvenementPoste *>(e)->code);
      return true;
    }
    return QMainWindow::event(e);
  }

  void keyPressEvent(QKeyEvent *e) override {
    if (WowToucheLayer t = Wow_ToucheLayerDe(e); t != WOW_TL_AUCUNE) {
      ToucheLayerAgit(t, e->isAutoRepeat());
      return;
    }
    clavier.Presse(e);
  }

  void keyReleaseEvent(QKeyEvent *e) override {
    if (e->isAutoRepeat()) return;                      // X11's marked repeat: the key is still held
    if (Wow_ToucheLayerDe(e) != WOW_TL_AUCUNE) return;  // the layer's: its press never reached the table
    clavier.Relache(e);
  }

  // Any loss of the keyboard (to a dialog or a menu of the game, or to
  // another application): a release held back is the key's last word, and
  // the table is told that no release will come while the focus is away.
  void focusOutEvent(QFocusEvent *e) override {
    QMainWindow::focusOutEvent(e);
    if (detachee) return;  // the loop has ended: no handler runs
    clavier.RelacheLivre();
    Wow_TableAppelle(slot, WOW_FOCUS_PERDU, 0, 0, nullptr);
  }

  // Every change of the window's size or state, and every exposure,
  // repaints the whole field: under Wayland nothing of the picture is kept
  // across a change to or from full screen, and the exposure that follows
  // the compositor's answer is the one that shows.
  void resizeEvent(QResizeEvent *e) override {
    QMainWindow::resizeEvent(e);
    if (GowVue *v = Vue()) v->update();
  }
  void changeEvent(QEvent *e) override {
    QMainWindow::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange) return;
    if (GowVue *v = Vue()) v->update();
  }
  void showEvent(QShowEvent *e) override {
    QMainWindow::showEvent(e);
    if (windowHandle() && !expositions_suivies) {
      expositions_suivies = true;
      windowHandle()->installEventFilter(this);
    }
  }
  bool eventFilter(QObject *o, QEvent *e) override {
    if (o == windowHandle() && e->type() == QEvent::Expose) {
      if (GowVue *v = Vue()) v->update();
    }
    return QMainWindow::eventFilter(o, e);
  }

  void closeEvent(QCloseEvent *e) override {
    // The window stays: only the application's answer to WOW_FERME ends
    // anything, and a window without that row cannot be closed.
    e->ignore();
    Wow_TableAppelle(slot, WOW_FERME, 0, 0, nullptr);
  }

  void mousePressEvent(QMouseEvent *m) override {
    // Clicks on the field (which passes them on), in game pixels from its
    // top left corner, whatever the zoom.
    QWidget *client = centralWidget();
    QPoint p = client ? client->mapFrom(this, m->position().toPoint()) : QPoint(-1, -1);
    int32_t evnt = m->button() == Qt::LeftButton    ? WOW_CLIC_GAUCHE
                   : m->button() == Qt::RightButton ? WOW_CLIC_DROIT
                                                    : 0;
    if (evnt == 0 || !client) return;
    QPoint jeu = p;
    if (GowVue *v = Vue()) {
      if (!v->VersJeu(p, &jeu)) return;
    } else if (!client->rect().contains(p)) {
      return;
    }
    WOW_PARAM_XY xy = {static_cast<short>(jeu.x()), static_cast<short>(jeu.y())};
    Wow_TableAppelle(slot, evnt, 0, 0, &xy);
  }

 private:
  GowVue *Vue() const { return dynamic_cast<GowVue *>(centralWidget()); }

  // The largest zoom whose window fits in 90 % of the screen's free area
  // (Wow_ZoomAuto), or in all of it (Wow_ZoomMax): the frame is the real one
  // once the window shows, a typical one before.
  int ZoomQuiVa(int (*zoom)(int, int, int, int)) const {
    QScreen *ecran = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!ecran) return 1;
    QSize dispo = ecran->availableGeometry().size();
    int menu = menuWidget() ? menuWidget()->sizeHint().height() : 0;
    QSize cadre(CADRE_TX, CADRE_TY);
    if (isVisible() && frameGeometry().size() != geometry().size())
      cadre = frameGeometry().size() - geometry().size();
    return zoom(dispo.width(), dispo.height(), cadre.width(), cadre.height() + menu);
  }
  int ZoomAutomatique() const { return ZoomQuiVa(Wow_ZoomAuto); }
  int ZoomMaximal() const { return ZoomQuiVa(Wow_ZoomMax); }

  // Ctrl+Plus and Ctrl+Minus step the zoom from the one shown, up to the
  // largest that fits the screen, Ctrl+0 goes back to the automatic one;
  // each is the player's choice, stored at exit. In full screen they step
  // the full-screen zoom within what fits (Ctrl+0: the largest), for this
  // time in full screen only. F11 toggles full screen (its auto-repeat does
  // not).
  void ToucheLayerAgit(WowToucheLayer t, bool repetition) {
    GowVue *v = Vue();
    if (!v) return;
    if (t == WOW_TL_PLEIN_ECRAN) {
      if (!repetition) PleinEcran(!plein);
      return;
    }
    int z = v->ZoomActuel();
    int pas = t == WOW_TL_ZOOM_PLUS ? z + 1 : t == WOW_TL_ZOOM_MOINS ? std::max(z - 1, int(ZOOM_MIN)) : 0;
    if (plein) {
      v->ZoomEtire(pas);
      return;
    }
    zoom_choisi = pas ? std::min(pas, ZoomMaximal()) : 0;
    Wow_ZoomChoisi(zoom_choisi);
    ZoomMet();
  }

  void Poste(uint32_t code) {
    if (code == static_cast<uint32_t>(WOW_PEINT)) Wow_TableAppelle(slot, WOW_PEINT, 0, 0, nullptr);
    else if (code == static_cast<uint32_t>(WOW_FERME)) close();
    else if (code >= static_cast<uint32_t>(WOW_USER))
      Wow_TableAppelle(slot, static_cast<int32_t>(code), 0, 0, nullptr);
    // any other code below 1024 has no event: the default handling ignores it
  }

  bool detachee = false;
  bool expositions_suivies = false;
  bool fixe = false;
  bool plein = false;
  int zoom_choisi = 0;  // 0: the automatic zoom
  QPoint position_attente{INT32_MIN, INT32_MIN};
  WowClavier clavier;
  QTimer minuterie;
};

// Receives every posted code on the window thread and hands it to the
// slot's window or dialog, if the slot still has one.
class WowPosteur : public QObject {
 public:
  struct Envoi : public QEvent {
    Envoi(int32_t slot, uint32_t code) : QEvent(Genre()), slot(slot), code(code) {}
    // Qt also deletes an event it never delivers (its receiver going).
    ~Envoi() override { Recu(); }
    static QEvent::Type Genre() { return Wow_TypeEvenement(WOW_EV_ENVOI); }
    // Qt's queue orders a post before its delivery, but with locks that the
    // thread checker cannot see in Qt's build. This event's own flag, set
    // as it is posted and read as it is taken, states that order for this
    // one hand-over only: what the poster did after posting stays unordered
    // with the handler, as it is.
    void Poste() { poste.store(true, std::memory_order_release); }
    void Recu() { poste.load(std::memory_order_acquire); }
    int32_t slot;
    uint32_t code;
    std::atomic<bool> poste{false};
  };

 protected:
  void customEvent(QEvent *e) override {
    if (e->type() != Envoi::Genre()) return;
    Envoi *envoi = static_cast<Envoi *>(e);
    envoi->Recu();
    QWidget *w = WOWFENETREEVNT[envoi->slot].hwnd;
    if (!w) return;  // a slot with no window: nothing happens
    WowEvenementPoste p(envoi->code);
    QCoreApplication::sendEvent(w, &p);
  }
};

// Made once on the window thread, before any task starts, and kept for the
// whole program, so posting never races with its destruction.
WowPosteur *posteur = nullptr;

// The menu bar of menu resource id, from the menu table.
void MenuCree(QMainWindow *fen, int32_t slot, int32_t id) {
  QMenuBar *barre = nullptr;
  QMenu *courant = nullptr;
  const char *titre_courant = nullptr;
  for (int i = 0; MenuTab[i].idmenu != -1; i++) {
    const SMENULIGNE &l = MenuTab[i];
    if (l.idmenu != id) continue;
    if (!barre) barre = fen->menuBar();
    QAction *a = nullptr;
    if (!l.menu) {
      courant = nullptr;
      titre_courant = nullptr;
      a = barre->addAction(QString::fromUtf8(l.item));
    } else {
      if (!courant || qstrcmp(titre_courant, l.menu) != 0) {
        courant = barre->addMenu(QString::fromUtf8(l.menu));
        titre_courant = l.menu;
      }
      if (!l.item) {
        courant->addSeparator();
        continue;
      }
      a = courant->addAction(QString::fromUtf8(l.item));
    }
    uint32_t commande = static_cast<uint32_t>(l.commande);
    QObject::connect(a, &QAction::triggered, fen,
                     [slot, commande] { Wow_TableAppelle(slot, WOW_MENU, commande, 1, nullptr); });
  }
}

// Icon resource id at the sizes drawn for it up to 128 x 128 (the 32 x 32
// one and those beside it), so that the window system picks the nearest;
// the 256 x 256 one is the launcher's only, as Qt's X11 window icon never
// takes it.
QIcon IconeDe(int32_t id) {
  QIcon icone(QStringLiteral(":/icons/%1.xpm").arg(id));
  for (int taille : {16, 48, 64, 128}) {
    QString nom = QStringLiteral(":/icons/%1-%2.xpm").arg(id).arg(taille);
    if (QFile::exists(nom)) icone.addFile(nom);
  }
  return icone;
}

// The client widget: the window surface's view, a fixed 580 x 384 area
// below the menu bar.
QWidget *ClientCree(QMainWindow *fen) {
  QWidget *client = new GowVue(fen);
  client->setFixedSize(CLIENT_TX, CLIENT_TY);
  return client;
}

// The application's state changed: when another application takes the
// focus (the game's own dialogs and menus keep it active), every window
// gets WOW_APPLI_INACTIVE.
void EtatAppli(Qt::ApplicationState etat) {
  if (etat == Qt::ApplicationActive) return;
  for (int s = 0; s < WOW_NBFENETRE; s++)
    if (dynamic_cast<WowFenetre *>(WOWFENETREEVNT[s].hwnd))
      Wow_TableAppelle(s, WOW_APPLI_INACTIVE, 0, 0, nullptr);
}

}  // namespace

QEvent::Type Wow_TypeEvenement(WowGenreEvenement genre) {
  static const std::array<QEvent::Type, WOW_NB_EV> types = [] {
    std::array<QEvent::Type, WOW_NB_EV> t{};
    for (QEvent::Type &type : t) type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return t;
  }();
  return types[genre];
}

int32_t Wow_SlotPrend(int32_t id, int16_t nbevnt, const WOW_EVNTFONCTION *tabevnt, char *donnee) {
  for (int s = 0; s < WOW_NBFENETRE; s++) {
    WOW_FENETRE &f = WOWFENETREEVNT[s];
    if (f.id != -1) continue;
    f.id = id;
    f.nbevnt = nbevnt;
    f.tabevnt = tabevnt;
    f.donnee = donnee;
    return 0;
  }
  return 3;
}

void Wow_SlotLibere(int32_t s) {
  if (s >= 0 && s < WOW_NBFENETRE) WOWFENETREEVNT[s].id = -1;
}

int32_t Wow_TableAppelle(int32_t s, int32_t evnt, uint32_t id, int avecid, WOW_PARAM_XY *xy) {
  if (s < 0 || s >= WOW_NBFENETRE) return 0;
  const WOW_FENETRE &f = WOWFENETREEVNT[s];
  int32_t code = static_cast<int16_t>(static_cast<uint16_t>(id));  // signed 16 bits, widened
  for (int i = 0; f.tabevnt && i < f.nbevnt; i++) {
    const WOW_EVNTFONCTION &r = f.tabevnt[i];
    if (r.evnt != evnt || (avecid && r.id != code)) continue;
    if (!r.fct) return 1;
    if (xy) {
      // A click handler takes the position too; the table stores it under
      // the one handler type, so it is called back through its own.
      auto clic = reinterpret_cast<int32_t (*)(HFEN, WOW_PARAM_XY *)>(reinterpret_cast<void (*)()>(r.fct));
      clic(static_cast<HFEN>(s), xy);
    } else {
      r.fct(static_cast<HFEN>(s));
    }
    return 1;
  }
  return 0;
}

// Called by main before the application hook: every slot free, no quit
// asked yet, and the receiver of posted codes made.
void WowSystemeInit() {
  for (WOW_FENETRE &f : WOWFENETREEVNT) {
    f.id = -1;
    f.donnee = nullptr;
    f.nbevnt = 0;
    f.tabevnt = nullptr;
    f.hwnd = nullptr;
  }
  quitte_demande = false;
  quitte_code = 0;
  if (!posteur) posteur = new WowPosteur;
  static bool etat_suivi = false;
  if (!etat_suivi && qApp) {
    etat_suivi = true;
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, qApp, EtatAppli);
  }
}

// Called by the application to register a window's event table.
int32_t WowFenetreTableReponse(int16_t id, int16_t nbevnt, const WOW_EVNTFONCTION *tabevnt, char *donnee) {
  return Wow_SlotPrend(id, nbevnt, tabevnt, donnee);
}

// The lowest slot registered for number id, or -1.
int32_t WowDialogIFromId(int32_t id) {
  for (int s = 0; s < WOW_NBFENETRE; s++)
    if (WOWFENETREEVNT[s].id == id) return s;
  return -1;
}

// Called by the application to make the window registered for id: its
// menu and icon are the resources numbered id. WOW_CREE is dispatched
// before this returns; the first WOW_PEINT is posted once it shows.
HFEN WowFenetreStandardCree(int32_t id, const char *titre, HFEN *hfen, int32_t style) {
  int32_t s = WowDialogIFromId(id);
  if (s < 0) {
    *hfen = static_cast<HFEN>(-1);
    return static_cast<HFEN>(-1);
  }
  Qt::WindowFlags drapeaux =
      Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (style & 1) drapeaux |= Qt::WindowMaximizeButtonHint;
  if (style & 2) drapeaux |= Qt::WindowMinimizeButtonHint;
  WowFenetre *fen = new WowFenetre(s);
  fen->setWindowFlags(drapeaux);
  fen->setWindowTitle(QString::fromUtf8(titre ? titre : ""));
  fen->setWindowIcon(IconeDe(id));
  fen->setFocusPolicy(Qt::StrongFocus);
  MenuCree(fen, s, id);
  QWidget *client = ClientCree(fen);
  fen->setCentralWidget(client);
  // Without a sizing border the window is exactly the menu bar over the
  // client area, whatever the menu bar's height, and cannot be resized.
  if (!(style & 4)) fen->layout()->setSizeConstraint(QLayout::SetFixedSize);
  fen->Fixe(!(style & 4));
  fen->ZoomInitial();
  if (!(style & 1) && !(style & 4)) Wow_DecorationsFixe(fen, style & 2);
  Wow_FondNoir(fen);
  WOWFENETREEVNT[s].hwnd = fen;
  Wow_TableAppelle(s, WOW_CREE, 0, 0, nullptr);
  if (WOWFENETREEVNT[s].hwnd == fen) {
    if (Wow_Args.pleinEcran) fen->PleinEcran(true);
    else fen->show();
    fen->setFocus();
    WowMsgPosteSansParam(static_cast<HFEN>(s), WOW_PEINT);
  }
  *hfen = static_cast<HFEN>(s);
  return static_cast<HFEN>(s);
}

// The caption of a slot's window or dialog.
void WowFenAssignTexte(HFEN hfen, const char *texte) {
  int32_t s = SlotValide(hfen);
  if (s < 0 || !WOWFENETREEVNT[s].hwnd) return;
  WOWFENETREEVNT[s].hwnd->setWindowTitle(QString::fromUtf8(texte ? texte : ""));
}

void WowMinuterie(HFEN hfen, int32_t ms) {
  int32_t s = SlotValide(hfen);
  if (WowFenetre *f = s < 0 ? nullptr : dynamic_cast<WowFenetre *>(WOWFENETREEVNT[s].hwnd)) f->Minuterie(ms);
}

// Moves the window's top left corner (its frame's) to screen pixel (x, y).
void WowFenetrePosition(HFEN hfen, int32_t x, int32_t y) {
  int32_t s = SlotValide(hfen);
  if (s < 0 || !WOWFENETREEVNT[s].hwnd) return;
  QWidget *w = WOWFENETREEVNT[s].hwnd;
  if (WowFenetre *f = dynamic_cast<WowFenetre *>(w); f && f->EnPleinEcran()) {
    f->PositionAttend(QPoint(x, y));
    return;
  }
  if (w->windowHandle()) w->windowHandle()->setFramePosition(QPoint(x, y));
  else w->move(x, y);
}

// The window's outer size. A window without a sizing border keeps the size
// that holds its menu bar and its 580 x 384 client area: the frame and
// menu bar metrics are the window system's, so the game's 580 x 424 is only
// taken up by a resizable window.
void WowFenetreTaille(HFEN hfen, int32_t tx, int32_t ty) {
  int32_t s = SlotValide(hfen);
  if (s < 0 || !WOWFENETREEVNT[s].hwnd) return;
  QWidget *w = WOWFENETREEVNT[s].hwnd;
  if (w->layout() && w->layout()->sizeConstraint() == QLayout::SetFixedSize) return;
  // Full screen is the screen's size; the window's own comes back with it.
  if (WowFenetre *f = dynamic_cast<WowFenetre *>(w); f && f->EnPleinEcran()) return;
  QRect cadre = w->frameGeometry(), dedans = w->geometry();
  w->resize(tx - (cadre.width() - dedans.width()), ty - (cadre.height() - dedans.height()));
}

// Called by the main window's start-up with the size it wants: leaves it as
// it is (the client area's size is the window's own business, see above).
int32_t WowXYFenetreDeGraphic(HFEN hfen, int32_t *tx, int32_t *ty) { return 0; }

// Called by the main window before it makes its window surface: the
// surface is shown by this slot's client widget.
void WowClientParDefaut(HFEN hfen) {
  int32_t s = SlotValide(hfen);
  QMainWindow *fen = s < 0 ? nullptr : qobject_cast<QMainWindow *>(WOWFENETREEVNT[s].hwnd);
  GowSysHwnd = fen ? fen->centralWidget() : nullptr;
}

// Paint brackets. The window surface keeps its pixels and shows whatever is
// drawn on it at once, so there is no update area to open or close here.
void WowDessinDebut(HFEN hfen) {}
void WowDessinFin(HFEN hfen) {}

// Queues a code for the slot's window; safe from any thread. The code is
// handled on the window thread by the slot's window of that moment.
void WowMsgPosteSansParam(HFEN hfen, uint32_t evnt) {
  int32_t s = SlotValide(hfen);
  if (s < 0 || !posteur) return;
  WowPosteur::Envoi *envoi = new WowPosteur::Envoi(s, evnt);
  envoi->Poste();
  QCoreApplication::postEvent(posteur, envoi);
}

// Ends the message loop (and any modal run in progress) with code 0.
void WowMsgPosteMessageQuit(HFEN hfen) { WowMsgPosteMessageQuitCode(hfen, 0); }

// The same with the caller's exit code (a start-up that fails); a quit
// asked before the loop runs is kept for it.
void WowMsgPosteMessageQuitCode(HFEN hfen, int32_t code) {
  quitte_demande = true;
  quitte_code = code;
  QCoreApplication::exit(code);
}

// The message loop: runs until a quit is asked, and returns its code. A
// quit asked before the loop starts ends it at once.
int Wow_Boucle() {
  if (quitte_demande) return quitte_code;
  int code = QApplication::exec();
  return quitte_demande ? quitte_code : code;
}

// Program end, after the end hook: the windows go without a destroy event,
// as the loop is over and no handler may run.
void Wow_FenetresFin() {
  for (WOW_FENETRE &f : WOWFENETREEVNT) {
    WowFenetre *fen = dynamic_cast<WowFenetre *>(f.hwnd);
    if (!fen) continue;
    fen->Detache();
    f.hwnd = nullptr;
    delete fen;
  }
}

// For the layer's checks and tests: the client widget of a window slot.
QWidget *Wow_ClientDuSlot(HFEN hfen) {
  int32_t s = SlotValide(hfen);
  QMainWindow *fen = s < 0 ? nullptr : qobject_cast<QMainWindow *>(WOWFENETREEVNT[s].hwnd);
  return fen ? fen->centralWidget() : nullptr;
}
