/*
 * Drives a world with window messages, loads and frames, then checks the state it leaves in its
 * shared infos. The input tests send messages to a world that is never loaded and read key and
 * mouse flags, counters and the touch calls recorded by the test world. The drawing tests go
 * through a helper that sets the parameters, registers a counting renderer, selects it and then
 * loads, in that order. The rest cover load errors, the header check of construction files and the
 * optional external parameter file.
 */
#include <gtest/gtest.h>

#include "engine/core/DataStream.h"
#include "engine/core/Param.h"
#include "engine/core/WideString.h"
#include "engine/core/ParamTexts.h"
#include "engine/frame/World.h"
#include "platform/win/Window.h"
#include "engine/frame/ModuleRegistry.h"
#include "tests/fixtures/NullModules.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/fixtures/TestWorld.h"

namespace {

// The u32 lParam keeps key-up values such as 0xC0000001 from being sign-extended where intptr_t
// has 64 bits.
WorldMessage Msg(u32 message, uintptr_t wParam = 0, u32 lParam = 0) {
  return {nullptr, message, wParam, static_cast<intptr_t>(lParam)};
}

// Packs like a mouse lParam, y in the high word: Point(100, 50) is 0x00320064. The mask keeps a
// large x from spilling into y.
u32 Point(u32 x, u32 y) { return (y << 16) | (x & 0xFFFF); }

struct WorldFixture : testing::Test {
  CTestWorld world;
  SharedInfos* s = world.m_pSharedInfos;
  // No Load runs in these tests, so the virtual size that scaling and orientation depend on is set
  // by hand.
  void SetUp() override {
    s->m_VirtualWidth = 1024;
    s->m_VirtualHeight = 768;
  }
  void Send(u32 message, uintptr_t wParam = 0, u32 lParam = 0) {
    WorldMessage m = Msg(message, wParam, lParam);
    world.OnMessage(&m);
  }
};

}  // namespace

TEST(KeyTable, IndicesOfTheVirtualKeys) {
  // The rows probe both ends of the digit and letter runs: '0' to '9' gives 45 to 54, 'A' to 'Z'
  // gives 75 to 100. Index 0 is the shared slot for keys without an index, and 0x1FF lies above
  // the one-byte key codes, so the lookup has to cope with it.
  const struct {
    u32 vk;
    u8 index;
  } cases[] = {{VK_ESCAPE, 1}, {VK_F1, 2},     {VK_F12, 13},    {VK_SPACE, 20},  {VK_RETURN, 26},
               {'0', 45},      {'9', 54},      {VK_NUMPAD0, 55}, {VK_OEM_8, 74}, {'A', 75},
               {'Z', 100},     {VK_MENU, 0},   {0x1FF, 0}};
  for (const auto& c : cases) EXPECT_EQ(KeyIndexFromVirtualKey(c.vk), c.index) << c.vk;
}

TEST_F(WorldFixture, KeyPressedAndReleasedInOneFrame) {
  Send(WM_KEYDOWN, 'A', 1);
  Send(WM_KEYUP, 'A', 0xC0000001u);
  Send(WM_KEYUP, 'B', 0xC0000001u);  // no matching key-down: counted, no flag
  EXPECT_EQ(s->m_KeyPressed[75], 1);
  EXPECT_EQ(s->m_KeyReleased[75], 1);
  EXPECT_EQ(s->m_KeyDown[75], 0);
  EXPECT_EQ(s->m_KeyReleased[76], 0);
  EXPECT_EQ(s->m_KeyPressedCount, 1);
  EXPECT_EQ(s->m_KeyReleasedCount, 2);
  // A character above 0xFF shows that the whole UTF-16 unit is stored, not just its low byte.
  Send(WM_CHAR, 0x20AC);
  EXPECT_EQ(s->m_LastChar, 0x20AC);
  // Bit 24 of lParam is the extended-key flag; it alone tells this Return from the main one at
  // index 26.
  Send(WM_KEYDOWN, VK_RETURN, 0x01000001u);  // the numeric pad's Return: no index of its own
  EXPECT_EQ(s->m_KeyPressed[0], 1);
  EXPECT_EQ(s->m_KeyPressed[26], 0);
  world.Run();  // a frame without modules only clears the per-frame input
  EXPECT_EQ(s->m_KeyPressed[75], 0);
  EXPECT_EQ(s->m_KeyReleasedCount, 0);
  EXPECT_EQ(s->m_LastChar, 0);
}

