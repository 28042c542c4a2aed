// What the world needs of every platform module (3D engine, audio,
// network): load with the main window, release everything it holds. The
// world creates and destroys instances through their registry callbacks.
#pragma once

#include "engine/core/ObjectBase.h"
#include "engine/core/Result.h"
#include "platform/os/Handle.h"

class CPlatformModule : public CObjectBase {
 public:
  virtual Result Load(HWND window) = 0;
  virtual Result Release() = 0;
};
