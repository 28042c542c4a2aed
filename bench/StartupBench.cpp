// Start-up: from the start of a process to its first frame on the screen.
// Ours: this program started again as the game: wWinMain with the
// program's own world and module list and the data folder beside this
// program (scripts/bench writes it), a world that reports the moment its
// first drawn frame has been presented and then quits. Bare: this program
// started again as a plain SDL, OpenGL and OpenAL program that opens the
// same window (size, full screen, pixel format), the same sound device,
// reads the entries of the same archive, and clears and swaps one frame.
// Both children report the monotonic clock at their first frame and check
// that they got there; the parent reads the clock just before it starts
// the child. Shut-down is not counted. Both run on the same X server: an
// Xvfb of the benchmark's own unless DISPLAY is set.
#include <benchmark/benchmark.h>

#include "bench/RatioReporter.h"
#include "bench/StartupBare.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/FrameWorld.h"
#include "engine/frame/WinMain.h"
#include "platform/os/Files.h"
#include "platform/win/Window.h"
#include "tests/fixtures/Xvfb.h"

extern char** environ;

namespace {

constexpr const char* kChildFlag = "--startup-child=";
constexpr const char* kArchive = "Data_full_Win32/Tracer_full_Win32.pak";  // what the start-up opens


// ------------------------------------------------------------------ ours

// The program's world, reporting once its first drawn frame was presented:
// at the start of the frame after it.
class CStartupWorld : public CFrameWorld {
 public:
  Result Move() override {
    if (m_bDrawn && !m_bReported) {
      m_bReported = true;
      ReportFirstFrame();
      PostQuitMessage(0);
    }
    return CFrameWorld::Move();
  }
  void Render() override {
    CFrameWorld::Render();
    m_bDrawn = true;
  }

 private:
  bool m_bDrawn = false;
  bool m_bReported = false;
};

int OurStartup() { return wWinMain(nullptr, nullptr, u"startup-benchmark", 1); }

// ---------------------------------------------------------------- parent

// Starts this program as the given child and returns the seconds from just
// before its start to its first frame; negative when it did not report.
double TimeChild(const char* which) {
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const std::string flag = std::string(kChildFlag) + which;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  char* argv[] = {const_cast<char*>(self.c_str()), const_cast<char*>(flag.c_str()), nullptr};
  const int64_t start = StartupClockNs();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return -1;
  }
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  long long frame = 0;
  const size_t at = text.find("first-frame ");
  if (at == std::string::npos || std::sscanf(text.c_str() + at, "first-frame %lld", &frame) != 1 ||
      !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1;
  return static_cast<double>(frame - start) / 1e9;
}

void RunChildren(benchmark::State& state, const char* which) {
  if (!std::filesystem::exists(OsExecutableFolder() + kArchive)) {
    state.SkipWithError("no sample data beside the benchmark (scripts/bench writes it)");
    return;
  }
  for (auto _ : state) {
    const double seconds = TimeChild(which);
    if (seconds < 0) {
      state.SkipWithError("the child did not reach its first frame");
      break;
    }
    state.SetIterationTime(seconds);
  }
}

void StartupOurs(benchmark::State& state) { RunChildren(state, "ours"); }
void StartupBare(benchmark::State& state) { RunChildren(state, "bare"); }

BENCHMARK(StartupOurs)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK(StartupBare)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);

}  // namespace

CManagedWorld* CreateWorld() { return new CStartupWorld(); }

int main(int argc, char** argv) {
  if (argc == 2 && std::strncmp(argv[1], kChildFlag, std::strlen(kChildFlag)) == 0) {
    const char* which = argv[1] + std::strlen(kChildFlag);
    return std::strcmp(which, "ours") == 0 ? (OurStartup() == 0 ? 0 : 1) : BareStartup((OsExecutableFolder() + kArchive).c_str());
  }
  // The children's surroundings: software GL, no sound card needed, options
  // and profiles in a folder of their own.
  setenv("ALSOFT_DRIVERS", "null", 0);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  char folder[] = "/tmp/tracer-startup-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  setenv("APPDATA", folder, 1);
  if (!std::getenv("DISPLAY") && !StartXvfb()) {
    std::fprintf(stderr, "no X server\n");
    return 1;
  }
  const int code = RunBenchmarksWithRatios(
      argc, argv, {{"start-up to the first frame / bare SDL + GL + OpenAL program", "StartupOurs", "StartupBare", 1.25}});
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return code;
}
