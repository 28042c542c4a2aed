// The program from start-up to shut-down: a test world that quits after a
// few frames and a renderer without a device, in a window on an Xvfb of the
// test's own.
#include <SDL.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "engine/frame/WinMain.h"
#include "platform/os/Files.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "tests/fixtures/NullModules.h"
#include "tests/fixtures/TestWorld.h"
#include "tests/fixtures/Xvfb.h"

namespace {

int g_Frames = 0;
int g_SecondInstance = 0;
std::u16string g_Title;

class CProgramWorld : public CTestWorld {
 public:
  Result Move() override {
    ++g_Frames;
    if (g_Frames == 3) {
      char16_t title[128] = {};
      GetWindowTextW(m_pSharedInfos->m_hWnd, title, 128);
      g_Title = title;
      // A second start without arguments finds this one and leaves.
      g_SecondInstance = wWinMain(nullptr, nullptr, u"", 1);
    }
    // The player closes the window: it is destroyed before the loop ends.
    if (g_Frames == 60) SendMessageW(m_pSharedInfos->m_hWnd, WM_CLOSE, 0, 0);
    return CTestWorld::Move();
  }
};

const char kWorldText[] = "[WORLD]\r\nASK_ME_ON_START = 0\r\nFULLSCREEN = 0\r\nWIDTH = 640\r\nHEIGHT = 480\r\n";
const char kMainText[] =
    "[PATH]\r\nAPP_NAME = Tracer\r\n[CAMERA]\r\nDEFAULT_WIN32_WIDTH = 640\r\nDEFAULT_WIN32_HEIGHT = 480\r\n"
    "DEFAULT_WIN32_FULLSCREEN = 0\r\nDEFAULT_WIDTH = 1024\r\nDEFAULT_HEIGHT = 768\r\n";
const char kNoAppName[] = "[PATH]\r\nAPP_NAME = \r\n";

ProgramTexts Texts(const char* main, u32 size) {
  return {kWorldText, static_cast<u32>(sizeof kWorldText - 1), main, size};
}

const std::string DataFolder() { return OsExecutableFolder() + "Data_full_Win32"; }

}  // namespace

CManagedWorld* CreateWorld() { return new CProgramWorld(); }
// The program starts on the Direct3D renderer (id 2).
void RegisterPlatformModules(CWorld* world) { RegisterCountingRenderer(world->m_pSharedInfos, kRendererDX81); }

TEST(Program, EmptyApplicationNameShowsOnlyTheWarning) {
  SetMessageBoxRecording(true);
  ClearRecordedMessageBoxes();
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunProgram(nullptr, nullptr, u"x", 1, Texts(kNoAppName, sizeof kNoAppName - 1)), -1);
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(RecordedMessageBoxes()[0].title, u"Warning (v2,050)");
}

TEST(Program, FrameTimerPeriod) {
  EXPECT_EQ(FrameTimerPeriod(30), 33u);
  EXPECT_EQ(FrameTimerPeriod(60), 16u);
  EXPECT_EQ(FrameTimerPeriod(0), 0u);
  EXPECT_EQ(FrameTimerPeriod(-5), 0u);
}

// One test, since its steps share the data folder beside the test program.
TEST(Program, StartsRunsFramesAndShutsDown) {
  SetMessageBoxRecording(true);
  std::filesystem::remove_all(DataFolder());

  // Without the main archive: the error box names the missing file.
  ClearRecordedMessageBoxes();
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunProgram(nullptr, nullptr, u"x", 1, Texts(kMainText, sizeof kMainText - 1)), -1);
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(RecordedMessageBoxes()[0].title, u"Error (v2,050)");
  EXPECT_EQ(RecordedMessageBoxes()[0].text,
            u"An error occurred while loading.\n\nThe application will now exit.\n\n"
            u"(Missing file: Data_full_Win32\\Tracer_full_Win32.pak)");

  // With it: a window, frames, an orderly end.
  ASSERT_TRUE(StartXvfb());
  std::filesystem::create_directories(DataFolder());
  std::ofstream(DataFolder() + "/Tracer_full_Win32.pak", std::ios::binary).close();
  ClearRecordedMessageBoxes();
  EXPECT_EQ(RunProgram(nullptr, nullptr, u"", 1, Texts(kMainText, sizeof kMainText - 1)), 0);
  EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
  EXPECT_EQ(g_Frames, 60);
  EXPECT_EQ(g_Title, u"Zyk Voyage - Tracer");
  EXPECT_EQ(g_SecondInstance, -1);
  EXPECT_TRUE(RecordedMessageBoxes().empty());
  std::filesystem::remove_all(DataFolder());
}
