/*
 * Fetches http and https bodies with curl behind WinINet-style handles. A session holds the agent
 * and proxy settings; each request opened from it owns an easy and a multi handle and a queue of
 * unread bytes. A transfer advances only inside Drive, on the calling thread: opening an address
 * runs it until the first bytes arrive, and each read runs it until enough are queued, while
 * OnBody fills the queue and pauses curl when plenty waits. Live handles sit in one locked list
 * against which incoming handles are checked, and error codes are kept per thread.
 */
#include "platform/inet/Inet.h"

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>

#include "platform/inet/InetUrl.h"
#include "platform/os/Utf.h"

// Body bytes received and not yet read.
class InetBodyQueue {
 public:
  size_t Size() const { return m_end - m_begin; }
  bool Append(const char* data, size_t n) {
    // Room at the tail is used first, then the space of bytes already read, and only then a larger
    // block. With capacity 100, begin 60, end 90 and n = 30, the tail has 10 free; moving the 30
    // unread bytes to the front leaves 70, so nothing is allocated and the end becomes 60.
    if (m_capacity - m_end < n) {
      const size_t kept = Size();
      if (m_capacity - kept < n) {
        // Twice the need leaves room for later pieces: 30 kept and 90 new give 240. If the
        // allocation fails, the queue is unchanged.
        const size_t capacity = (kept + n) * 2;
        std::unique_ptr<char[]> grown(new (std::nothrow) char[capacity]);
        if (!grown) return false;
        if (kept) std::memcpy(grown.get(), m_bytes.get() + m_begin, kept);
        m_bytes = std::move(grown);
        m_capacity = capacity;
      } else if (kept) {
        // The old and new places can overlap, which memcpy does not allow.
        std::memmove(m_bytes.get(), m_bytes.get() + m_begin, kept);
      }
      m_begin = 0;
      m_end = kept;
    }
    std::memcpy(m_bytes.get() + m_end, data, n);
    m_end += n;
    return true;
  }
  size_t Take(void* out, size_t n) {
    if (n > Size()) n = Size();
    if (n) std::memcpy(out, m_bytes.get() + m_begin, n);
    m_begin += n;
    return n;
  }

 private:
  std::unique_ptr<char[]> m_bytes;
  size_t m_capacity = 0;
  size_t m_begin = 0;
  size_t m_end = 0;
};

// One type serves both kinds of handle, told apart by isSession. A request's session pointer is
// how InternetCloseHandle finds the requests that end with their session.
struct InetHandle {
  bool isSession = false;
  InetHandle* next = nullptr;  // the list of live handles
  // A session.
  std::string agent;
  DWORD access = INTERNET_OPEN_TYPE_PRECONFIG;
  std::string proxy;
  std::string bypass;
  // A request.
  InetHandle* session = nullptr;
  CURL* easy = nullptr;
  CURLM* multi = nullptr;
  InetBodyQueue body;
  size_t hold = 1;  // the transfer pauses once this much is waiting to be read
  bool paused = false;
  bool done = false;
  CURLcode result = CURLE_OK;
  // Copied when the request is opened, so a later InetSetTimeouts does not alter a running
  // transfer.
  uint32_t totalMs = kInetTotalTimeoutMs;
};

