// The TCP and UDP peers of the OS network module. Private to the module.
#pragma once

#include "engine/network/NetworkPeers.h"

// The kinds the OS engine makes; they add nothing.
class CNetworkClientTCPOS : public CNetworkClientTCP {
 public:
  using CNetworkClientTCP::CNetworkClientTCP;
};
class CNetworkServerTCPOS : public CNetworkServerTCP {
 public:
  using CNetworkServerTCP::CNetworkServerTCP;
};
class CNetworkClientUDPOS : public CNetworkClientUDP {
 public:
  using CNetworkClientUDP::CNetworkClientUDP;
};
class CNetworkServerUDPOS : public CNetworkServerUDP {
 public:
  using CNetworkServerUDP::CNetworkServerUDP;
};
