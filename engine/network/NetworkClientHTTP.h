// HTTP clients of the network engine: one synchronous GET per Request that
// hands the first part of the reply to a callback before it returns. The
// engine creates and deletes them; the web scoring holds one.
#pragma once

#include "engine/core/ObjectBase.h"
#include "engine/core/Result.h"
#include "engine/core/SharedInfos.h"

// Receives, once per request that was read, the reply bytes (followed by a
// zero) and their count; its result is not used.
using HttpReplyCallback = int (*)(const char* data, int length, void* userData);

// The part of a reply that reaches the callback; the rest is never read.
inline constexpr u32 kHttpReplyBytes = 16535;
// A request blocks the frame: it may take this long to connect, and this
// long in all, before it fails.
inline constexpr u32 kHttpConnectTimeoutMs = 5000;
inline constexpr u32 kHttpTotalTimeoutMs = 10000;
// The User-Agent of every request.
inline constexpr const char16_t* kHttpAgent = u"WebForm 1";

class CNetworkClientHTTP : public CObjectBase {
 public:
  explicit CNetworkClientHTTP(SharedInfos* shared) : m_pSharedInfos(shared) {}

  virtual Result Init() { return eOK; }
  virtual Result Release() { return eOK; }
  // url: a zero-terminated address. The base cannot send anything.
  virtual Result Request(const char16_t*) { return eFailed; }

  SharedInfos* m_pSharedInfos;
  void* m_pUserData = nullptr;                     // handed back to the callback
  HttpReplyCallback m_pfReplyCallback = nullptr;   // null: none
};
