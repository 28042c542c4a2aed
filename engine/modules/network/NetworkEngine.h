// The abstract network engine: makes HTTP (and unused TCP/UDP) clients and
// keeps them until they are released. Loaded and released by the world.
#pragma once

#include "engine/core/PlatformModule.h"
#include "engine/core/SharedInfos.h"

class CNetworkEngine : public CPlatformModule {
 public:
  explicit CNetworkEngine(SharedInfos* shared) : m_pSharedInfos(shared) {}
  Result Load(HWND) override { return eOK; }
  Result Release() override { return eOK; }

  SharedInfos* m_pSharedInfos;
};
