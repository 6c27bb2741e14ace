#include "pad/manette.h"

#include <SDL.h>

#include <chrono>
#include <thread>

#include "layer/prive/pow.h"

namespace {

// The GUID SDL gives a virtual joystick of this vendor and product (with
// its name's checksum left out, which a mapping never carries).
const char MAPPAGE[] =
    "ff000000091200007074000000007600,Tuilerondo Test Pad,"
    "a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,back:b6,start:b7,guide:b8,"
    "leftstick:b9,rightstick:b10,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,"
    "leftx:a0,lefty:a1,lefttrigger:a2,rightx:a3,righty:a4,righttrigger:a5,";

int SDLCALL Vibre(void *donnee, Uint16 grave, Uint16 aigu) {
  if (grave || aigu) static_cast<std::atomic<int> *>(donnee)->fetch_add(1);
  return 0;
}

// After a change: the game's pad thread has read it (two passes begun
// after it), so the next change is a change of its own, as a hand's are.
// A thread that has ended reads nothing more: a minute at most.
void Lue() {
  unsigned avant = Pow_Passes();
  for (int i = 0; i < 6000 && Pow_Passes() - avant < 2; i++)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace

bool ManettesMappage() { return SDL_GameControllerAddMapping(MAPPAGE) >= 0; }

bool ManetteVirtuelle::Branche(const std::string &n, bool vibre) {
  nom = n;
  SDL_VirtualJoystickDesc d;
  SDL_zero(d);
  d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  d.type = SDL_JOYSTICK_TYPE_UNKNOWN;  // a controller only through its mapping
  d.naxes = 6;
  d.nbuttons = 11;
  d.nhats = 1;
  d.vendor_id = 0x1209;
  d.product_id = 0x7470;
  d.name = nom.c_str();
  d.userdata = &vibrations;
  if (vibre) d.Rumble = Vibre;
  int index = SDL_JoystickAttachVirtualEx(&d);
  if (index < 0) return false;
  joystick = SDL_JoystickOpen(index);
  if (!joystick) return false;
  // The triggers at rest, as a real pad has them.
  SDL_JoystickSetVirtualAxis(joystick, 2, SDL_JOYSTICK_AXIS_MIN);
  SDL_JoystickSetVirtualAxis(joystick, 5, SDL_JOYSTICK_AXIS_MIN);
  return true;
}

void ManetteVirtuelle::Debranche() {
  if (!joystick) return;
  SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
  SDL_JoystickClose(joystick);
  joystick = nullptr;
  for (int i = 0; i < SDL_NumJoysticks(); i++)
    if (SDL_JoystickGetDeviceInstanceID(i) == id) {
      SDL_JoystickDetachVirtual(i);
      break;
    }
}

void ManetteVirtuelle::Bouton(int bouton, bool presse) {
  if (joystick) SDL_JoystickSetVirtualButton(joystick, bouton, presse ? 1 : 0);
  Lue();
}

void ManetteVirtuelle::Croix(uint8_t position) {
  if (joystick) SDL_JoystickSetVirtualHat(joystick, 0, position);
  Lue();
}

void ManetteVirtuelle::Axe(int axe, int16_t valeur) {
  if (joystick) SDL_JoystickSetVirtualAxis(joystick, axe, valeur);
  Lue();
}
