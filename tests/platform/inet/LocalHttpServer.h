// A small HTTP server for the tests, on 127.0.0.1 and an ephemeral port. It
// answers one connection at a time from a thread, records each request head
// and stops by itself after a few seconds, or when it goes away.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LocalHttpServer {
 public:
  // What to send back for a request head. kStall sends nothing and holds
  // the connection open until the client leaves.
  using Responder = std::function<std::string(const std::string& head)>;
  static const std::string kStall;

  explicit LocalHttpServer(Responder respond);
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  uint16_t Port() const { return m_port; }
  std::string Url(const std::string& path) const;
  std::vector<std::string> Requests();

  // A complete answer with a body; extra header lines end with "\r\n".
  static std::string Reply(int status, const std::string& body, const std::string& headers = "");
  // A port on 127.0.0.1 that nothing listens on.
  static uint16_t RefusedPort();

 private:
  void Run();
  void Serve(int client);

  Responder m_respond;
  int m_listener = -1;
  uint16_t m_port = 0;
  std::atomic<bool> m_stop{false};
  std::mutex m_lock;
  std::vector<std::string> m_requests;
  std::thread m_thread;
};