namespace {

std::atomic<uint32_t> g_connectMs{kInetConnectTimeoutMs};
std::atomic<uint32_t> g_totalMs{kInetTotalTimeoutMs};
thread_local DWORD g_lastError = 0;
std::mutex g_handlesLock;
std::mutex g_caLock;
std::string g_caFile;  // empty: the system's store
InetHandle* g_handles = nullptr;

bool Fail(DWORD error) {
  g_lastError = error;
  return false;
}

HINTERNET FailNull(DWORD error) {
  g_lastError = error;
  return nullptr;
}

bool CurlReady() {
  static std::once_flag once;
  static bool ready = false;
  // Global curl setup runs once even when threads race here, and its result is remembered: after a
  // failure every later call returns false too.
  std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  return ready;
}

void Register(InetHandle* h) {
  std::lock_guard<std::mutex> lock(g_handlesLock);
  h->next = g_handles;
  g_handles = h;
}

// Compares addresses before touching the handle, so a closed or foreign pointer is not
// dereferenced. A handle of the wrong kind is reported as not live.
bool IsLive(const InetHandle* h, bool session) {
  std::lock_guard<std::mutex> lock(g_handlesLock);
  for (const InetHandle* p = g_handles; p; p = p->next)
    if (p == h) return p->isSession == session;
  return false;
}

void FreeRequest(InetHandle* r) {
  // curl wants the easy handle detached before either is cleaned up. The null checks let this also
  // free a request whose setup stopped halfway.
  if (r->multi && r->easy) curl_multi_remove_handle(r->multi, r->easy);
  if (r->easy) curl_easy_cleanup(r->easy);
  if (r->multi) curl_multi_cleanup(r->multi);
  delete r;
}

DWORD ErrorOf(CURLcode code) {
  switch (code) {
    case CURLE_URL_MALFORMAT: return ERROR_INTERNET_INVALID_URL;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT: return ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT: return ERROR_INTERNET_TIMEOUT;
    // Only a redirect can reach another scheme: the first address is checked before.
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_TOO_MANY_REDIRECTS: return ERROR_HTTP_REDIRECT_FAILED;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE: return ERROR_INTERNET_SECURE_FAILURE;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR: return ERROR_INTERNET_CONNECTION_RESET;
    case CURLE_PARTIAL_FILE: return ERROR_INTERNET_CONNECTION_ABORTED;
    // curl reports a write error when OnBody accepts fewer bytes than it was given, which happens
    // when the queue cannot grow.
    case CURLE_WRITE_ERROR:
    case CURLE_OUT_OF_MEMORY: return ERROR_NOT_ENOUGH_MEMORY;
    default: return ERROR_INTERNET_INTERNAL_ERROR;
  }
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  InetHandle& r = *static_cast<InetHandle*>(user);
  // Checked before appending, so the queue can pass hold by one piece: with hold 100 and 99 bytes
  // waiting, a piece of 16000 is still taken whole.
  if (r.body.Size() >= r.hold) {
    r.paused = true;
    return CURL_WRITEFUNC_PAUSE;  // curl hands the same bytes over again later
  }
  const size_t bytes = size * count;
  return r.body.Append(data, bytes) ? bytes : 0;
}

void Finish(InetHandle& r, CURLcode result) {
  r.done = true;
  r.result = result;
}

// Runs the transfer until enough() holds or it ends. curl ends it at its
// total time-out; the deadline here only makes sure no wait outlasts that.
template <typename Enough>
void Drive(InetHandle& r, Enough enough) {
  // The extra two seconds let curl's own time-out fire first: a total of 5000 ms gives 7000 ms,
  // counted anew for each call.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(r.totalMs + 2000);
  while (!r.done && !enough()) {
    if (r.paused) {
      // Cleared before resuming, because curl may call OnBody from inside curl_easy_pause and that
      // call may pause again; clearing afterwards would lose the new pause.
      r.paused = false;
      curl_easy_pause(r.easy, CURLPAUSE_CONT);
      continue;
    }
    int running = 0;
    if (curl_multi_perform(r.multi, &running) != CURLM_OK) {
      Finish(r, CURLE_OUT_OF_MEMORY);
      break;
    }
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(r.multi, &left))
      if (message->msg == CURLMSG_DONE) Finish(r, message->data.result);
    // Goes back to the loop test without waiting when there is nothing to wait for, or when the
    // transfer must first be resumed.
    if (r.done || enough() || r.paused) continue;
    // Returns early on socket activity; the 50 ms limit keeps the deadline check below running on
    // a silent connection.
    curl_multi_poll(r.multi, nullptr, 0, 50, nullptr);
    if (std::chrono::steady_clock::now() >= deadline) Finish(r, CURLE_OPERATION_TIMEDOUT);
  }
}

