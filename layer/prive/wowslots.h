// Inside the window layer: the slot table that windows and dialogs share,
// the first-match scan of an event table, and the posted event that carries
// a code to a slot's window or dialog. Not for game modules.
#pragma once
#include <cstdint>

#include <QEvent>

#include "layer/wowtypes.h"

class QWidget;

enum { WOW_NBFENETRE = 5 };

// One slot: a window or a dialog, its number and its event table. Five of
// them: the fields keep the order of the slot's description, not packed.
struct WOW_FENETRE {                // NOLINT(clang-analyzer-optin.performance.Padding)
  int32_t id;                       // window or dialog number; -1 marks a free slot
  char *donnee;                     // application data, stored, never read
  int16_t nbevnt;                   // rows in tabevnt
  const WOW_EVNTFONCTION *tabevnt;  // the event table (the application's static data)
  QWidget *hwnd;                    // the window or dialog once made, else null
};

extern WOW_FENETRE WOWFENETREEVNT[WOW_NBFENETRE];

// Registers an event table in the lowest free slot: 0, or 3 when all five
// are taken (nothing changes). hwnd is left as it is.
int32_t Wow_SlotPrend(int32_t id, int16_t nbevnt, const WOW_EVNTFONCTION *tabevnt, char *donnee);

// Frees slot s when its window or dialog goes; the table stays readable so
// the going-away event can still be dispatched through it.
void Wow_SlotLibere(int32_t s);

// Scans slot s's table from row 0 and calls the first row that matches: on
// evnt alone, or when avecid is set also on id (the key code, command or
// control number, taken as a signed 16-bit value and widened). xy is passed
// to the handler when non-null (the two click events). Returns 1 when a row
// ran, 0 when none matched.
int32_t Wow_TableAppelle(int32_t s, int32_t evnt, uint32_t id, int avecid, WOW_PARAM_XY *xy);

// The layer's own kinds of event, each registered with Qt once, the first
// time it is asked for: a posted code at its window or dialog, and a post on
// its way to the window thread.
enum WowGenreEvenement { WOW_EV_POSTE, WOW_EV_ENVOI, WOW_NB_EV };
QEvent::Type Wow_TypeEvenement(WowGenreEvenement genre);

// A code posted with WowMsgPosteSansParam, delivered on the window thread
// to the slot's window or dialog (sent to its QWidget through event()): the
// widget dispatches 507 as its repaint, 511 as its close request and codes
// of 1024 and above as themselves; it ignores any other code.
class WowEvenementPoste : public QEvent {
 public:
  static QEvent::Type Genre() { return Wow_TypeEvenement(WOW_EV_POSTE); }
  explicit WowEvenementPoste(uint32_t code) : QEvent(Genre()), code(code) {}
  uint32_t code;
};

// The entry's steps around the application hooks (see wowmain.cpp).
int Wow_Boucle();
void Wow_FenetresFin();

// The client widget of a window slot (the one that shows the window
// surface), or null.
QWidget *Wow_ClientDuSlot(HFEN hfen);
