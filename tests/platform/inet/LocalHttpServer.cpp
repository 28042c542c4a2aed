/*
 * Serves test requests over plain sockets. The constructor binds a listener and starts a thread on
 * Run, which accepts a client, lets Serve read the head and send what the responder returns, then
 * closes it. The test's thread shares the request list with it under m_lock and the stop flag as
 * an atomic; polls of 50 ms let the server thread see that flag soon.
 */
#include "tests/platform/inet/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace {

constexpr auto kLifetime = std::chrono::seconds(20);
constexpr size_t kMaxHead = 16384;

sockaddr_in Loopback(uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// Binding to port 0 lets the kernel choose a free port, which getsockname reads back. On failure
// port is left as it was, so m_port stays 0 and no thread starts.
int ListenOnLoopback(uint16_t& port) {
  const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return -1;
  sockaddr_in address = Loopback(0);
  socklen_t length = sizeof address;
  if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(s, 8) != 0 ||
      getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(s);
    return -1;
  }
  port = ntohs(address.sin_port);
  return s;
}

}  // namespace

const std::string LocalHttpServer::kStall = "\x01stall";

LocalHttpServer::LocalHttpServer(Responder respond) : m_respond(std::move(respond)) {
  m_listener = ListenOnLoopback(m_port);
  if (m_listener >= 0) m_thread = std::thread([this] { Run(); });
}

// The thread is joined before the listener closes, because it may still be polling that
// descriptor.
LocalHttpServer::~LocalHttpServer() {
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
  if (m_listener >= 0) close(m_listener);
}

std::string LocalHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<std::string> LocalHttpServer::Requests() {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_requests;
}

std::string LocalHttpServer::Reply(int status, const std::string& body, const std::string& headers) {
  return "HTTP/1.1 " + std::to_string(status) + " Status\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n" + headers + "\r\n" + body;
}

uint16_t LocalHttpServer::RefusedPort() {
  uint16_t port = 0;
  const int s = ListenOnLoopback(port);
  if (s >= 0) close(s);  // free again, and nobody listens there
  return port;
}

void LocalHttpServer::Run() {
  const auto end = std::chrono::steady_clock::now() + kLifetime;
  while (!m_stop && std::chrono::steady_clock::now() < end) {
    pollfd p{m_listener, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    const int client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    Serve(client);
    close(client);
  }
}

void LocalHttpServer::Serve(int client) {
  std::string head;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The size is checked before each chunk, so a head can reach 16383 + 1024 = 17407 bytes; one
  // without its blank line is then answered as it stands.
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxHead) {
    if (m_stop || std::chrono::steady_clock::now() > giveUp) return;
    pollfd p{client, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    char chunk[1024];
    const ssize_t n = recv(client, chunk, sizeof chunk, 0);
    if (n <= 0) return;
    head.append(chunk, static_cast<size_t>(n));
  }
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_requests.push_back(head);
  }
  const std::string answer = m_respond(head);
  if (answer.rfind(kStall, 0) == 0) {
    // Whatever follows the marker goes out first; then silence until the
    // client gives up.
    const std::string part = answer.substr(kStall.size());
    if (!part.empty()) send(client, part.data(), part.size(), MSG_NOSIGNAL);
    // Bytes from the client are thrown away here; recv gives 0 or less once it has left.
    while (!m_stop) {
      pollfd p{client, POLLIN, 0};
      if (poll(&p, 1, 50) == 0) continue;
      char byte;
      if (recv(client, &byte, 1, 0) <= 0) return;
    }
    return;
  }
  size_t sent = 0;
  while (sent < answer.size()) {
    // send may take part of the data, so the loop goes on from sent. MSG_NOSIGNAL turns a client
    // that has gone into an error instead of a SIGPIPE.
    const ssize_t n = send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}