TEST_F(WorldFixture, TouchCallsFollowTheOrientation) {
  // Virtual (100, 50) on a 1024 x 768 screen, for each orientation.
  const struct {
    // Orientation 2 turns the point by 180 degrees: (1024 - 100, 768 - 50) = (924, 718).
    // Orientations 3 and 4 swap the axes: (y, 1024 - x) = (50, 924) and (768 - y, x) = (718, 100).
    u32 orientation;
    f32 x, y;
  } cases[] = {{1, 100, 50}, {2, 924, 718}, {3, 50, 924}, {4, 718, 100}};
  for (const auto& c : cases) {
    world.calls.clear();
    s->m_Orientation = c.orientation;
    Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(100, 50));
    Send(WM_LBUTTONUP, 0, Point(100, 50));
    ASSERT_EQ(world.calls.size(), 2u);
    EXPECT_EQ(world.calls[0].kind, "begin");
    EXPECT_FLOAT_EQ(world.calls[0].x, c.x) << c.orientation;
    EXPECT_FLOAT_EQ(world.calls[0].y, c.y) << c.orientation;
    EXPECT_EQ(world.calls[1].kind, "end");
    EXPECT_FLOAT_EQ(s->m_MousePos[0], c.x);  // the world sees the mapped point
  }
}

TEST_F(WorldFixture, PointerIsScaledToTheVirtualScreen) {
  s->m_Orientation = 1;
  s->m_ScreenRatio[0] = 2.0f;
  s->m_ScreenRatio[1] = 2.0f;
  // Odd coordinates show that the fraction is dropped: 201 / 2 = 100.5 becomes 100, and 101 / 2 =
  // 50.5 becomes 50.
  Send(WM_MOUSEMOVE, 0, Point(201, 101));
  ASSERT_EQ(world.calls.size(), 1u);
  EXPECT_FLOAT_EQ(world.calls[0].x, 100);
  EXPECT_FLOAT_EQ(world.calls[0].y, 50);
  // The first column, and points beyond the virtual screen, update nothing.
  world.calls.clear();
  Send(WM_MOUSEMOVE, 0, Point(0, 40));
  // 2100 / 2 = 1050 lies past the virtual width of 1024.
  Send(WM_MOUSEMOVE, 0, Point(2100, 40));
  EXPECT_TRUE(world.calls.empty());
  EXPECT_FLOAT_EQ(s->m_MousePos[0], 100);
  // A press there still reaches both.
  Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(0, 40));
  ASSERT_EQ(world.calls.size(), 1u);
  EXPECT_FLOAT_EQ(s->m_MousePos[0], 0);
}

TEST_F(WorldFixture, WheelZoomSteps) {
  Send(WM_MOUSEWHEEL, static_cast<uintptr_t>(120) << 16);
  // The wheel delta is the signed high word: -120 is stored as 0xFF88, which read as unsigned
  // would be 65416 and zoom in.
  Send(WM_MOUSEWHEEL, static_cast<uintptr_t>(static_cast<u16>(-120)) << 16);
  Send(WM_MOUSEWHEEL, 0);  // zero delta zooms out
  ASSERT_EQ(world.calls.size(), 3u);
  EXPECT_FLOAT_EQ(world.calls[0].x, 0.05f);
  EXPECT_FLOAT_EQ(world.calls[1].x, -0.05f);
  EXPECT_FLOAT_EQ(world.calls[2].x, -0.05f);
}

TEST_F(WorldFixture, IgnoredMouseUntilTheNextMove) {
  // While set, the flag holds back key presses as well as mouse buttons; Move clears it.
  world.m_bIgnoreMouse = 1;
  Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(10, 10));
  Send(WM_KEYDOWN, 'A', 1);
  EXPECT_TRUE(world.calls.empty());
  EXPECT_EQ(s->m_KeyPressedCount, 0);
  world.Move();
  EXPECT_EQ(world.m_bIgnoreMouse, 0);
}

