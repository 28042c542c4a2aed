// The game program started as a child process on a copy of itself whose data
// folder the sample builder wrote, with the player's folder in a temporary
// place; stopped (and waited for) when the object goes.
#pragma once

#include <sys/types.h>

#include <string>

class CProgramRun {
 public:
  // folder: where the program and its data go (made afresh).
  explicit CProgramRun(const std::string& folder);
  ~CProgramRun();

  // Copies the program and the sample data built for the tests; with
  // developer set, the data's start-up file switches the developer mode on.
  // False on failure.
  bool Prepare(bool developer = false);
  // Starts the program with its user folder under the run's folder.
  bool Start();
  // Whether the program still runs; its exit status once it has ended.
  bool IsRunning();
  int ExitStatus() const { return m_Status; }
  // Waits up to timeoutMs for it to end; false when it still runs.
  bool WaitEnd(int timeoutMs);
  // Asks the program to close as its window's close box does (the
  // terminate signal) and waits up to timeoutMs for its end.
  bool Close(int timeoutMs);
  void Stop();
  const std::string& UserFolder() const { return m_User; }

 private:
  std::string m_Folder, m_User;
  pid_t m_Pid = 0;
  int m_Status = -1;
};
