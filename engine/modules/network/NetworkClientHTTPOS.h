// The HTTP client of the OS network module, over the platform's Internet
// functions. Private to the module.
#pragma once

#include "engine/network/NetworkClientHTTP.h"

// The client over the platform's Internet functions. Each Request opens and
// closes its own session; nothing is kept between requests.
class CNetworkClientHTTPOS : public CNetworkClientHTTP {
 public:
  using CNetworkClientHTTP::CNetworkClientHTTP;

  // eFailed when the session or the address cannot be opened or the reply
  // cannot be read; the callback is called only for a reply that was read,
  // whatever its HTTP status. The address is never logged: it may carry a
  // password.
  Result Request(const char16_t* url) override;
  void SetTimeouts(u32 connectMs, u32 totalMs);

  u32 m_ConnectTimeoutMs = kHttpConnectTimeoutMs;
  u32 m_TotalTimeoutMs = kHttpTotalTimeoutMs;
};