TEST_F(WorldFixture, CaptureIsKeptWhileAnotherButtonIsHeld) {
  Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(10, 10));
  Send(WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, Point(10, 10));
  // wParam lists the buttons still down after the event. Left is still among them, so only slot 2
  // may change and slot 0 must stay down.
  Send(WM_RBUTTONUP, MK_LBUTTON, Point(10, 10));
  EXPECT_EQ(s->m_MouseDown[0], 1);
  EXPECT_EQ(s->m_MouseReleased[2], 1);
  EXPECT_EQ(s->m_MouseDown[2], 0);
  Send(WM_LBUTTONUP, 0, Point(10, 10));
  EXPECT_EQ(s->m_MouseReleased[0], 1);
  EXPECT_EQ(s->m_MousePressed[1], 0);
}

TEST_F(WorldFixture, SizeMessagesSetRatiosAndTheRenderGate) {
  // WM_SIZE packs width and height the way Point does; 2048 / 1024 and 1536 / 768 both give 2.
  Send(WM_SIZE, SIZE_RESTORED, Point(2048, 1536));
  EXPECT_EQ(s->m_RenderCount, 2);  // before Load
  EXPECT_FLOAT_EQ(s->m_ScreenRatio[0], 2.0f);
  EXPECT_FLOAT_EQ(s->m_ScreenRatio[1], 2.0f);
  // Storing this 0 x 0 size would turn the ratios into 0, and pointer positions are scaled by
  // them.
  Send(WM_SIZE, SIZE_MINIMIZED, 0);  // a minimized window keeps its last size
  EXPECT_EQ(s->m_RealWidth, 2048);
  EXPECT_FLOAT_EQ(s->m_ScreenRatio[0], 2.0f);
}

TEST(World, LoadWithoutARendererFailsWithItsText) {
  CTestWorld world;
  // The result is only eFailed; the reason has to be read from m_LastError and m_ErrorText.
  EXPECT_EQ(world.Load(nullptr, 1024, 768, 32, 0, 0, 1, 1, u"Data\\", 0xFFFF, 0xFFFF), eFailed);
  EXPECT_EQ(world.m_pSharedInfos->m_LastError, eNoMainModule);
  EXPECT_EQ(std::u16string(world.m_pSharedInfos->m_ErrorText), u"The main module is not correctly registered");
  world.Unload();
}

TEST(World, MissingMainArchiveStoresTheMissingFileText) {
  CTestWorld world;
  CParamStatic param(BuiltinWorldText, BuiltinWorldTextSize);
  // Here the result itself names the cause, and the text repeats the path exactly as it was
  // passed.
  EXPECT_EQ(world.SetParameters(&param, &param, nullptr, u"/nonexistent\\Tracer_full_Win32.pak", 0, FindPackerEntry,
                                nullptr),
            eMissingFile);
  EXPECT_EQ(std::u16string(world.m_pSharedInfos->m_ErrorText), u"Missing file: /nonexistent\\Tracer_full_Win32.pak");
}

namespace {

// Owns a world together with the parameter texts it is given, so a test can load and unload it as
// one unit.
struct LoadedWorld {
  CTestWorld world;
  CParamStatic worldParam{BuiltinWorldText, BuiltinWorldTextSize};
  CParamStatic mainParam{BuiltinMainText, BuiltinMainTextSize};
  SharedInfos* s = world.m_pSharedInfos;

  // Selection looks among registered renderers, so registering comes before ValidPlatform, and
  // Load comes last. ValidPlatform asks for id 4 whatever rendererId is, so another id ends in
  // eFailed before the world loads.
  Result Load(u16 width, u16 height, u16 rendererId = 4) {
    world.SetParameters(&worldParam, &mainParam, nullptr, nullptr, 0, nullptr, nullptr);
    RegisterCountingRenderer(s, rendererId);
    if (Failed(ValidPlatform(4, 0, 0, 0, s))) return eFailed;
    return world.Load(nullptr, width, height, 32, 0, 0, 1, 1, u"Data\\", 1024, 768);
  }
  // The cast is unchecked: call this only after a successful Load, when the engine is the counting
  // one.
  CCountingEngine* Engine() { return static_cast<CCountingEngine*>(world.m_p3DEngine); }
  // This body runs before any member is destroyed, so Unload still finds both parameter texts
  // alive. Afterwards members go in reverse order, the texts before the world.
  ~LoadedWorld() { world.Unload(); }
};

}  // namespace

