// Reads dot-font text back from pixels: each 3 x 5 character is decoded dot by
// dot, a dot being lit when its square shows the lit-dot picture, and the dots
// are turned back into a character through the font's own table.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A picture held as pixels, rows from the top.
struct Image {
  int tx = 0;
  int ty = 0;
  std::vector<uint32_t> px;  // tx * ty values, row after row from the top
  uint32_t At(int x, int ligne) const { return px[static_cast<size_t>(ligne) * tx + x]; }
};

// The pixels of a whole drawing surface (through the graphics layer).
Image ImageSurface(short surface);
// The pixels of stored picture idbmp, as GowAfficheSprite draws it.
Image ImageSprite(short store, int idbmp, int tx, int ty);

// True when the square of image `point` whose top-left pixel is (x, haut)
// shows exactly that picture. Outside the image: false.
bool PointAllume(const Image &ecran, const Image &point, int x, int haut);

// The lit dots of the character written at (x, bas): x as given to the
// print, bas the pixel row just below its bottom row of dots, counted from
// the top of the image (for the game's panel, the print's own y). Bits as
// in the font: bit 3 r + (2 - c) for row r from the bottom, column c.
int32_t LitDefinition(const Image &ecran, const Image &point, int x, int bas);

// The character of a dot pattern: the first glyph of the font with those
// dots whose character is in `alphabet` (any glyph if alphabet is empty);
// ' ' when no dot is lit, '?' when no such glyph exists.
char CarDeDefinition(int32_t definition, const std::string &alphabet = "");

// n characters written from (x, bas), each 4 dots wide.
std::string LitTexte(const Image &ecran, const Image &point, int x, int bas, int n,
                     const std::string &alphabet = "");

// The digits written from (x, bas), up to nmax, stopping at the first place
// that is not a digit (the end of a number written over an empty panel).
std::string LitChiffres(const Image &ecran, const Image &point, int x, int bas, int nmax);

// The three values of the game's status panel as the window shows them:
// the score's digits (five or more), then lives and level (three each).
struct ValeursPanneau {
  std::string score, vies, niveau;
};
ValeursPanneau LitValeursPanneau(const Image &ecran, const Image &point);

// Writes the image to a PNG file (to look at a failing picture).
bool EcritPng(const Image &image, const std::string &chemin);
