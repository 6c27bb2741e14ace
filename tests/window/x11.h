// Shared by the X11 key tests and their entry.
#pragma once
#include <string>

// True when the tests run on a private Xvfb; false: they skip.
extern bool X11Present;

// The standard output of a shell command (xprop, xdotool, xwininfo...).
std::string Sortie(const std::string &commande);
