// The network engine over the platform's Internet functions (module "OS",
// "Default OS Network", network id 1). Only its HTTP clients do real work.
// Created and destroyed through the module registry; the world loads and
// releases it.
#pragma once

#include "engine/network/NetworkEngine.h"

class CNetworkEngineOS : public CNetworkEngine {
 public:
  explicit CNetworkEngineOS(SharedInfos* shared);
  ~CNetworkEngineOS() override;

  CNetworkClientHTTP* CreateClientHTTP(HttpReplyCallback callback, void* userData) override;
  Result ReleaseClientHTTP(CNetworkClientHTTP* client) override;
  CNetworkClientTCP* CreateClientTCP() override;
  Result ReleaseClientTCP(CNetworkClientTCP* client) override;
  CNetworkServerTCP* CreateServerTCP() override;
  Result ReleaseServerTCP(CNetworkServerTCP* server) override;
  CNetworkClientUDP* CreateClientUDP() override;
  Result ReleaseClientUDP(CNetworkClientUDP* client) override;
  CNetworkServerUDP* CreateServerUDP() override;
  Result ReleaseServerUDP(CNetworkServerUDP* server) override;

  u32 m_DeviceInfos = 0;  // published as m_pNetworkDeviceInfos; nothing reads it
};

// The registry's create callback; NetworkModule.h registers it.
CPlatformModule* CreateNetworkEngineOS(SharedInfos* shared);
