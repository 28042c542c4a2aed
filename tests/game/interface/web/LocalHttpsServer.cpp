/*
 * Accepts TLS connections on loopback in a background thread and answers each with what the
 * responder returns for its request head. The constructor makes the context, the listener and the
 * thread in that order, each only if the step before it worked, so Ready() tells whether the
 * thread was started. Run takes clients in turn and gives each to Serve, which does the handshake,
 * the reading and the answer. The owner and the thread share the stop flag and the list of heads,
 * the list under m_lock. Waits are kept short or limited so that a stop is noticed soon.
 */
#include "tests/game/interface/web/LocalHttpsServer.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace {

// Checked between connections only: a client held by a stall answer keeps its connection past this
// limit, until it closes or m_stop is set.
constexpr auto kLifetime = std::chrono::seconds(30);
// Tested before each read of up to 1024 bytes, so a head can grow a little past it. One that still
// has no blank line by then is neither recorded nor answered.
constexpr size_t kMaxHead = 16384;

}  // namespace

bool MakeCertificate(const std::string& folder, const std::string& name) {
  const std::string base = folder + name;
  // The key is left without a passphrase (-nodes) so that the server can load it unattended, and
  // the address is also given as a subjectAltName because clients match an IP address against that
  // entry.
  const std::string command = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
                              "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
                              base + ".key' -out '" + base + ".pem' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

LocalHttpsServer::LocalHttpsServer(const std::string& certificate, const std::string& key,
                                   LocalHttpServer::Responder respond)
    : m_respond(std::move(respond)) {
  m_ctx = SSL_CTX_new(TLS_server_method());
  if (m_ctx && (SSL_CTX_use_certificate_file(m_ctx, certificate.c_str(), SSL_FILETYPE_PEM) != 1 ||
                SSL_CTX_use_PrivateKey_file(m_ctx, key.c_str(), SSL_FILETYPE_PEM) != 1)) {
    // Freed and set to null here, so that Ready() turns false and the destructor does not free it
    // a second time.
    SSL_CTX_free(m_ctx);
    m_ctx = nullptr;
  }
  if (m_ctx) m_listener = LocalHttpServer::ListenOnLoopback(m_port);
  // The thread starts last because Run reads the context and the listener without a lock.
  if (Ready()) m_thread = std::thread([this] { Run(); });
}

LocalHttpsServer::~LocalHttpsServer() {
  m_stop = true;
  // The join comes before the close and the free, since the thread may still be using both.
  if (m_thread.joinable()) m_thread.join();
  if (m_listener >= 0) close(m_listener);
  if (m_ctx) SSL_CTX_free(m_ctx);
}

std::string LocalHttpsServer::Url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<std::string> LocalHttpsServer::Requests() {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_requests;
}

void LocalHttpsServer::Run() {
  const auto end = std::chrono::steady_clock::now() + kLifetime;
  while (!m_stop && std::chrono::steady_clock::now() < end) {
    pollfd p{m_listener, POLLIN, 0};
    // The wait ends after 50 ms even when no client comes, so that the loop looks at m_stop again.
    if (poll(&p, 1, 50) <= 0) continue;
    const int client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    // Two seconds for a receive or a send. Without the limit a silent client would block the
    // handshake or a read, and the destructor's join with it.
    timeval wait{2, 0};
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    Serve(client);
    close(client);
  }
}

// A handshake the client refuses (an untrusted certificate) ends here.
void LocalHttpsServer::Serve(int client) {
  SSL* ssl = SSL_new(m_ctx);
  if (!ssl) return;
  SSL_set_fd(ssl, client);
  if (SSL_accept(ssl) != 1) {
    SSL_free(ssl);
    // OpenSSL keeps its errors in a queue for each thread; emptying it keeps this failure from
    // being taken for one of the next connection.
    ERR_clear_error();
    return;
  }
  std::string head;
  // The whole head is searched each time because the blank line may be split between two reads.
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxHead && !m_stop) {
    char chunk[1024];
    const int n = SSL_read(ssl, chunk, sizeof chunk);
    if (n <= 0) break;
    head.append(chunk, static_cast<size_t>(n));
  }
  if (head.find("\r\n\r\n") != std::string::npos) {
    {
      // The head is stored before the answer goes out, so a client that has its reply can already
      // find the request in Requests(). The lock is released before the responder runs, so a stall
      // does not block readers of the list.
      std::lock_guard<std::mutex> lock(m_lock);
      m_requests.push_back(head);
    }
    const std::string answer = m_respond(head);
    // rfind from position 0 is a test for the prefix. Such an answer is never written; the
    // connection stays open until the client closes it or the server stops.
    if (answer.rfind(LocalHttpServer::kStall, 0) == 0) {
      while (!m_stop) {
        pollfd p{client, POLLIN, 0};
        if (poll(&p, 1, 50) == 0) continue;
        char byte;
        if (SSL_read(ssl, &byte, 1) <= 0) break;
      }
    } else {
      size_t sent = 0;
      // A write may take only part of the data, so the loop goes on from what was sent.
      while (sent < answer.size()) {
        const int n = SSL_write(ssl, answer.data() + sent, static_cast<int>(answer.size() - sent));
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
      SSL_shutdown(ssl);
    }
  }
  SSL_free(ssl);
  ERR_clear_error();
}