TEST(ManagedWorld, VirtualSizesOfCommonWindows) {
  // All four windows are 4:3, for example 1000 x 750, and map to the same virtual 1024 x 768; only
  // the ratio changes, here 1000 / 1024 = 0.9765625.
  for (u16 width : {1000, 1024, 800, 1600}) {
    LoadedWorld w;
    const u16 height = static_cast<u16>(width * 3 / 4);
    ASSERT_EQ(w.Load(width, height), eOK) << width;
    EXPECT_EQ(w.s->m_VirtualWidth, 1024) << width;
    EXPECT_EQ(w.s->m_VirtualHeight, 768) << width;
    EXPECT_FLOAT_EQ(w.s->m_ScreenRatio[0], width / 1024.0f);
    EXPECT_EQ(w.s->m_RealWidth, width);
    EXPECT_EQ(w.s->m_RenderCount, 1);
  }
}

TEST(ManagedWorld, RendererIdsThatAreNotRegisteredFail) {
  LoadedWorld w;
  w.world.SetParameters(&w.worldParam, &w.mainParam, nullptr, nullptr, 0, nullptr, nullptr);
  RegisterCountingRenderer(w.s, 4);
  // A refused id must not spoil the infos: selecting id 4 right after it still succeeds.
  EXPECT_EQ(ValidPlatform(7, 0, 0, 0, w.s), eFailed);
  EXPECT_EQ(ValidPlatform(4, 0, 0, 0, w.s), eOK);
  EXPECT_EQ(w.s->m_SelectedModules[eRowAudio].m_pDescriptor, nullptr);  // audio 0: none
}

TEST(ManagedWorld, FramesDrawThroughTheRenderer) {
  LoadedWorld w;
  ASSERT_EQ(w.Load(1024, 768), eOK);
  EXPECT_EQ(w.world.m_pAudioEngine, nullptr);
  EXPECT_FLOAT_EQ(w.world.m_SpeedFactor, 1.0f);
  EXPECT_EQ(w.s->m_bText, 1);             // [TEXT] TEXT_ENABLE of the built-in text
  EXPECT_EQ(w.s->m_ClearColor, 0u);       // the text's colour, not the call-site default
  for (int i = 0; i < 300; ++i) ASSERT_EQ(w.world.Run(), eOK);
  EXPECT_EQ(w.Engine()->m_Begins, 300);
  EXPECT_EQ(w.Engine()->m_Ends, 300);

  // A failing scene start skips the render and the present; input is still cleared.
  w.Engine()->m_bFailBegin = true;
  // Set by hand, since no key message is sent, so that the clearing can be seen.
  w.s->m_KeyPressedCount = 3;
  EXPECT_EQ(w.world.Run(), eOK);
  EXPECT_EQ(w.Engine()->m_Ends, 300);
  EXPECT_EQ(w.s->m_KeyPressedCount, 0);

  // A minimized window only ticks the timer.
  w.Engine()->m_bFailBegin = false;
  w.s->m_Iconic = 1;
  w.world.Run();
  // 300 drawn frames plus the failed start, which also counts as a begin, make 301; the minimized
  // frame adds none.
  EXPECT_EQ(w.Engine()->m_Begins, 301);
}

TEST_F(WorldFixture, AltEnterSwitchesOnceWhileHeldAndAFailedSwitchQuitsWithAnError) {
  // Empties the thread's message queue and returns how many WM_QUIT it held, checking that each
  // exit code is negative. Draining after every step ties a quit to the message that caused it.
  auto drain = [] {
    int quits = 0;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
      if (msg.message == WM_QUIT) {
        EXPECT_LT(static_cast<int>(msg.wParam), 0);
        ++quits;
      }
    return quits;
  };
  // Removes messages left from before this test, which would be counted as its own.
  drain();
  // Without a renderer the switch fails: the program must end, and not with 0.
  Send(WM_SYSKEYDOWN, VK_RETURN, 0x20000001u);
  EXPECT_EQ(drain(), 1);
  // Bit 30 of lParam says the key was already down, which marks auto-repeat; bit 29 says Alt is
  // held.
  Send(WM_SYSKEYDOWN, VK_RETURN, 0x60000001u);  // held: auto-repeat does nothing
  EXPECT_EQ(drain(), 0);
  // The release ends the hold, so the next press switches, and here fails, again.
  Send(WM_SYSKEYUP, VK_RETURN, 0xC0000001u);
  Send(WM_SYSKEYDOWN, VK_RETURN, 0x20000001u);
  EXPECT_EQ(drain(), 1);
  Send(WM_SYSKEYUP, VK_RETURN, 0xC0000001u);
  Send(WM_SYSKEYDOWN, VK_RETURN, 0x20000002u);  // an even repeat count is no first press
  EXPECT_EQ(drain(), 0);
  Send(WM_SYSKEYUP, VK_RETURN, 0xC0000001u);
}

