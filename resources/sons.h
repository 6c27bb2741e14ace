// The sound effects, by number: sound N is the embedded resource
// ":/sounds/N.wav", made by tools/fait_sons.py.
#pragma once

enum {
  SON_SERVICE = 0,         // the ball set on the paddle for the serve
  SON_MUR = 1,             // the ball off a side or the ceiling
  SON_RAQUETTE = 2,        // the ball off the paddle
  SON_BRIQUE = 3,          // 3 to 9: a brick of value 1 to 7 broken
  SON_FELURE = 10,         // a '7' cracked
  SON_MUR_X = 11,          // the ball off an 'X' wall
  SON_CAPSULE = 12,        // 12 to 17: a capsule of kind 0 to 5 caught
  SON_MISSILE = 18,        // the missile launched
  SON_VIE_PERDUE = 19,     // a life lost: the paddle's explosion
  SON_NIVEAU_FINI = 20,    // the level cleared
  SON_FIN_DE_PARTIE = 21,  // game over
  NB_SONS_JEU = 22
};
