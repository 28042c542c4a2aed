#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/inet/Inet.h"
#include "platform/os/Utf.h"
#include "tests/fixtures/LocalHttpServer.h"

namespace {

constexpr DWORD kReplyBuffer = 16535;

// Repeats a to z, so a shorter pattern is the start of a longer one: Pattern(16535) is what a
// single read of the 20000-byte /big body must give.
std::string Pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + i % 26);
  return s;
}

// Runs on the server's thread. The path lies between the four characters of "GET " and the next
// space: in "GET /one HTTP/1.1" that space is at 8, so substr(4, 4) gives /one.
std::string Answer(const std::string& head) {
  const std::string path = head.substr(4, head.find(' ', 4) - 4);
  if (path == "/one") return LocalHttpServer::Reply(200, "1");
  if (path == "/minus") return LocalHttpServer::Reply(200, "-1");
  if (path == "/empty") return LocalHttpServer::Reply(200, "");
  if (path == "/big") return LocalHttpServer::Reply(200, Pattern(20000));
  if (path == "/error") return LocalHttpServer::Reply(500, "server trouble");
  if (path == "/missing") return LocalHttpServer::Reply(404, "not here");
  // /hopN redirects N times before the body.
  if (path.rfind("/hop", 0) == 0) {
    // /hop3 leads to /hop2, /hop1 and /one, three redirects in all; /hop1 goes straight to /one.
    const int left = std::atoi(path.c_str() + 4);
    const std::string next = left > 1 ? "/hop" + std::to_string(left - 1) : "/one";
    return LocalHttpServer::Reply(302, "moved", "Location: " + next + "\r\n");
  }
  if (path == "/to-file") return LocalHttpServer::Reply(302, "", "Location: file:///etc/hostname\r\n");
  if (path == "/stall") return LocalHttpServer::kStall;
  if (path == "/stall-body")
    return LocalHttpServer::kStall + "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n0123456789";
  return LocalHttpServer::Reply(200, path);  // echoes what arrived
}

