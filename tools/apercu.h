// The level tool's pictures of levels: the play field of a level drawn with
// the game's own cell pictures, as the game shows it at the level's start.
#pragma once
#include <QImage>
#include <QString>
#include <string>

#include "playfield/mbdecors.h"

// The 380 x 384 play field of 456 cells (19 x 24, row 0 at the top), each
// pixel drawn as zoom x zoom pixels: black, then the picture that the
// character table gives each cell, 20 x 16 pixels; a character the table
// does not hold leaves its cell black, as in the game. The pictures are
// read from `images` + ID + ".xpm" (":/bitmaps/" for the embedded ones).
// A null image, and the reason in `erreur`, when a picture cannot be read.
QImage ApercuNiveau(const std::string &cellules, const SKBCHARIDBMP *table, int zoom, const QString &images,
                    std::string &erreur);
