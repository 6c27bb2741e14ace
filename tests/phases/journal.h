// A record of the calls that the game's rules make to the drawing, the
// panel, the level reader and the window, in the order they are made, with
// the waits between them. Each recorded call still goes through to the real
// routine; calls made from inside a recorded one (the dots of a printed
// text, the cells of a grid drawing) are not recorded.
#pragma once
#include <functional>
#include <string>
#include <vector>

// Empties the record and starts recording.
void JournalDebut();
// Stops recording.
void JournalFin();
// What was recorded since JournalDebut or the last JournalLu, waits
// included ("attend 300"); empties the record.
std::vector<std::string> JournalLu();
// Called with each entry as it is recorded (before the real routine runs),
// until cleared with an empty function.
void JournalSurAppel(std::function<void(const std::string &)> f);