// Once one option fails, ok stays false and the remaining ones are skipped, so a request is not
// started with part of its settings.
bool Configure(InetHandle& r, const InetHandle& session, const std::string& url) {
  CURL* e = r.easy;
  bool ok = curl_easy_setopt(e, CURLOPT_URL, url.c_str()) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_MAXREDIRS, 3L) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(g_connectMs.load())) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(r.totalMs)) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
  {
    // curl copies the path, so the lock is needed only while the options are set, and g_caFile may
    // change afterwards.
    std::lock_guard<std::mutex> lock(g_caLock);
    if (!g_caFile.empty()) {
      ok = ok && curl_easy_setopt(e, CURLOPT_CAINFO, g_caFile.c_str()) == CURLE_OK;
      // Drops a certificate directory built into curl, which could otherwise be consulted besides
      // the given file.
      ok = ok && curl_easy_setopt(e, CURLOPT_CAPATH, static_cast<char*>(nullptr)) == CURLE_OK;
    }
  }
  // The address may carry a password: nothing about the exchange is printed.
  ok = ok && curl_easy_setopt(e, CURLOPT_VERBOSE, 0L) == CURLE_OK;
  // Keeps curl from using signals for its time-outs, which would disturb a program with several
  // threads.
  ok = ok && curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_HTTPGET, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody) == CURLE_OK;
  // curl keeps this address for the whole transfer, so the request must stay where it is until
  // FreeRequest.
  ok = ok && curl_easy_setopt(e, CURLOPT_WRITEDATA, &r) == CURLE_OK;
  if (!session.agent.empty()) ok = ok && curl_easy_setopt(e, CURLOPT_USERAGENT, session.agent.c_str()) == CURLE_OK;
  // With preconfigured access neither branch runs, and curl looks for a proxy in the environment
  // variables.
  if (session.access == INTERNET_OPEN_TYPE_DIRECT) {
    ok = ok && curl_easy_setopt(e, CURLOPT_PROXY, "") == CURLE_OK;
  } else if (session.access == INTERNET_OPEN_TYPE_PROXY) {
    ok = ok && curl_easy_setopt(e, CURLOPT_PROXY, session.proxy.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_NOPROXY, session.bypass.c_str()) == CURLE_OK;
  }
  return ok;
}

}  // namespace

void InetSetTimeouts(uint32_t connectMs, uint32_t totalMs) {
  // Zero restores the default. Requests already open keep the values they started with.
  g_connectMs = connectMs ? connectMs : kInetConnectTimeoutMs;
  g_totalMs = totalMs ? totalMs : kInetTotalTimeoutMs;
}

DWORD InetGetLastError() { return g_lastError; }

void InetSetCaFile(const char* pemPath) {
  std::lock_guard<std::mutex> lock(g_caLock);
  g_caFile = pemPath ? pemPath : "";
}

HINTERNET InternetOpenW(LPCWSTR agent, DWORD accessType, LPCWSTR proxy, LPCWSTR proxyBypass, DWORD flags) {
  if (flags != 0) return FailNull(ERROR_INVALID_PARAMETER);
  if (accessType != INTERNET_OPEN_TYPE_PRECONFIG && accessType != INTERNET_OPEN_TYPE_DIRECT &&
      accessType != INTERNET_OPEN_TYPE_PROXY)
    return FailNull(ERROR_INVALID_PARAMETER);
  if (accessType == INTERNET_OPEN_TYPE_PROXY && (!proxy || !*proxy)) return FailNull(ERROR_INVALID_PARAMETER);
  if (!CurlReady()) return FailNull(ERROR_INTERNET_INTERNAL_ERROR);
  auto* session = new (std::nothrow) InetHandle;
  if (!session) return FailNull(ERROR_NOT_ENOUGH_MEMORY);
  session->isSession = true;
  session->agent = Utf16ToUtf8(agent);
  session->access = accessType;
  if (accessType == INTERNET_OPEN_TYPE_PROXY) {
    session->proxy = Utf16ToUtf8(proxy);
    // The bypass list is separated by ';' or spaces; curl takes commas.
    session->bypass = Utf16ToUtf8(proxyBypass);
    // "a;b c" becomes "a,b,c".
    for (char& c : session->bypass)
      if (c == ';' || c == ' ') c = ',';
  }
  // Listed only once filled in, so another thread cannot find a half-built session.
  Register(session);
  return session;
}

