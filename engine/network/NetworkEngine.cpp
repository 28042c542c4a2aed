/*
 * Empties the engine's five lists at shutdown and supplies the base factories, which make nothing.
 * The peer header is needed because ReleaseAll deletes through each concrete type, which must be
 * complete here.
 */
#include "engine/network/NetworkEngine.h"

#include "engine/network/NetworkPeers.h"

namespace {

template <class T>
void ReleaseAll(CList& list) {
  // The list stores pointers as integers and a zero value ends the walk. RemoveCurrent both
  // unlinks the entry just deleted and yields the next one, so the list is empty afterwards. The
  // result of an object's Release is ignored.
  uintptr_t value = list.First();
  while (value) {
    T* object = reinterpret_cast<T*>(value);
    object->Release();
    delete object;
    value = list.RemoveCurrent();
  }
}

}  // namespace

Result CNetworkEngine::Release() {
  ReleaseAll<CNetworkClientHTTP>(m_listNertworkClientHTTP);
  ReleaseAll<CNetworkClientTCP>(m_listNertworkClientTCP);
  ReleaseAll<CNetworkServerTCP>(m_listNertworkServerTCP);
  ReleaseAll<CNetworkClientUDP>(m_listNertworkClientUDP);
  ReleaseAll<CNetworkServerUDP>(m_listNertworkServerUDP);
  return eOK;
}

CNetworkClientHTTP* CNetworkEngine::CreateClientHTTP(HttpReplyCallback, void*) { return nullptr; }
Result CNetworkEngine::ReleaseClientHTTP(CNetworkClientHTTP*) { return eFailed; }
CNetworkClientTCP* CNetworkEngine::CreateClientTCP() { return nullptr; }
Result CNetworkEngine::ReleaseClientTCP(CNetworkClientTCP*) { return eFailed; }
CNetworkServerTCP* CNetworkEngine::CreateServerTCP() { return nullptr; }
Result CNetworkEngine::ReleaseServerTCP(CNetworkServerTCP*) { return eFailed; }
CNetworkClientUDP* CNetworkEngine::CreateClientUDP() { return nullptr; }
Result CNetworkEngine::ReleaseClientUDP(CNetworkClientUDP*) { return eFailed; }
CNetworkServerUDP* CNetworkEngine::CreateServerUDP() { return nullptr; }
Result CNetworkEngine::ReleaseServerUDP(CNetworkServerUDP*) { return eFailed; }
