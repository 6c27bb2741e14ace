// A main window in slot 0 for the dialog tests.
#include "fenetre.h"

#include <QWidget>

#include "modal.h"

void AvecFenetre::SetUp() {
  WowSystemeInit();
  ASSERT_EQ(WowFenetreTableReponse(100, 0, nullptr, nullptr), 0);
  HFEN h;
  ASSERT_EQ(WowFenetreStandardCree(100, "Tuilerondo", &h, 2), 0u);
  WowFenetrePosition(0, 20, 20);
  Traite();
}

void AvecFenetre::TearDown() {
  delete WOWFENETREEVNT[0].hwnd;
  Traite();
  WowSystemeInit();
}
