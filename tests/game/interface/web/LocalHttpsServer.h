// An https server for the tests, on 127.0.0.1 and an ephemeral port, with
// the certificate and key files it is given. It answers one connection at a
// time from a thread, records each request head and stops by itself after a
// few seconds, or when it goes away. The answers are those of
// LocalHttpServer (Reply, kStall).
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/fixtures/LocalHttpServer.h"

struct ssl_ctx_st;

class LocalHttpsServer {
 public:
  LocalHttpsServer(const std::string& certificate, const std::string& key, LocalHttpServer::Responder respond);
  ~LocalHttpsServer();
  LocalHttpsServer(const LocalHttpsServer&) = delete;
  LocalHttpsServer& operator=(const LocalHttpsServer&) = delete;

  bool Ready() const { return m_listener >= 0 && m_ctx; }
  std::string Url(const std::string& path) const;
  std::vector<std::string> Requests();

 private:
  void Run();
  void Serve(int client);

  LocalHttpServer::Responder m_respond;
  ssl_ctx_st* m_ctx = nullptr;
  int m_listener = -1;
  uint16_t m_port = 0;
  std::atomic<bool> m_stop{false};
  std::mutex m_lock;
  std::vector<std::string> m_requests;
  std::thread m_thread;
};

// A self-signed certificate for 127.0.0.1 and its key, made with the
// openssl tool into folder as name.pem and name.key; false when the tool
// failed.
bool MakeCertificate(const std::string& folder, const std::string& name);
