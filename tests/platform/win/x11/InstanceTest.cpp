// The single-instance socket: a second process finds the first one's
// window and asks it to come forward.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/os/Utf.h"
#include "tests/platform/win/x11/XvfbFixture.h"

extern char** environ;

namespace {

// The second instance is this program again, started with the class name in
// TRACER_INSTANCE_CHILD: it only looks for the first and leaves, before
// any test runs. Exit 0: found and asked; 1: nothing found.
const bool g_child = [] {
  const char* className = std::getenv("TRACER_INSTANCE_CHILD");
  if (!className) return false;
  const std::u16string name = Utf8ToUtf16(className);
  HWND first = FindWindowW(name.c_str(), nullptr);
  if (!first) _exit(1);
  const bool asked = SetForegroundWindow(first) && ShowWindow(first, SW_SHOW);
  _exit(asked ? 0 : 2);
}();

int RunSecondInstance(const std::string& className, const char* scope = nullptr) {
  const std::string variable = "TRACER_INSTANCE_CHILD=" + className;
  const std::string scopeVariable = std::string("TRACER_INSTANCE_SCOPE=") + (scope ? scope : "");
  std::vector<char*> env;
  for (char** e = environ; *e; ++e) env.push_back(*e);
  env.push_back(const_cast<char*>(variable.c_str()));
  if (scope) env.push_back(const_cast<char*>(scopeVariable.c_str()));
  env.push_back(nullptr);
  char program[] = "/proc/self/exe";
  char* argv[] = {program, nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, program, nullptr, nullptr, argv, env.data()) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(XvfbTest, ASecondInstanceFindsTheFirstAndBringsItForward) {
  const std::string className = "Instance" + std::to_string(getpid());
  const std::u16string wideName = Utf8ToUtf16(className.c_str());
  EXPECT_EQ(RunSecondInstance(className), 1) << "no window of the class yet";

  RegisterRecordingClass(wideName.c_str());
  HWND first = Make(WS_OVERLAPPEDWINDOW, 0, 0, 320, 240, wideName.c_str());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(FindWindowW(wideName.c_str(), nullptr), first) << "this process finds its own window";
  EXPECT_FALSE(IsWindowVisible(first));

  EXPECT_EQ(RunSecondInstance(className, "elsewhere"), 1) << "another scope sees no window";
  EXPECT_EQ(RunSecondInstance(className), 0);
  EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(first) && GetForegroundWindow() == first; }));
  EXPECT_TRUE(SDL_GetWindowFlags(WinWindowSdl(first)) & SDL_WINDOW_SHOWN);

  DestroyWindow(first);
  EXPECT_EQ(RunSecondInstance(className), 1) << "the name goes with the last window";
}

}  // namespace
