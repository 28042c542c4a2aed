/*
 * Reads the switch once, at first use; later environment changes have no effect.
 */
#include "game/world/WorldLog.h"

#include <cstdlib>
#include <cstring>

u8 WorldLogSwitch() {
  static const u8 enabled = [] {
    const char* value = std::getenv(kWorldLogVariable);
    return static_cast<u8>(value && std::strcmp(value, "1") == 0);
  }();
  return enabled;
}