class Inet : public ::testing::Test {
 protected:
  void SetUp() override {
    // Requests here must reach 127.0.0.1 itself, never a proxy.
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      unsetenv(name);
    session = InternetOpenW(u"WebForm 1", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    ASSERT_NE(session, nullptr);
  }
  // A test that closes the session itself sets the pointer to null to skip the close here. The
  // timeouts are put back because a test may have shortened them for the whole process.
  void TearDown() override {
    if (session) {
      EXPECT_TRUE(InternetCloseHandle(session));
    }
    InetSetTimeouts(kInetConnectTimeoutMs, kInetTotalTimeoutMs);
  }
  HINTERNET Open(const std::string& url) {
    return InternetOpenUrlW(session, Utf8ToUtf16(url.c_str()).c_str(), nullptr, 0, INTERNET_FLAG_RELOAD, 0);
  }
  LocalHttpServer server{Answer};
  HINTERNET session = nullptr;
};

// What the network module does with every answer: one read into a zeroed
// buffer of 16535 bytes.
TEST_F(Inet, OneReadDeliversTheStartOfAnyBody) {
  const struct {
    const char* path;
    std::string body;
  } cases[] = {
      {"/one", "1"},
      {"/minus", "-1"},
      {"/empty", ""},
      {"/big", Pattern(kReplyBuffer)},
      {"/error", "server trouble"},
      {"/missing", "not here"},
      {"/hop1", "1"},
      {"/hop3", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    HINTERNET request = Open(server.Url(c.path));
    ASSERT_NE(request, nullptr) << InetGetLastError();
    std::vector<char> buffer(kReplyBuffer, 0);
    DWORD read = 12345;
    ASSERT_TRUE(InternetReadFile(request, buffer.data(), kReplyBuffer, &read));
    EXPECT_EQ(read, c.body.size());
    EXPECT_EQ(std::string(buffer.data(), read), c.body);
    // Bytes past the count must still be zero; for /big the read fills the buffer and this tail is
    // empty.
    EXPECT_EQ(std::string(buffer.data() + read, kReplyBuffer - read), std::string(kReplyBuffer - read, '\0'));
    EXPECT_TRUE(InternetCloseHandle(request));
  }
}

TEST_F(Inet, ReadsInPiecesFollowTheBodyToItsEnd) {
  HINTERNET request = Open(server.Url("/big"));
  ASSERT_NE(request, nullptr);
  std::string body;
  char piece[3000];
  DWORD read = 0;
  // Full reads would take six pieces of 3000 and one of 2000, then a count of 0 ends the loop. The
  // 30000 cap stops it if the end is never reported.
  do {
    ASSERT_TRUE(InternetReadFile(request, piece, sizeof piece, &read));
    body.append(piece, read);
  } while (read > 0 && body.size() < 30000);
  EXPECT_EQ(body, Pattern(20000));
  EXPECT_TRUE(InternetReadFile(request, piece, sizeof piece, &read));
  EXPECT_EQ(read, 0u);
  EXPECT_TRUE(InternetCloseHandle(request));
}

TEST_F(Inet, TheServerSeesTheAgentAndAnEncodedAddress) {
  // Characters outside ASCII are sent as percent-encoded UTF-8, so U+20AC becomes %E2%82%AC, while
  // an existing %20 is not encoded again to %2520.
  const struct {
    std::u16string path;
    std::string line;
  } cases[] = {
      {u"/plain?a=1&b=2", "GET /plain?a=1&b=2 HTTP/1.1"},
      {u"/two words", "GET /two%20words HTTP/1.1"},
      {u"/caf\u00e9?name=\u20ac", "GET /caf%C3%A9?name=%E2%82%AC HTTP/1.1"},
      {u"/kept%20as%20is", "GET /kept%20as%20is HTTP/1.1"},
  };
  for (const auto& c : cases) {
    const std::u16string url = Utf8ToUtf16(server.Url("").c_str()) + c.path;
    HINTERNET request = InternetOpenUrlW(session, url.c_str(), nullptr, 0, INTERNET_FLAG_RELOAD, 0);
    ASSERT_NE(request, nullptr) << c.line;
    EXPECT_TRUE(InternetCloseHandle(request));
  }
  // The server records a head before it answers and serves one connection at a time, so entry i
  // belongs to case i. The size check must come first, as the loop below indexes cases by the
  // number of heads.
  const std::vector<std::string> heads = server.Requests();
  ASSERT_EQ(heads.size(), std::size(cases));
  for (size_t i = 0; i < heads.size(); ++i) {
    EXPECT_EQ(heads[i].substr(0, heads[i].find("\r\n")), cases[i].line);
    EXPECT_NE(heads[i].find("\r\nUser-Agent: WebForm 1\r\n"), std::string::npos) << heads[i];
  }
}

TEST_F(Inet, UnreachableOrMalformedAddressesFailQuickly) {
  const std::string refused = "http://127.0.0.1:" + std::to_string(LocalHttpServer::RefusedPort()) + "/";
  // Port 99999 is above the 65535 limit, an address without a scheme is not taken as http, and
  // /hop4 needs one redirect more than the /hop3 that succeeds in the first test.
  const struct {
    std::string url;
    DWORD error;
  } cases[] = {
      {refused, ERROR_INTERNET_CANNOT_CONNECT},
      {"http://", ERROR_INTERNET_INVALID_URL},
      {"http://127.0.0.1:99999/", ERROR_INTERNET_INVALID_URL},
      {"http://[127.0.0.1/", ERROR_INTERNET_INVALID_URL},
      {"127.0.0.1/one", ERROR_INTERNET_UNRECOGNIZED_SCHEME},
      {"file:///etc/hostname", ERROR_INTERNET_UNRECOGNIZED_SCHEME},
      {"ftp://127.0.0.1/", ERROR_INTERNET_UNRECOGNIZED_SCHEME},
      {"", ERROR_INTERNET_UNRECOGNIZED_SCHEME},
      {server.Url("/hop4"), ERROR_HTTP_REDIRECT_FAILED},
      {server.Url("/to-file"), ERROR_HTTP_REDIRECT_FAILED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Open(c.url), nullptr);
    EXPECT_EQ(InetGetLastError(), c.error);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  }
}

TEST_F(Inet, ASilentServerIsStoppedByTheTimeOut) {
  InetSetTimeouts(1000, 1000);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Open(server.Url("/stall")), nullptr);
  EXPECT_EQ(InetGetLastError(), DWORD{ERROR_INTERNET_TIMEOUT});
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));

  // An answer that begins and then stops: the handle opens, the read fails.
  start = std::chrono::steady_clock::now();
  // The server gets to this request after the client has dropped the stalled one, as it serves
  // connections in turn.
  HINTERNET request = Open(server.Url("/stall-body"));
  ASSERT_NE(request, nullptr);
  char buffer[100];
  // Ten bytes have been sent, yet the failed read must report 0; starting from 1 shows that it
  // does so.
  DWORD read = 1;
  EXPECT_FALSE(InternetReadFile(request, buffer, sizeof buffer, &read));
  EXPECT_EQ(read, 0u);
  EXPECT_EQ(InetGetLastError(), DWORD{ERROR_INTERNET_TIMEOUT});
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
  EXPECT_TRUE(InternetCloseHandle(request));
}