TEST(ManagedWorld, ConstructionFilesAreCheckedByTheirHeader) {
  TempFolder tmp;
  CTestWorld world;
  world.SetAppInfo(0x4000 | 0x400, u"Zyk Voyage", u"Tracer", u"", 0);  // data files from disk
  // Builds the header as a two-byte version, a four-byte name length and the name, low bytes
  // first, then the payload. Version 259 becomes 03 01.
  auto header = [](u16 version, const std::string& name) {
    std::string bytes(2, '\0');
    bytes[0] = static_cast<char>(version & 0xFF);
    bytes[1] = static_cast<char>(version >> 8);
    const u32 n = static_cast<u32>(name.size());
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((n >> (8 * i)) & 0xFF);
    return bytes + name + "payload";
  };
  // The explicit length 7 keeps the terminating null in the name; a plain literal would stop
  // before it.
  tmp.Write("ok.raw", header(259, std::string("Tracer\0", 7)));
  tmp.Write("old.raw", header(258, "Tracer"));
  tmp.Write("other.raw", header(259, "Other"));
  SharedInfos* s = world.m_pSharedInfos;

  // On success the stream stands just past the header, so the first read returns the payload. The
  // caller closes and deletes it.
  CDataStream* stream = world.OpenRawFile(tmp.WideFile("ok.raw").c_str(), 259, u"", 0);
  ASSERT_NE(stream, nullptr);
  char payload[7];
  EXPECT_TRUE(stream->Read(payload, 1, 7));
  EXPECT_EQ(std::string(payload, 7), "payload");
  stream->Close();
  delete stream;

  EXPECT_EQ(world.OpenRawFile(tmp.WideFile("old.raw").c_str(), 259, u"", 0), nullptr);
  EXPECT_EQ(std::u16string(s->m_ErrorText), u"The raw version files changed,\na new construction must be made");
  // A header made for another application, cut short or with an oversized
  // name leaves the stored text as it was, for the caller to report.
  tmp.Write("short.raw", header(259, "Tracer").substr(0, 5));
  // Version 259 is right, but the name length reads 0x0000FFFF = 65535 with no name bytes behind
  // it.
  tmp.Write("long.raw", std::string("\x03\x01\xFF\xFF\x00\x00", 6));
  for (const char* refused : {"other.raw", "short.raw", "long.raw"}) {
    // Restored before each file, so a write by any one of them is noticed.
    WStrCopy(s->m_ErrorText, u"Missing file: earlier.png");
    EXPECT_EQ(world.OpenRawFile(tmp.WideFile(refused).c_str(), 259, u"", 0), nullptr) << refused;
    EXPECT_EQ(std::u16string(s->m_ErrorText), u"Missing file: earlier.png") << refused;
  }
  // Unlike the refused headers above, a file that cannot be found does replace the stored text.
  WStrCopy(s->m_ErrorText, u"stale");
  EXPECT_EQ(world.OpenRawFile(tmp.WideFile("missing.raw").c_str(), 259, u"", 0), nullptr);
  EXPECT_EQ(std::u16string(s->m_ErrorText), u"Invalid construction,\na new construction must be made");
}

TEST(ManagedWorld, ExternalParameterFileFromDiskMayBeMissing) {
  CTestWorld world;
  // A missing file on disk still yields a parameter object, and reads from it return the caller's
  // default, here 7.
  EXPECT_EQ(world.LoadExternalParam_FromFile(u"/nonexistent/HiddenObjects.External.Desktop.ini"), eOK);
  ASSERT_NE(world.m_pExternalParam, nullptr);
  EXPECT_EQ(world.m_pExternalParam->ReadInt(u"S", u"K", 7), 7);
  // From an archive only with the archive source, and only when the entry exists.
  world.SetAppInfo(0x4000, u"Zyk Voyage", u"Tracer", u"", 0);
  // Absence is not forgiven on this path: the same missing entry gives eFailed, not eOK.
  EXPECT_EQ(world.LoadExternalParam_FromPacker(u"HiddenObjects.External.Desktop.ini"), eFailed);
}