HINTERNET InternetOpenUrlW(HINTERNET session, LPCWSTR url, LPCWSTR headers, DWORD headersLength, DWORD flags,
                           DWORD_PTR) {
  if (!IsLive(session, true)) return FailNull(ERROR_INVALID_HANDLE);
  // Extra request headers are not supported: a null, zero-length or empty string passes, anything
  // else is refused.
  if (!url || (headers && headersLength != 0 && headers[0] != 0) || (flags & ~INTERNET_FLAG_RELOAD))
    return FailNull(ERROR_INVALID_PARAMETER);
  const std::string address = InetEncodeUrl(url);
  if (!InetIsWebScheme(address)) return FailNull(ERROR_INTERNET_UNRECOGNIZED_SCHEME);

  auto* r = new (std::nothrow) InetHandle;
  if (!r) return FailNull(ERROR_NOT_ENOUGH_MEMORY);
  r->session = session;
  r->totalMs = g_totalMs;
  r->easy = curl_easy_init();
  r->multi = curl_multi_init();
  if (!r->easy || !r->multi || !Configure(*r, *session, address) ||
      curl_multi_add_handle(r->multi, r->easy) != CURLM_OK) {
    FreeRequest(r);
    return FailNull(ERROR_INTERNET_INTERNAL_ERROR);
  }
  // Like the system call, the answer has begun (or the body is complete)
  // before the handle is handed out; the status does not matter.
  Drive(*r, [r] { return r->body.Size() > 0; });
  // Covers a transfer that ended before Drive returned; one that breaks later is reported by
  // InternetReadFile.
  if (r->done && r->result != CURLE_OK) {
    const DWORD error = ErrorOf(r->result);
    FreeRequest(r);
    return FailNull(error);
  }
  Register(r);
  return r;
}

bool InternetReadFile(HINTERNET request, LPVOID buffer, DWORD size, DWORD* bytesRead) {
  if (!bytesRead) return Fail(ERROR_INVALID_PARAMETER);
  *bytesRead = 0;
  if (!IsLive(request, false)) return Fail(ERROR_INVALID_HANDLE);
  if (!buffer && size > 0) return Fail(ERROR_INVALID_PARAMETER);
  InetHandle& r = *request;
  // Must be at least the size Drive waits for; a smaller hold would pause the transfer before the
  // condition could be met.
  r.hold = size > 0 ? size : 1;
  Drive(r, [&r, size] { return r.body.Size() >= size; });
  // An error counts only when the read cannot be filled, and the bytes already queued then stay
  // there. After a clean end the read is just short: a body of 2500 read in steps of 1000 gives
  // 1000, 1000, 500 and then 0.
  if (r.body.Size() < size && r.done && r.result != CURLE_OK) return Fail(ErrorOf(r.result));
  *bytesRead = static_cast<DWORD>(r.body.Take(buffer, size));
  return true;
}

bool InternetCloseHandle(HINTERNET handle) {
  InetHandle* doomed = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_handlesLock);
    bool live = false;
    for (const InetHandle* p = g_handles; p && !live; p = p->next) live = p == handle;
    if (!live) return Fail(ERROR_INVALID_HANDLE);
    // A session takes its open requests with it.
    for (InetHandle** p = &g_handles; *p;) {
      InetHandle* h = *p;
      // No handle names a request as its session, so closing a request takes out just that one.
      if (h == handle || h->session == handle) {
        *p = h->next;
        // The link is reused for the private list, so this has to come after the line that unhooks
        // h.
        h->next = doomed;
        doomed = h;
      } else {
        p = &h->next;
      }
    }
  }
  // Freed outside the lock, so other threads need not wait for curl to shut connections down.
  while (doomed) {
    InetHandle* h = doomed;
    doomed = h->next;
    if (h->isSession)
      delete h;
    else
      FreeRequest(h);
  }
  return true;
}
