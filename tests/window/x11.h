// Shared by the X11 key tests and their entry.
#pragma once

// True when the tests run on a private Xvfb; false: they skip.
extern bool X11Present;
