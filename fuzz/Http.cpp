// HTTP replies: the network module's client asks a server of this process
// on 127.0.0.1, which answers every connection with the input's bytes, as
// the web scoring asks. Every proxy setting points at that server too, so
// that a redirect to any other host still ends there; scripts/fuzz also
// runs this harness in a network namespace of its own where it can.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "engine/modules/network/NetworkClientHTTPOS.h"
#include "engine/modules/network/NetworkEngineOS.h"
#include "fuzz/FuzzSupport.h"
#include "platform/os/Utf.h"

namespace {

constexpr int kHeadWaitMs = 200;

class ReplyServer {
 public:
  ReplyServer() {
    m_Listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    if (m_Listener < 0 || bind(m_Listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        listen(m_Listener, 8) != 0 || getsockname(m_Listener, reinterpret_cast<sockaddr*>(&a), &length) != 0) {
      abort();
    }
    m_Port = ntohs(a.sin_port);
    std::thread([this] { Run(); }).detach();
  }

  uint16_t Port() const { return m_Port; }
  void SetReply(const uint8_t* data, size_t size) {
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Reply.assign(reinterpret_cast<const char*>(data), size);
  }

 private:
  void Run() {
    for (;;) {
      const int client = accept4(m_Listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      ReadHead(client);
      std::string reply;
      {
        std::lock_guard<std::mutex> hold(m_Lock);
        reply = m_Reply;
      }
      for (size_t sent = 0; sent < reply.size();) {
        const ssize_t n = send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
      shutdown(client, SHUT_RDWR);
      close(client);
    }
  }

  // The request head, up to its blank line or a short wait.
  static void ReadHead(int client) {
    std::string head;
    char chunk[1024];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
      pollfd p{client, POLLIN, 0};
      if (poll(&p, 1, kHeadWaitMs) <= 0) break;
      const ssize_t n = recv(client, chunk, sizeof chunk, 0);
      if (n <= 0) break;
      head.append(chunk, static_cast<size_t>(n));
    }
  }

  int m_Listener = -1;
  uint16_t m_Port = 0;
  std::mutex m_Lock;
  std::string m_Reply;
};

// The bytes are read the way the web scoring reads them: as a terminated
// text, whose end must lie within the part handed over.
int OnReply(const char* data, int length, void* user) {
  *static_cast<size_t*>(user) = strnlen(data, static_cast<size_t>(length) + 1);
  return 0;
}

struct Client {
  ReplyServer server;
  CNetworkEngineOS engine{FuzzShared()};
  CNetworkClientHTTPOS* client = nullptr;
  std::u16string url;
  size_t textLength = 0;

  Client() {
    const std::string proxy = "http://127.0.0.1:" + std::to_string(server.Port());
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
      setenv(name, proxy.c_str(), 1);
    }
    unsetenv("no_proxy");
    unsetenv("NO_PROXY");
    client = static_cast<CNetworkClientHTTPOS*>(engine.CreateClientHTTP(OnReply, &textLength));
    if (!client) abort();
    client->SetTimeouts(500, 2000);
    url = Utf8ToUtf16((proxy + "/score?name=fuzz&value=1").c_str());
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Client* c = new Client();
  c->server.SetReply(data, size);
  c->client->Request(c->url.c_str());
  return 0;
}
