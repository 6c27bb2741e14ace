// What the window manager is told about a window's frame under X11, where
// Qt's own hints always offer a sizing border. Layer-private.
#pragma once

class QWidget;

// Called once the window exists natively, before it first shows: a frame
// with a caption, a system menu, a close box (and a minimise box when
// reductible), no maximise box and no sizing border. Does nothing on other
// window systems.
void Wow_DecorationsFixe(QWidget *fenetre, bool reductible);

// Called once the window exists natively, before it first shows: the X
// server fills the window black as it maps it, the game's own background,
// so that nothing else shows before the first picture is painted. Does
// nothing on other window systems.
void Wow_FondNoir(QWidget *fenetre);
