// TCP and UDP clients and servers: they exist with their lists and
// factories, but nothing in the system creates them and their operations
// do nothing. Owned by the network engine's lists.
#pragma once

#include "engine/core/ObjectBase.h"
#include "engine/core/Result.h"
#include "engine/core/SharedInfos.h"

class CNetworkClientTCP : public CObjectBase {
 public:
  explicit CNetworkClientTCP(SharedInfos* shared) : m_pSharedInfos(shared) {}
  virtual Result Init() { return eOK; }
  virtual Result Release() { return eOK; }
  SharedInfos* m_pSharedInfos;
};

class CNetworkServerTCP : public CObjectBase {
 public:
  explicit CNetworkServerTCP(SharedInfos* shared) : m_pSharedInfos(shared) {}
  virtual Result Init() { return eOK; }
  virtual Result Release() { return eOK; }
  SharedInfos* m_pSharedInfos;
};

class CNetworkClientUDP : public CObjectBase {
 public:
  explicit CNetworkClientUDP(SharedInfos* shared) : m_pSharedInfos(shared) {}
  virtual Result Init() { return eOK; }
  virtual Result Release() { return eOK; }
  SharedInfos* m_pSharedInfos;
};

class CNetworkServerUDP : public CObjectBase {
 public:
  explicit CNetworkServerUDP(SharedInfos* shared) : m_pSharedInfos(shared) {}
  virtual Result Init() { return eOK; }
  virtual Result Release() { return eOK; }
  SharedInfos* m_pSharedInfos;
};
