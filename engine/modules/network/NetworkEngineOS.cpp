/*
 * Makes the network peers of the OS module and ties the engine to the program. The registry calls
 * the create callback, the constructor publishes the device block in the shared infos, and the
 * destructor withdraws it. Each kind of peer has its own list, which its create and release calls
 * share.
 */
#include "engine/modules/network/NetworkEngineOS.h"
#include "engine/modules/network/NetworkModule.h"

#include <new>

#include "engine/frame/ModuleRegistry.h"
#include "engine/modules/network/NetworkClientHTTPOS.h"
#include "engine/modules/network/NetworkPeersOS.h"

CNetworkEngineOS::CNetworkEngineOS(SharedInfos* shared) : CNetworkEngine(shared) {
  if (shared) shared->m_pNetworkDeviceInfos = &m_DeviceInfos;
}

// Release runs first, while the object is still whole. The pointer is cleared only if it is still
// this engine's: another engine may have published its own block since, and that one must stay.
CNetworkEngineOS::~CNetworkEngineOS() {
  Release();
  if (m_pSharedInfos && m_pSharedInfos->m_pNetworkDeviceInfos == &m_DeviceInfos)
    m_pSharedInfos->m_pNetworkDeviceInfos = nullptr;
}

CNetworkClientHTTP* CNetworkEngineOS::CreateClientHTTP(HttpReplyCallback callback, void* userData) {
  CNetworkClientHTTP* client = Keep<CNetworkClientHTTP>(m_listNertworkClientHTTP,
                                                        new (std::nothrow) CNetworkClientHTTPOS(m_pSharedInfos));
  // The allocation gives null when memory runs out, so the pointer is tested before it is written
  // to. A null callback is allowed: Request then reads the reply and drops it.
  if (client) {
    client->m_pfReplyCallback = callback;
    client->m_pUserData = userData;
  }
  return client;
}

Result CNetworkEngineOS::ReleaseClientHTTP(CNetworkClientHTTP* client) { return Drop(m_listNertworkClientHTTP, client); }

CNetworkClientTCP* CNetworkEngineOS::CreateClientTCP() {
  return Keep<CNetworkClientTCP>(m_listNertworkClientTCP, new (std::nothrow) CNetworkClientTCPOS(m_pSharedInfos));
}
Result CNetworkEngineOS::ReleaseClientTCP(CNetworkClientTCP* client) { return Drop(m_listNertworkClientTCP, client); }

CNetworkServerTCP* CNetworkEngineOS::CreateServerTCP() {
  return Keep<CNetworkServerTCP>(m_listNertworkServerTCP, new (std::nothrow) CNetworkServerTCPOS(m_pSharedInfos));
}
Result CNetworkEngineOS::ReleaseServerTCP(CNetworkServerTCP* server) { return Drop(m_listNertworkServerTCP, server); }

CNetworkClientUDP* CNetworkEngineOS::CreateClientUDP() {
  return Keep<CNetworkClientUDP>(m_listNertworkClientUDP, new (std::nothrow) CNetworkClientUDPOS(m_pSharedInfos));
}
Result CNetworkEngineOS::ReleaseClientUDP(CNetworkClientUDP* client) { return Drop(m_listNertworkClientUDP, client); }

CNetworkServerUDP* CNetworkEngineOS::CreateServerUDP() {
  return Keep<CNetworkServerUDP>(m_listNertworkServerUDP, new (std::nothrow) CNetworkServerUDPOS(m_pSharedInfos));
}
Result CNetworkEngineOS::ReleaseServerUDP(CNetworkServerUDP* server) { return Drop(m_listNertworkServerUDP, server); }

CPlatformModule* CreateNetworkEngineOS(SharedInfos* shared) { return new (std::nothrow) CNetworkEngineOS(shared); }

// Makes no engine yet: the registry gets the callback and constructs one through it.
Result RegisterNetworkEngineOS(CWorld* world) {
  return RegisterModule(world, eRowNetwork, kNetworkOS, CreateNetworkEngineOS);
}
