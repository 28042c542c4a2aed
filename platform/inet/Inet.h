// The Internet functions the network module calls: a session handle that
// carries the agent and proxy choice, and request handles that each make
// one blocking HTTP or HTTPS GET over libcurl. Whoever opens a handle closes
// it with InternetCloseHandle; closing a session also closes its requests.
#pragma once

#include <cstdint>

#include "platform/os/WinTypes.h"

struct InetHandle;
using HINTERNET = InetHandle*;
using DWORD_PTR = uintptr_t;

enum : DWORD {
  INTERNET_OPEN_TYPE_PRECONFIG = 0,  // the proxy of the environment (http_proxy, no_proxy)
  INTERNET_OPEN_TYPE_DIRECT = 1,     // never a proxy
  INTERNET_OPEN_TYPE_PROXY = 3,      // the proxy and bypass list given
};

// Requests always go to the server: there is no local cache to skip.
enum : DWORD { INTERNET_FLAG_RELOAD = 0x80000000u };

// What InetGetLastError tells after a failure.
enum : DWORD {
  ERROR_INVALID_HANDLE = 6,
  ERROR_NOT_ENOUGH_MEMORY = 8,
  ERROR_INVALID_PARAMETER = 87,
  ERROR_INTERNET_TIMEOUT = 12002,
  ERROR_INTERNET_INTERNAL_ERROR = 12004,
  ERROR_INTERNET_INVALID_URL = 12005,
  ERROR_INTERNET_UNRECOGNIZED_SCHEME = 12006,  // anything but http and https
  ERROR_INTERNET_NAME_NOT_RESOLVED = 12007,
  ERROR_INTERNET_CANNOT_CONNECT = 12029,
  ERROR_INTERNET_CONNECTION_ABORTED = 12030,
  ERROR_INTERNET_CONNECTION_RESET = 12031,
  ERROR_HTTP_REDIRECT_FAILED = 12156,  // more redirects than allowed, or to another scheme
  ERROR_INTERNET_SECURE_FAILURE = 12175,  // certificate or host name not verified
};

// Time-outs of every request opened afterwards: connecting, and the whole
// exchange from connecting to the last byte read.
inline constexpr uint32_t kInetConnectTimeoutMs = 10000;
inline constexpr uint32_t kInetTotalTimeoutMs = 30000;
void InetSetTimeouts(uint32_t connectMs, uint32_t totalMs);

// The certificate authorities that requests opened afterwards trust: the
// certificates of that PEM file alone, or the system's store when null or
// empty (the start value). For tests that run an https server of their own.
void InetSetCaFile(const char* pemPath);

// agent becomes the User-Agent of every request (none when null or empty);
// flags must be 0. Null on failure.
HINTERNET InternetOpenW(LPCWSTR agent, DWORD accessType, LPCWSTR proxy, LPCWSTR proxyBypass, DWORD flags);

// Sends the GET and waits for the answer to begin, following up to three
// redirects. Spaces, control characters and non-ASCII characters of the
// address are sent percent-encoded (as UTF-8). Any HTTP status counts as an
// answer: an error page is read like any other body. Null, quickly within
// the time-outs, when the address is malformed or not http/https, the host
// cannot be reached or the answer does not come. Extra request headers are
// not offered (headers must be null or empty).
HINTERNET InternetOpenUrlW(HINTERNET session, LPCWSTR url, LPCWSTR headers, DWORD headersLength, DWORD flags,
                           DWORD_PTR context);

// Blocks until size bytes of the body are there or the body ends; *bytesRead
// 0 with true is the end of the body. False when the exchange failed first.
// Only what the reads ask for is taken from the connection.
bool InternetReadFile(HINTERNET request, LPVOID buffer, DWORD size, DWORD* bytesRead);

bool InternetCloseHandle(HINTERNET handle);

// The reason of the last failure on this thread.
DWORD InetGetLastError();
