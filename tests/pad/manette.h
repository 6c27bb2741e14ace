// A gamepad for tests: SDL's virtual joystick laid out as a standard pad
// (the usual Linux driver's buttons, axes and hat), with the game
// controller mapping of such a pad, so the game reads it through the same
// mapping path as a real one. Used from the test's player thread once the
// game's pad thread has SDL up.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

// The standard pad's joystick buttons and axes, as its mapping names them.
enum { PAD_A = 0, PAD_B = 1, PAD_BACK = 6, PAD_START = 7 };
enum { PAD_AXE_X = 0 };

class ManetteVirtuelle {
 public:
  // Plugs the pad in (SDL must be up); false when SDL refuses.
  bool Branche(const std::string &nom, bool vibre = true);
  // Unplugs it; the destructor does too.
  void Debranche();
  ~ManetteVirtuelle() { Debranche(); }

  void Bouton(int bouton, bool presse);
  // The D-pad, as the pad's hat: SDL_HAT_LEFT, SDL_HAT_RIGHT, both, or 0.
  void Croix(uint8_t position);
  void Axe(int axe, int16_t valeur);

  // Rumbles asked of the pad so far (when it was plugged in able to).
  int Vibrations() const { return vibrations; }
  bool Branchee() const { return joystick != nullptr; }

 private:
  struct _SDL_Joystick *joystick = nullptr;
  std::string nom;
  std::atomic<int> vibrations{0};
};

// Adds the standard pad's mapping; again after every start of the game,
// since the pad thread's end forgets the mappings.
bool ManettesMappage();
