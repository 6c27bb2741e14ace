// Inside the window layer: the key path of a window, from Qt's key events
// to the key codes its event table sees. Not for game modules.
#pragma once
#include <cstdint>

#include <QTimer>

#include <Qt>

class QKeyEvent;

// The layer's own keys, taken before the window's table sees them.
enum WowToucheLayer {
  WOW_TL_AUCUNE,
  WOW_TL_ZOOM_PLUS,
  WOW_TL_ZOOM_MOINS,
  WOW_TL_ZOOM_AUTO,
  WOW_TL_PLEIN_ECRAN
};
WowToucheLayer Wow_ToucheLayerDe(const QKeyEvent *e);

// The key code of a Qt key, from one table: the arrows as 4096 to 4099,
// every other key as its virtual-key code (letters upper case, keypad
// digits 96 to 105, F1 112); 0 for a key the game has no code for.
int16_t Wow_RecupCaractere(int cle, Qt::KeyboardModifiers mod);

// The key events of one window slot, delivered to its table. Under X11 an
// auto-repeat may come as an unmarked release and press sharing one
// timestamp: such a release is held back a few milliseconds and dropped
// when its press comes first.
class WowClavier {
 public:
  explicit WowClavier(int32_t slot);
  void Presse(const QKeyEvent *e);
  void Relache(const QKeyEvent *e);
  // A release still held back is delivered now (the window loses the keys).
  void RelacheLivre();

 private:
  void Touche(int32_t evnt, int16_t code);

  const int32_t slot;
  bool presente = false;  // a release is held back
  int16_t code = 0;
  quint64 horodatage = 0;
  QTimer minuterie;
};
