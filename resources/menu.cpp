// The menu resources.
#include "resources/menu.h"

// Menu 100, the main window's. Command 1045 is not used.
const SMENULIGNE MenuTab[] = {
    // idmenu menu       item             commande
    {100, "&Game", "&New", 1040},          // new game
    {100, "&Game", nullptr, 0},            // separator
    {100, "&Game", "&Quit", 1041},         // quit
    {100, nullptr, "&Options", 1042},      // speed dialog, on the menu bar itself
    {100, "&Info", "&Best of", 1043},      // best scores dialog
    {100, "&Info", "&About", 1044},        // about dialog
    {100, "&Info", "How to &play", 1046},  // how to play dialog
    {-1, nullptr, nullptr, 0},             // end
};
static_assert(sizeof(MenuTab) / sizeof(MenuTab[0]) == NB_MENULIGNES + 1);
