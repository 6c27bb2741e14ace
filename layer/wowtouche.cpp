// The window layer's key path: the layer's own keys, Qt's keys as the
// game's key codes (one table), and the X11 release that is held back.
#include "layer/prive/wowtouche.h"

#include <QKeyEvent>

#include "layer/prive/wowslots.h"

namespace {
enum { DELAI_RELACHE_MS = 10 };  // how long an unmarked X11 release is held back
}  // namespace

WowToucheLayer Wow_ToucheLayerDe(const QKeyEvent *e) {
  bool ctrl = e->modifiers() & Qt::ControlModifier;
  bool alt = e->modifiers() & Qt::AltModifier;
  switch (e->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:  // Ctrl and the key of '+' without Shift
      return ctrl ? WOW_TL_ZOOM_PLUS : WOW_TL_AUCUNE;
    case Qt::Key_Minus: return ctrl ? WOW_TL_ZOOM_MOINS : WOW_TL_AUCUNE;
    case Qt::Key_0: return ctrl ? WOW_TL_ZOOM_AUTO : WOW_TL_AUCUNE;
    case Qt::Key_F11: return ctrl || alt ? WOW_TL_AUCUNE : WOW_TL_PLEIN_ECRAN;
    default: return WOW_TL_AUCUNE;
  }
}

WowClavier::WowClavier(int32_t slot) : slot(slot) {
  minuterie.setSingleShot(true);
  minuterie.setInterval(DELAI_RELACHE_MS);
  QObject::connect(&minuterie, &QTimer::timeout, &minuterie, [this] { RelacheLivre(); });
}

// Called by the window's key-press handler for every key not the layer's.
void WowClavier::Presse(const QKeyEvent *e) {
  int16_t v = Wow_RecupCaractere(e->key(), e->modifiers());
  if (presente) {
    // deliberate: under X11 an auto-repeat may come as an unmarked release
    // and press of the same key sharing one timestamp; the pair is a repeat.
    if (code == v && horodatage != 0 && horodatage == e->timestamp()) {
      presente = false;
      minuterie.stop();
    } else {
      RelacheLivre();
    }
  }
  if (v == 0) return;
  // Ctrl and a letter: the table's Ctrl row if it has one, else the letter
  // as without Ctrl. Its auto-repeat never runs the Ctrl row again (a held
  // Ctrl+N starts one new game).
  bool lettre = v >= 'A' && v <= 'Z';
  if (lettre && (e->modifiers() & Qt::ControlModifier) && !e->isAutoRepeat() &&
      Wow_TableAppelle(slot, WOW_TOUCHE_PRESSEE, static_cast<uint16_t>(WOW_TOUCHE_CTRL | v), 1, nullptr))
    return;
  Touche(WOW_TOUCHE_PRESSEE, v);
}

// Called by the window's key-release handler for a real release of a key
// not the layer's.
void WowClavier::Relache(const QKeyEvent *e) {
  int16_t v = Wow_RecupCaractere(e->key(), e->modifiers());
  if (v == 0) return;
  RelacheLivre();
  if (e->timestamp() == 0) {  // synthetic: never paired
    Touche(WOW_TOUCHE_RELACHEE, v);
    return;
  }
  presente = true;
  code = v;
  horodatage = e->timestamp();
  minuterie.start();
}

void WowClavier::RelacheLivre() {
  if (!presente) return;
  presente = false;
  minuterie.stop();
  Touche(WOW_TOUCHE_RELACHEE, code);
}

void WowClavier::Touche(int32_t evnt, int16_t v) {
  Wow_TableAppelle(slot, evnt, static_cast<uint16_t>(v), 1, nullptr);
}

// Qt's key to the game's key code: the arrows as the layer's own codes,
// every other key as its virtual-key code; 0 for a key the game has none for.
int16_t Wow_RecupCaractere(int cle, Qt::KeyboardModifiers mod) {
  struct Cle {
    int qt;
    int16_t code;
  };
  static const Cle cles[] = {
      {Qt::Key_Backspace, 8},              // backspace
      {Qt::Key_Tab, 9},                    // tab
      {Qt::Key_Backtab, 9},                // shift+tab
      {Qt::Key_Return, 13},                // return
      {Qt::Key_Enter, 13},                 // keypad enter
      {Qt::Key_Shift, 16},                 // shift
      {Qt::Key_Control, 17},               // control
      {Qt::Key_Alt, 18},                   // alt
      {Qt::Key_Pause, 19},                 // pause
      {Qt::Key_CapsLock, 20},              // caps lock
      {Qt::Key_Escape, 27},                // escape
      {Qt::Key_Space, 32},                 // space
      {Qt::Key_PageUp, 33},                // page up
      {Qt::Key_PageDown, 34},              // page down
      {Qt::Key_End, 35},                   // end
      {Qt::Key_Home, 36},                  // home
      {Qt::Key_Left, WOW_FLECHE_GAUCHE},   // left arrow (virtual key 37)
      {Qt::Key_Up, WOW_FLECHE_HAUTE},      // up arrow (38)
      {Qt::Key_Right, WOW_FLECHE_DROITE},  // right arrow (39)
      {Qt::Key_Down, WOW_FLECHE_BASSE},    // down arrow (40)
      {Qt::Key_Insert, 45},                // insert
      {Qt::Key_Delete, 46},                // delete
  };
  static_assert(sizeof cles / sizeof cles[0] == 22);
  for (const Cle &c : cles)
    if (c.qt == cle) return c.code;
  if (cle >= Qt::Key_0 && cle <= Qt::Key_9)
    return static_cast<int16_t>((mod & Qt::KeypadModifier) ? 96 + (cle - Qt::Key_0) : cle);  // keypad 96..105
  if (cle >= Qt::Key_A && cle <= Qt::Key_Z) return static_cast<int16_t>(cle);  // upper-case letters
  if (cle >= Qt::Key_F1 && cle <= Qt::Key_F24) return static_cast<int16_t>(112 + (cle - Qt::Key_F1));
  return 0;
}
