// Test pictures and pixel checks for the graphics layer: small bitmaps
// written as XPM files into a folder of their own, which the layer loads in
// place of the program's embedded pictures.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/sprdata.h"

// The colour (0x00BBGGRR) of test picture id: one per id, never black,
// white or the marker.
int32_t CouleurTest(int id);
const int32_t MARQUE = 0x00FFFFFF;  // the top-left pixel of every test picture

// Writes picture id, w x h, all CouleurTest(id) but MARQUE in its top-left
// pixel, into the test folder.
void EcritImageTest(int id, int w, int h);
// Writes picture id from rows of colours, top row first.
void EcritImageLignes(int id, const std::vector<std::vector<int32_t>> &lignes);
// Removes picture id from the test folder.
void OteImageTest(int id);

// Points the layer at the test folder (and back at the embedded pictures
// when the object goes).
struct ImagesDeTest {
  ImagesDeTest();
  ~ImagesDeTest();
};

// Every picture of SpriteBmpTab at its table size (80 at 20 x 20, as its
// resource is).
void EcritImagesDuJeu();

// Fills a rectangle of surface s with a colour through the layer.
void Remplit(short s, int x, int y, int w, int h, int32_t couleur);
// The pixel (x, y) of surface s, bottom-up, or -1 when it cannot be read.
int32_t Pixel(short s, int x, int y);
