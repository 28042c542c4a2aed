#include "engine/modules/network/NetworkClientHTTPOS.h"

#include "engine/modules/network/InetLocal.h"

void CNetworkClientHTTPOS::SetTimeouts(u32 connectMs, u32 totalMs) {
  m_ConnectTimeoutMs = connectMs;
  m_TotalTimeoutMs = totalMs;
}

Result CNetworkClientHTTPOS::Request(const char16_t* url) {
  if (!url) return eFailed;
  // One zero more than is ever read, so that a reply that fills the whole
  // part is still a terminated text.
  char reply[kHttpReplyBytes + 1] = {};

  HINTERNET internet = InternetOpenW(kHttpAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  if (!internet) return eFailed;
  InetSetTimeouts(m_ConnectTimeoutMs, m_TotalTimeoutMs);
  HINTERNET request = InternetOpenUrlW(internet, url, nullptr, 0, INTERNET_FLAG_RELOAD, 0);
  if (!request) {
    InternetCloseHandle(internet);
    return eFailed;
  }
  DWORD bytesRead = 0;
  const bool read = InternetReadFile(request, reply, kHttpReplyBytes, &bytesRead);
  // A failed read is a failed request: the caller leaves its waiting state
  // on the result, and no callback is made, since a callback of length 0
  // would pass for an empty reply.
  if (read && m_pfReplyCallback) m_pfReplyCallback(reply, static_cast<int>(bytesRead), m_pUserData);
  InternetCloseHandle(request);
  InternetCloseHandle(internet);
  return read ? eOK : eFailed;
}
