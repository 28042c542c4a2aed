#include "fuzz/FuzzSupport.h"

#include <pthread.h>
#include <sanitizer/common_interface_defs.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "engine/3d/NullEngine.h"
#include "engine/core/Math3D.h"
#include "engine/core/SharedInfos.h"
#include "engine/core/WideString.h"
#include "engine/frame/World.h"
#include "platform/os/Utf.h"

namespace {

// A child the engine forks for untrusted work (the 3DS import, the TrueType
// build) is a copy of the fuzzer. Its crash is the engine's to handle, so
// the child drops the fuzzer's crash handlers and dies quietly instead of
// reporting the parent's input as a finding. Where the child runs only
// code of ours beside a library that keeps its own memory in order, a
// sanitizer error in it is still a finding: the child tells the parent,
// which then aborts on that input.
bool g_ChildErrorsAreFindings = false;

void TellParent() { kill(getppid(), SIGUSR1); }
void AbortOnChildError(int) { abort(); }

void QuietChild() {
  __sanitizer_set_death_callback(g_ChildErrorsAreFindings ? TellParent : nullptr);
  for (int sig : {SIGSEGV, SIGBUS, SIGABRT, SIGILL, SIGFPE}) signal(sig, SIG_DFL);
}

struct FuzzWorld {
  CWorld world;
  C3DMath math;
  C3DEngineNull* engine = nullptr;

  FuzzWorld() {
    SharedInfos* shared = world.m_pSharedInfos;
    shared->m_pMath = &math;
    shared->m_ScreenRatio[0] = shared->m_ScreenRatio[1] = shared->m_ScreenRatio[2] = 1.0f;
    shared->m_VirtualWidth = shared->m_RealWidth = 1024;
    shared->m_VirtualHeight = shared->m_RealHeight = 768;
    shared->m_FileNameSkip = -1;
    shared->m_PowerOfTwoTextures = 1;
    shared->m_MaxTextureWidth = shared->m_MaxTextureHeight = 1024;
    engine = new C3DEngineNull(shared);
    world.m_p3DEngine = engine;
    pthread_atfork(nullptr, nullptr, QuietChild);
  }
};

FuzzWorld& World() {
  // Never destroyed: libFuzzer may end the process from any thread.
  static FuzzWorld* world = new FuzzWorld();
  return *world;
}

const std::string& ScratchFolder() {
  static const std::string folder = [] {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tracer-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) abort();
    static std::string made = pattern;
    atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(made, ec);
    });
    return pattern;
  }();
  return folder;
}

}  // namespace

SharedInfos* FuzzShared() { return World().world.m_pSharedInfos; }
C3DEngineNull* FuzzEngine() { return World().engine; }

std::u16string FuzzScratchFile(const char* name, const uint8_t* data, size_t size) {
  const std::string path = ScratchFolder() + "/" + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) abort();
  if (size && std::fwrite(data, 1, size, f) != size) abort();
  std::fclose(f);
  return Utf8ToUtf16(path.c_str());
}

bool FuzzOpenEntry(PackerEntry* entry, const char16_t* name, const uint8_t* data, size_t size) {
  *entry = PackerEntry{};
  // A few bytes of the entry before ahead and after it, as in an archive.
  static const uint8_t kBefore[4] = {1, 2, 3, 4};
  const std::u16string path = FuzzScratchFile("entry.pak", kBefore, sizeof kBefore);
  std::FILE* f = std::fopen(Utf16ToUtf8(path.c_str()).c_str(), "ab");
  if (!f) return false;
  if (size) std::fwrite(data, 1, size, f);
  std::fwrite("tail", 1, 4, f);
  std::fclose(f);
  entry->m_File = std::fopen(Utf16ToUtf8(path.c_str()).c_str(), "rb");
  if (!entry->m_File || std::fseek(entry->m_File, sizeof kBefore, SEEK_SET) != 0) return false;
  entry->m_EntrySize = static_cast<u32>(size);
  WStrCopy(entry->m_EntryName, name);
  return true;
}

void FuzzChildErrorsAreFindings() {
  g_ChildErrorsAreFindings = true;
  signal(SIGUSR1, AbortOnChildError);
}

void FuzzCloseEntry(PackerEntry* entry) {
  if (entry->m_File) std::fclose(entry->m_File);
  entry->m_File = nullptr;
}
