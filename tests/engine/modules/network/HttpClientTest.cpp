/*
 * Sends real requests to a small HTTP server inside the test process and checks what reaches the
 * reply callback. The path of a request picks the server's answer, the client fetches it, and
 * OnReply records the call in the fixture's Replies, which the tests then compare. Covered are
 * bodies of several sizes, failures that must end in time without a callback, and log output that
 * must not show a request's query.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "engine/modules/network/NetworkEngineOS.h"
#include "engine/modules/network/NetworkClientHTTPOS.h"
#include "platform/os/Utf.h"
#include "tests/fixtures/LocalHttpServer.h"

namespace {

// Letters only, so a zero byte found by OnReply cannot come from the body itself.
std::string Pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + i % 26);
  return s;
}

// Skips the four characters of "GET " and takes the text up to the next space, then drops the
// query: "GET /one?login=me HTTP/1.1" gives "/one". A path not listed is answered with the path
// itself.
std::string Answer(const std::string& head) {
  std::string path = head.substr(4, head.find(' ', 4) - 4);
  path = path.substr(0, path.find('?'));
  if (path == "/one") return LocalHttpServer::Reply(200, "1");
  if (path == "/minus") return LocalHttpServer::Reply(200, "-1");
  if (path == "/empty") return LocalHttpServer::Reply(200, "");
  if (path == "/big") return LocalHttpServer::Reply(200, Pattern(20000));
  // The table below expects this body whole, as one that fills the reply limit exactly, where /big
  // runs over it.
  if (path == "/full") return LocalHttpServer::Reply(200, Pattern(16535));
  if (path == "/error") return LocalHttpServer::Reply(500, "server trouble");
  // The target has no host, so the client must resolve it against the address it asked first; the
  // body expected is that of /minus.
  if (path == "/moved") return LocalHttpServer::Reply(302, "moved", "Location: /minus\r\n");
  if (path == "/stall") return LocalHttpServer::kStall;
  // Promises 100 bytes and gives ten, so the client is left waiting in the middle of a body.
  if (path == "/stall-body")
    return LocalHttpServer::kStall + "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n0123456789";
  return LocalHttpServer::Reply(200, path);
}

struct Replies {
  int calls = 0;
  std::string body;
  bool terminated = false;  // a zero right after the bytes, and at the end of the part
};

// The byte at kHttpReplyBytes is read whatever the length, so the client must pass a buffer of at
// least kHttpReplyBytes + 1 bytes even for an empty body.
int OnReply(const char* data, int length, void* user) {
  auto* r = static_cast<Replies*>(user);
  ++r->calls;
  r->body.assign(data, static_cast<size_t>(length));
  r->terminated = data[length] == 0 && data[kHttpReplyBytes] == 0;
  return 0;
}

class HttpClient : public ::testing::Test {
 protected:
  void SetUp() override {
    // Requests here must reach 127.0.0.1 itself, never a proxy.
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      unsetenv(name);
    // The cast gives the tests SetTimeouts and the time-out fields. The client belongs to the
    // engine, so the fixture does not delete it.
    client = static_cast<CNetworkClientHTTPOS*>(engine.CreateClientHTTP(OnReply, &replies));
    ASSERT_NE(client, nullptr);
  }
  Result Request(const std::string& url) {
    // Cleared in place, so the address given to the client in SetUp stays good and the counts are
    // those of one request.
    replies = {};
    return client->Request(Utf8ToUtf16(url.c_str()).c_str());
  }

  // The engine takes the address of shared when it is built, so shared has to be declared first.
  SharedInfos shared{};
  CNetworkEngineOS engine{&shared};
  CNetworkClientHTTPOS* client = nullptr;
  Replies replies;
  LocalHttpServer server{Answer};
};

}  // namespace

TEST_F(HttpClient, EveryBodyThatArrivesReachesTheCallbackOnce) {
  const struct {
    const char* path;
    std::string body;
  } cases[] = {
      {"/one", "1"},
      {"/minus", "-1"},
      {"/empty", ""},
      {"/big", Pattern(kHttpReplyBytes)},  // the rest is never read
      {"/full", Pattern(kHttpReplyBytes)},
      {"/error", "server trouble"},        // the status is not examined
      {"/moved", "-1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    ASSERT_EQ(Request(server.Url(c.path)), eOK);
    EXPECT_EQ(replies.calls, 1);
    EXPECT_EQ(replies.body.size(), c.body.size());
    EXPECT_EQ(replies.body, c.body);
    EXPECT_TRUE(replies.terminated);
  }
  // The first head the server saw belongs to the first row of the table, /one.
  const std::string head = server.Requests().at(0);
  EXPECT_EQ(head.rfind("GET /one HTTP/1.1\r\n", 0), 0u) << head;
  EXPECT_NE(head.find("\r\nUser-Agent: WebForm 1\r\n"), std::string::npos) << head;
}

TEST_F(HttpClient, FailuresAreReportedWithoutACallback) {
  // Short limits keep the two stalling rows brief; without them each would last as long as the
  // module's own time-outs.
  client->SetTimeouts(300, 600);
  const struct {
    const char* what;
    std::string url;
  } cases[] = {
      {"refused port", "http://127.0.0.1:" + std::to_string(LocalHttpServer::RefusedPort()) + "/one"},
      {"malformed address", "http//127.0.0.1/one"},
      {"no host", "http://"},
      {"another scheme", "file:///etc/hostname"},
      {"server that never answers", server.Url("/stall")},
      {"body that stops coming", server.Url("/stall-body")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Request(c.url), eFailed);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    // This includes the body that stops after ten bytes: a partial body is dropped, not delivered.
    EXPECT_EQ(replies.calls, 0);
  }
  EXPECT_EQ(client->Request(nullptr), eFailed);
}

TEST_F(HttpClient, TheModuleSetsItsOwnTimeOutsAndKeepsAddressesQuiet) {
  // Read before SetTimeouts replaces the values the client was created with.
  EXPECT_EQ(client->m_ConnectTimeoutMs, kHttpConnectTimeoutMs);
  EXPECT_EQ(client->m_TotalTimeoutMs, kHttpTotalTimeoutMs);
  client->SetTimeouts(300, 600);
  // One success, one time-out and one refused connection run under the capture, so messages from
  // each of these ways out are searched for the password.
  testing::internal::CaptureStderr();
  EXPECT_EQ(Request(server.Url("/one?login=me&password=Secret42")), eOK);
  EXPECT_EQ(Request(server.Url("/stall-body?password=Secret42")), eFailed);
  EXPECT_EQ(Request("http://127.0.0.1:" + std::to_string(LocalHttpServer::RefusedPort()) + "/?password=Secret42"),
            eFailed);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.find("Secret42"), std::string::npos) << said;
}
