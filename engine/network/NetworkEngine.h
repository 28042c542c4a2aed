// The abstract network engine: makes HTTP clients (and TCP/UDP clients and
// servers, which do nothing) and keeps each kind in its own list until it is
// released. Loaded and released by the world; the web scoring is the one
// user of its HTTP clients.
#pragma once

#include "engine/core/List.h"
#include "engine/core/PlatformModule.h"
#include "engine/core/SharedInfos.h"
#include "engine/network/NetworkClientHTTP.h"

class CNetworkClientTCP;
class CNetworkServerTCP;
class CNetworkClientUDP;
class CNetworkServerUDP;

class CNetworkEngine : public CPlatformModule {
 public:
  explicit CNetworkEngine(SharedInfos* shared) : m_pSharedInfos(shared) {}

  Result Load(HWND) override { return eOK; }  // nothing to set up
  // Releases and deletes every object of the five lists.
  Result Release() override;

  // The base makes nothing (null) and releases nothing (eFailed). A release
  // of an object that is not in its list answers 0 and deletes nothing.
  virtual CNetworkClientHTTP* CreateClientHTTP(HttpReplyCallback callback, void* userData);
  virtual Result ReleaseClientHTTP(CNetworkClientHTTP* client);
  virtual CNetworkClientTCP* CreateClientTCP();
  virtual Result ReleaseClientTCP(CNetworkClientTCP* client);
  virtual CNetworkServerTCP* CreateServerTCP();
  virtual Result ReleaseServerTCP(CNetworkServerTCP* server);
  virtual CNetworkClientUDP* CreateClientUDP();
  virtual Result ReleaseClientUDP(CNetworkClientUDP* client);
  virtual CNetworkServerUDP* CreateServerUDP();
  virtual Result ReleaseServerUDP(CNetworkServerUDP* server);

  SharedInfos* m_pSharedInfos;
  CList m_listNertworkClientHTTP;  // CNetworkClientHTTP*
  CList m_listNertworkClientTCP;   // CNetworkClientTCP*
  CList m_listNertworkServerTCP;   // CNetworkServerTCP*
  CList m_listNertworkClientUDP;   // CNetworkClientUDP*
  CList m_listNertworkServerUDP;   // CNetworkServerUDP*

 protected:
  // Init, then the tail of the list; null (nothing kept) when either fails.
  template <class T>
  T* Keep(CList& list, T* object);
  // The list pattern of every Release operation above.
  template <class T>
  Result Drop(CList& list, T* object);
};

template <class T>
inline T* CNetworkEngine::Keep(CList& list, T* object) {
  if (!object) return nullptr;
  // An object that never reached its list is deleted here: the Release
  // operations only let go of listed objects.
  if (Failed(object->Init()) || Failed(list.AddTail(reinterpret_cast<uintptr_t>(object)))) {
    object->Release();
    delete object;
    return nullptr;
  }
  return object;
}

template <class T>
inline Result CNetworkEngine::Drop(CList& list, T* object) {
  if (!object) return eFailed;
  if (Failed(list.Remove(reinterpret_cast<uintptr_t>(object)))) return eOK;
  const Result r = object->Release();
  delete object;
  return r;
}
