// Dialogs, their controls, and alerts.
#pragma once
#include <cstdint>

#include "layer/wowtypes.h"

int32_t WowDialogTableReponse(int32_t id, int16_t nbevnt, const WOW_EVNTFONCTION *tabevnt, char *donnee);
int32_t WowDialogExecute(HFEN hfen, int32_t id);
int32_t WowDialogTermine(HFEN hfen, int32_t resultat);
void WowTextForceTexte(HFEN hfen, int32_t id, const char *texte);
void WowBoutonCoche(HFEN hfen, int32_t id, int32_t etat);
int32_t WowBoutonEstIlCoche(HFEN hfen, int32_t id);
int32_t WowBoutonListeChoisi(HFEN hfen, int32_t premier, int32_t nombre);
// One value of an alert's message: a text for a "%s" conversion, a number
// for the others. A number is taken from an int implicitly and from a long
// only when asked, so a pointer cast to long is never mistaken for a value.
struct WOW_VALEUR {
  const char *texte = nullptr;  // null: "%s" writes nothing
  long nombre = 0;
  WOW_VALEUR(const char *t) : texte(t) {}
  WOW_VALEUR(int n) : nombre(n) {}
  explicit WOW_VALEUR(long n) : nombre(n) {}
};

int32_t WowAlarm(HFEN hfen, int32_t message, WOW_VALEUR valeur1, WOW_VALEUR valeur2, signed char genre);

// Called from any thread (the engine's at a game over): the alert of string
// message with the two texts, shown by the window thread at its next turn
// of the loop, owned by the program's main window; returns at once. With no
// main window shown, nothing is shown.
void WowAlarmPoste(int32_t message, const char *texte1, const char *texte2, signed char genre);

// Room of an alert's formatted message, terminator included.
enum { WOW_TAILLE_MESSAGE = 152 };

// The alert's formatting, used by WowAlarm (and by its tests): the format with
// the two values in order, cut to the message's room whatever it asks.
void Wow_FormateAlarme(char message[WOW_TAILLE_MESSAGE], const char *format, WOW_VALEUR valeur1,
                       WOW_VALEUR valeur2);