TEST_F(Inet, HandlesAreCheckedAndClosedOnce) {
  char buffer[4];
  DWORD read = 0;
  // A session handle is valid but is no request, so reading from it fails like reading from a bad
  // handle.
  EXPECT_FALSE(InternetReadFile(session, buffer, sizeof buffer, &read));
  EXPECT_EQ(InetGetLastError(), DWORD{ERROR_INVALID_HANDLE});
  EXPECT_EQ(InternetOpenUrlW(nullptr, u"http://127.0.0.1/", nullptr, 0, 0, 0), nullptr);
  EXPECT_EQ(InetGetLastError(), DWORD{ERROR_INVALID_HANDLE});
  EXPECT_EQ(InternetOpenUrlW(session, u"http://127.0.0.1/", u"X-Extra: 1\r\n", DWORD(-1), 0, 0), nullptr);
  EXPECT_EQ(InetGetLastError(), DWORD{ERROR_INVALID_PARAMETER});
  EXPECT_EQ(InternetOpenUrlW(session, u"http://127.0.0.1/", nullptr, 0, 0x1, 0), nullptr);
  EXPECT_EQ(InetGetLastError(), DWORD{ERROR_INVALID_PARAMETER});
  EXPECT_EQ(InternetOpenW(u"a", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 1), nullptr);
  EXPECT_EQ(InternetOpenW(u"a", 7, nullptr, nullptr, 0), nullptr);
  EXPECT_EQ(InternetOpenW(u"a", INTERNET_OPEN_TYPE_PROXY, nullptr, nullptr, 0), nullptr);

  // Closing the session closes what it opened.
  HINTERNET request = Open(server.Url("/one"));
  ASSERT_NE(request, nullptr);
  EXPECT_TRUE(InternetCloseHandle(session));
  session = nullptr;
  EXPECT_FALSE(InternetReadFile(request, buffer, sizeof buffer, &read));
  EXPECT_EQ(InetGetLastError(), DWORD{ERROR_INVALID_HANDLE});
  EXPECT_FALSE(InternetCloseHandle(request));
  EXPECT_FALSE(InternetCloseHandle(nullptr));
}

TEST_F(Inet, ADirectSessionIgnoresTheEnvironmentProxy) {
  const std::string deadProxy = "http://127.0.0.1:" + std::to_string(LocalHttpServer::RefusedPort());
  // Set after the fixture opened its session, which still goes to the dead proxy below: the
  // preconfigured type looks at the variable when a request is made, not when the session opens.
  setenv("http_proxy", deadProxy.c_str(), 1);
  HINTERNET direct = InternetOpenW(u"WebForm 1", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  ASSERT_NE(direct, nullptr);
  HINTERNET request = InternetOpenUrlW(direct, Utf8ToUtf16(server.Url("/one").c_str()).c_str(), nullptr, 0, 0, 0);
  EXPECT_NE(request, nullptr);
  EXPECT_EQ(Open(server.Url("/one")), nullptr);  // the preconfigured session goes to the dead proxy
  EXPECT_EQ(InetGetLastError(), DWORD{ERROR_INTERNET_CANNOT_CONNECT});
  EXPECT_TRUE(InternetCloseHandle(direct));
  unsetenv("http_proxy");
}

}  // namespace
