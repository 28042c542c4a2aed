/*
 * Runs the game binary as a child process inside a folder rebuilt by Prepare, which must succeed
 * before Start since Start executes the copy made there. m_Pid is above zero only while a child is
 * unreaped; IsRunning alone reaps it, and WaitEnd, Close and Stop all go through that.
 */
#include "tests/app/play/ProgramRun.h"

#include "tests/fixtures/BuiltSample.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

CProgramRun::CProgramRun(const std::string& folder) : m_Folder(folder), m_User(folder + "/user") {}

CProgramRun::~CProgramRun() { Stop(); }

bool CProgramRun::Prepare(bool developer) {
  std::error_code ec;
  fs::remove_all(m_Folder, ec);
  // m_User lies inside m_Folder, so this creates both.
  fs::create_directories(m_User, ec);
  if (ec) return false;
  fs::copy_file(fs::path(TRACER_BIN_DIR) / "Tracer", fs::path(m_Folder) / "Tracer", ec);
  if (ec || !CopyBuiltSample(m_Folder + "/Data_full_Win32")) return false;
  if (developer) {
    // The start-up file: its marker, then the developer mode, web scoring,
    // external links, a spare byte and the charset font.
    const char fields[6] = {2, 1, 1, 1, 0, 0};
    std::ofstream out(m_Folder + "/Data_full_Win32/prefetch.params", std::ios::binary);
    out.write(fields, sizeof fields);
    if (!out) return false;
  }
  return true;
}

bool CProgramRun::Start() {
  m_Pid = fork();
  if (m_Pid < 0) return false;
  if (m_Pid == 0) {
    setenv("APPDATA", m_User.c_str(), 1);
    const std::string program = m_Folder + "/Tracer";
    const std::string log = m_Folder + "/program.log";
    if (FILE* f = freopen(log.c_str(), "w", stderr)) (void)f;
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    // Reached only if execl fails; Start has already returned true in the parent, so the failure
    // shows up as exit status 127.
    _exit(127);
  }
  return true;
}

bool CProgramRun::IsRunning() {
  if (m_Pid <= 0) return false;
  int status = 0;
  if (waitpid(m_Pid, &status, WNOHANG) == m_Pid) {
    // A normal exit keeps its code; death by SIGTERM (15) gives 128 + 15 = 143.
    m_Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Cleared so that a reaped pid is never signalled or waited on again.
    m_Pid = 0;
    return false;
  }
  return true;
}

bool CProgramRun::WaitEnd(int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (IsRunning()) {
    // Checked after the poll, so a zero timeout still polls once.
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

bool CProgramRun::Close(int timeoutMs) {
  if (!IsRunning()) return true;
  kill(m_Pid, SIGTERM);
  return WaitEnd(timeoutMs);
}

void CProgramRun::Stop() {
  if (!IsRunning()) return;
  kill(m_Pid, SIGTERM);
  if (!WaitEnd(5000)) {
    kill(m_Pid, SIGKILL);
    WaitEnd(5000);
  }
}
