// Single instance. While a top-level window of a class exists, the process
// listens on a per-user abstract UNIX socket named after the class (and the
// X display, the "desktop" of the window). FindWindowW in a second process
// connects to it; ShowWindow and SetForegroundWindow on the handle it gets
// become two-byte requests that the first process's PeekMessageW carries out.
// TRACER_INSTANCE_SCOPE, when set, is part of the name too: test processes
// running side by side set it to keep their windows apart.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <string>

#include "platform/os/Utf.h"
#include "platform/win/WindowState.h"

namespace {

struct Client {
  int fd;
  char pending[2];
  int count;
};

struct Server {
  std::u16string className;
  int fd;
  std::vector<Client> clients;
};

std::vector<Server>& Servers() {
  static std::vector<Server> servers;
  return servers;
}

socklen_t Address(const char16_t* className, sockaddr_un* address) {
  const char* display = std::getenv("DISPLAY");
  const char* scope = std::getenv("TRACER_INSTANCE_SCOPE");
  std::string name = "tracer-instance/" + std::to_string(getuid()) + "/" + (display ? display : "") + "/" +
                     (scope ? scope : "") + "/" + Utf16ToUtf8(className);
  *address = {};
  address->sun_family = AF_UNIX;
  // An abstract name: a leading zero byte, no file in the file system.
  const size_t length = std::min(name.size(), sizeof(address->sun_path) - 1);
  name.copy(address->sun_path + 1, length);
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
}

bool SameUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof(peer);
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

HWND WindowOfClass(const std::u16string& className) {
  for (const auto& w : WinGlobal().windows)
    if (w->alive && !w->remote && !w->parent && !w->systemClass && WinSameName(w->className.c_str(), className.c_str()))
      return w.get();
  return nullptr;
}

struct Request {
  std::u16string className;
  char command;
  char argument;
};

void Carry(const Request& r) {
  HWND hwnd = WindowOfClass(r.className);
  if (!hwnd) return;
  if (r.command == 'F') {
    if (IsIconic(hwnd)) ShowWindow(hwnd, SW_RESTORE);
    SetForegroundWindow(hwnd);
  } else if (r.command == 'S' && r.argument >= SW_HIDE && r.argument <= SW_SHOWDEFAULT) {
    ShowWindow(hwnd, r.argument);
  }
}

// False when the client is done (closed or failing).
bool Read(const std::u16string& className, Client& client, std::vector<Request>& requests) {
  char buffer[64];
  for (;;) {
    const ssize_t got = recv(client.fd, buffer, sizeof(buffer), MSG_DONTWAIT);
    if (got == 0) return false;
    if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    for (ssize_t i = 0; i < got; ++i) {
      client.pending[client.count++] = buffer[i];
      if (client.count == 2) {
        client.count = 0;
        requests.push_back({className, client.pending[0], client.pending[1]});
      }
    }
  }
}

void Close(Server& server) {
  for (const Client& c : server.clients) close(c.fd);
  close(server.fd);
}

}  // namespace

void WinInstanceWindowCreated(WinWindow* w) {
  if (!w || w->remote || w->systemClass || w->parent) return;
  for (const Server& s : Servers())
    if (WinSameName(s.className.c_str(), w->className.c_str())) return;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  sockaddr_un address;
  const socklen_t length = Address(w->className.c_str(), &address);
  // Taken: another instance owns the name, and it stays the one found.
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd, 4) != 0) {
    close(fd);
    return;
  }
  Servers().push_back({w->className, fd, {}});
}

void WinInstanceWindowDestroyed(WinWindow* w) {
  if (!w || w->remote || w->systemClass || w->parent) return;
  if (WindowOfClass(w->className)) return;  // another window of the class remains
  auto& servers = Servers();
  for (auto it = servers.begin(); it != servers.end(); ++it)
    if (WinSameName(it->className.c_str(), w->className.c_str())) {
      Close(*it);
      servers.erase(it);
      return;
    }
}

void WinInstancePoll() {
  // Requests are carried out after reading: they may show and destroy
  // windows, and so end a server.
  std::vector<Request> requests;
  for (Server& server : Servers()) {
    for (;;) {
      const int fd = accept4(server.fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) break;
      if (SameUser(fd)) server.clients.push_back({fd, {0, 0}, 0});
      else close(fd);
    }
    std::erase_if(server.clients, [&](Client& client) {
      if (Read(server.className, client, requests)) return false;
      close(client.fd);
      return true;
    });
  }
  for (const Request& r : requests) Carry(r);
}

HWND WinInstanceFind(const char16_t* className) {
  WinState& g = WinGlobal();
  for (const auto& w : g.windows)
    if (w->alive && w->remote && WinSameName(w->className.c_str(), className)) return w.get();
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  sockaddr_un address;
  const socklen_t length = Address(className, &address);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
    close(fd);
    return nullptr;
  }
  auto remote = std::make_unique<WinWindow>();
  remote->remote = true;
  remote->remoteFd = fd;
  remote->className = className;
  g.windows.push_back(std::move(remote));
  return g.windows.back().get();
}

bool WinInstanceSend(WinWindow* remote, char command, char argument) {
  const char request[2] = {command, argument};
  return remote && remote->remote && send(remote->remoteFd, request, sizeof(request), MSG_NOSIGNAL) == 2;
}
