// The abstract audio engine: makes sound objects and keeps them until they
// are released. The world loads it with the main window and releases it at
// the end; the sound and music managers use it.
#pragma once

#include "engine/core/PlatformModule.h"
#include "engine/core/SharedInfos.h"

class CAudioEngine : public CPlatformModule {
 public:
  explicit CAudioEngine(SharedInfos* shared) : m_pSharedInfos(shared) {}
  Result Load(HWND) override { return eOK; }
  Result Release() override { return eOK; }

  SharedInfos* m_pSharedInfos;
};
