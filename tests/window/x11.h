// Shared by the X11 key tests and their entry.
#pragma once
#include <functional>
#include <string>

// True when the tests run on a private Xvfb; false: they skip.
extern bool X11Present;

// The standard output of a shell command (xprop, xdotool, xwininfo...).
std::string Sortie(const std::string &commande);

// Handles the test's own Qt events until etat holds, up to ms; true once it
// holds.
bool AttendEtat(const std::function<bool()> &etat, int ms = 30000);
