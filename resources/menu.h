// The menu resources, as tables the window layer reads.
#pragma once
#include <cstdint>

// One menu entry. Consecutive rows with the same menu title make one
// drop-down menu; a null title puts the item straight on the menu bar; a
// null item is a separator.
// The fields stand in the order a row reads, not packed.
struct SMENULIGNE {  // NOLINT(clang-analyzer-optin.performance.Padding)
  int32_t idmenu;    // the menu resource; -1 ends the table
  const char *menu;  // title of the drop-down menu, or null
  const char *item;  // text of the item, or null for a separator
  int32_t commande;  // command number delivered as WOW_MENU
};

enum { NB_MENULIGNES = 7 };
// Every menu of the program, then the end row.
extern const SMENULIGNE MenuTab[];
