// Inside the pad layer: what tests ask of it. Not for game modules.
#pragma once

// Whether the pad thread has its library up (pads can be seen from then).
bool Pow_Pret();

// How many pads the pad thread has open now.
int Pow_NbManettes();

// Passes the pad thread has made: once it has made two more after a change
// on a pad, it has read that change and queued what it gives.
unsigned Pow_Passes();

// The stick's dead zone: a direction is taken past ENTREE and let go again
// only back inside SORTIE (SDL's axis values run from -32768 to 32767).
enum { POW_ZONE_ENTREE = 8192, POW_ZONE_SORTIE = 6144 };
