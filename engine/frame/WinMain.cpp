#include "engine/frame/WinMain.h"

#include <new>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/frame/FramePacing.h"
#include "engine/frame/ModuleRegistry.h"
#include "engine/core/Param.h"
#include "engine/core/ParamTexts.h"
#include "engine/frame/SelectPlatform.h"
#include "engine/frame/StartupBox.h"
#include "engine/core/WideString.h"
#include "platform/win/Window.h"

namespace {

Result HostEventAccepted(i32, i32) { return eOK; }

constexpr uint32_t kFrameTimerId = 0;

// Records, for the frame about to run, whether the window is minimized and focused.
void StoreWindowState(CWorld* world) {
  SharedInfos* s = world->m_pSharedInfos;
  s->m_Iconic = IsIconic(s->m_hWnd) ? 1 : 0;
  s->m_HasFocus = (GetFocus() == s->m_hWnd && s->m_hWnd) ? 1 : 0;
}

// Everything the start-up makes, in the order it makes it; a failing step
// releases what is there in reverse order.
struct Program {
  HINSTANCE m_hInstance;
  CParam* m_pWorldParam = nullptr;
  CParam* m_pMainParam = nullptr;
  char16_t m_AppName[32] = {};
  char16_t m_LogPath[kMaxPath] = {};
  CManagedWorld* m_pWorld = nullptr;
  bool m_bWorldHasParameters = false;  // from then on the world is unloaded before it is deleted
  PlatformSelection m_Selection{};
  WindowInfo m_Info{};
  uint32_t m_FramePeriod = 0;          // the frame timer's period, 0 when the loop runs the frames
  uint32_t m_SleepTime = 0;            // milliseconds after each frame the loop runs
};

void ReleaseParameters(Program& p) {
  delete p.m_pWorldParam;
  delete p.m_pMainParam;
  p.m_pWorldParam = p.m_pMainParam = nullptr;
}

void ReleaseWorld(Program& p) {
  if (p.m_pWorld && p.m_bWorldHasParameters) p.m_pWorld->Unload();
  delete p.m_pWorld;
  p.m_pWorld = nullptr;
}

enum class EErrorText { eHidden, eShown };  // whether the error box shows the world's stored text
enum class EQuit { eNone, ePost };           // whether WM_QUIT is posted once the window class exists

// One error box, then everything made so far released; -1 for the process.
int FailStartup(Program& p, EErrorText text, EQuit quit) {
  const bool shown = text == EErrorText::eShown && p.m_pWorld;
  ShowStartupError(shown ? p.m_pWorld->m_pSharedInfos->m_ErrorText : nullptr);
  ReleaseWorld(p);
  ReleaseParameters(p);
  if (quit == EQuit::ePost) PostQuitMessage(-1);
  return -1;
}

// Started without arguments, a second instance raises the first one's
// window instead of opening its own.
bool RaiseRunningInstance(const char16_t* commandLine) {
  if (commandLine && commandLine[0]) return false;
  HWND running = FindWindowW(kWindowClass, nullptr);
  if (!running) return false;
  SetForegroundWindow(running);
  ShowWindow(running, SW_SHOW);
  return true;
}

bool WrapParameterTexts(Program& p, const ProgramTexts& texts) {
  p.m_pWorldParam = new (std::nothrow) CParamStatic(texts.m_WorldText, texts.m_WorldSize);
  p.m_pMainParam = new (std::nothrow) CParamStatic(texts.m_MainText, texts.m_MainSize);
  return p.m_pWorldParam && p.m_pMainParam;
}

bool ReadApplicationName(Program& p) {
  p.m_pMainParam->ReadString(u"PATH", u"APP_NAME", u"", p.m_AppName, 32);
  return p.m_AppName[0] != 0;
}

void StartLog(Program& p) {
  Format(p.m_LogPath, u"%s..\\%s.log", kDataFolder, p.m_AppName);
  WriteLog(p.m_LogPath, 0, u"# STARTED...\n");
}

bool CreateGameWorld(Program& p) {
  p.m_pWorld = CreateWorld();
  if (!p.m_pWorld) return false;
  p.m_pWorld->pfHostEvent = HostEventAccepted;
  p.m_pWorld->m_bCharsetFont = 1;
  p.m_pWorld->m_PlatformIndex = 0;
  return true;
}

// Hands the world its parameter texts and opens the main archive.
bool OpenMainArchive(Program& p) {
  char16_t packerPath[kMaxPath];
  Format(packerPath, u"%s%s_full_%s.pak", kDataFolder, p.m_AppName, kPlatformName);
  WriteLog(p.m_LogPath, 0, u"# RES__PACKER build : \"%s\"\n", packerPath);
  if (Failed(p.m_pWorld->SetParameters(p.m_pWorldParam, p.m_pMainParam, nullptr, packerPath, 0, FindPackerEntry,
                                       p.m_LogPath)))
    return false;
  p.m_bWorldHasParameters = true;
  return true;
}

PlatformSelection StartSelection(CParam* worldParam) {
  PlatformSelection selection{};
  selection.m_AskMeOnStart = worldParam->ReadBool(u"WORLD", u"ASK_ME_ON_START", false) ? 1 : 0;
  selection.m_RendererId = kRendererDX81;
  selection.m_AudioId = kAudioDX81;
  selection.m_InputId = 0;
  selection.m_NetworkId = kNetworkOS;
  selection.m_Width = worldParam->ReadUShort(u"WORLD", u"WIDTH", 1024);
  selection.m_Height = worldParam->ReadUShort(u"WORLD", u"HEIGHT", 768);
  selection.m_ColorDepth = worldParam->ReadUChar(u"WORLD", u"COLOR_DEPTH", 32);
  selection.m_Fullscreen = worldParam->ReadBool(u"WORLD", u"FULLSCREEN", true) ? 1 : 0;
  selection.m_Resizable = worldParam->ReadBool(u"WORLD", u"RESIZABLE", false) ? 1 : 0;
  selection.m_VSync = worldParam->ReadBool(u"WORLD", u"V_SYNC_ENABLE", true) ? 1 : 0;
  selection.m_ForceSettings = 0;
  selection.m_DialogFlags = eDisableDontAsk;
  return selection;
}

void LogInvalidPlatform(const Program& p) {
  static const char16_t* const kLines[3] = {u"# ValidPlatform AUDIO failed! (\"%s\", \"%s\")\n",
                                            u"# ValidPlatform NETWORK failed! (\"%s\", \"%s\")\n",
                                            u"# ValidPlatform RENDERER failed! (\"%s\", \"%s\")\n"};
  const int rows[3] = {eRowAudio, eRowNetwork, eRow3D};
  for (int i = 0; i < 3; ++i) {
    const ModuleDescriptor* d = p.m_pWorld->m_pSharedInfos->m_SelectedModules[rows[i]].m_pDescriptor;
    WriteLog(p.m_LogPath, 0, kLines[i], kDataFolder, d ? d->m_LongName : u"");
  }
}

// Registers the modules, lets the player choose them when the [WORLD] text
// asks for it, and selects one module of each kind.
bool ChoosePlatform(Program& p) {
  RegisterPlatformModules(p.m_pWorld);
  PlatformSelection& selection = p.m_Selection;
  selection = StartSelection(p.m_pWorldParam);
  if (selection.m_AskMeOnStart && Failed(SelectPlatform(&selection, p.m_pWorldParam, p.m_pWorld))) {
    WriteLog(p.m_LogPath, 0, u"# SelectPlatform failed! \"%s\"\n", kDataFolder);
    return false;
  }
  if (Failed(ValidPlatform(selection.m_RendererId, selection.m_AudioId, selection.m_InputId, selection.m_NetworkId,
                           p.m_pWorld->m_pSharedInfos))) {
    LogInvalidPlatform(p);
    return false;
  }
  return true;
}

// The window's size and mode: the platform's [CAMERA] defaults unless the
// dialog forced its own, then the stored options' full-screen choice, and
// Shift held for a window whatever was chosen.
void SettleWindowMode(Program& p) {
  PlatformSelection& selection = p.m_Selection;
  const PlatformInfo& platform = kPlatforms[0];
  if (!selection.m_ForceSettings) {
    char16_t key[64];
    Format(key, u"DEFAULT_%s_WIDTH", platform.m_Key);
    selection.m_Width = static_cast<u16>(p.m_pMainParam->ReadInt(u"CAMERA", key, selection.m_Width));
    Format(key, u"DEFAULT_%s_HEIGHT", platform.m_Key);
    selection.m_Height = static_cast<u16>(p.m_pMainParam->ReadInt(u"CAMERA", key, selection.m_Height));
    Format(key, u"DEFAULT_%s_FULLSCREEN", platform.m_Key);
    selection.m_Fullscreen = p.m_pMainParam->ReadBool(u"CAMERA", key, selection.m_Fullscreen != 0) ? 1 : 0;
  }
  p.m_pWorld->OnStartup(2);
  if (Succeeded(p.m_pWorld->LoadOptions(p.m_AppName)))
    selection.m_Fullscreen = p.m_pWorld->m_pSharedInfos->m_Fullscreen;
  if (GetKeyState(VK_SHIFT) & 0x8000) selection.m_Fullscreen = 0;
}

bool RegisterWindowClass(HINSTANCE instance) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = WndProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(131));
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = kWindowClass;
  return RegisterClassW(&windowClass) != 0;
}

// Creates the window, loads the world into it, then centres and shows it.
Result OpenWindow(Program& p) {
  const PlatformSelection& selection = p.m_Selection;
  CManagedWorld* world = p.m_pWorld;
  Result r = world->CreateAppWindow(selection.m_Width, selection.m_Height, selection.m_Fullscreen,
                                    selection.m_Resizable, kWindowClass, p.m_AppName, &p.m_Info);
  if (Succeeded(r)) {
    char16_t title[kMaxPath];
    Format(title, u"%s - %s", kWindowClass, p.m_AppName);
    SetWindowTextW(p.m_Info.m_hWnd, title);
    r = world->Load(p.m_Info.m_hWnd, selection.m_Width, selection.m_Height, selection.m_ColorDepth,
                    selection.m_Fullscreen, selection.m_Resizable, selection.m_VSync, 1, kDataFolder, 0xFFFF, 0xFFFF);
  }
  if (Succeeded(r)) r = world->CenterAppWindow(&p.m_Info);
  if (Succeeded(r)) r = world->ShowAppWindow(&p.m_Info);
  return r;
}

// With [WORLD] FRAME_TIMER set, a window timer runs the frames and the loop
// does not sleep; otherwise the loop runs them, sleeping SLEEP_TIMER after each.
void StartFrameTiming(Program& p) {
  p.m_FramePeriod = FrameTimerPeriod(p.m_pWorldParam->ReadInt(u"WORLD", u"FRAME_TIMER", 0));
  p.m_SleepTime = static_cast<uint32_t>(p.m_pWorldParam->ReadInt(u"WORLD", u"SLEEP_TIMER", 0));
  if (p.m_FramePeriod) {
    SetTimer(p.m_Info.m_hWnd, kFrameTimerId, p.m_FramePeriod, nullptr);
    p.m_SleepTime = 0;
  }
}

// Dispatches messages and, while none waits, runs frames; the exit code.
int RunMessageLoop(Program& p) {
  CFramePacer pacer(p.m_SleepTime);
  for (;;) {
    MSG msg;
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT || msg.message == WM_CLOSE) {
        if (p.m_FramePeriod) KillTimer(p.m_Info.m_hWnd, kFrameTimerId);
        // A quit posted because a frame or a display switch failed ends with an error code.
        return msg.message == WM_QUIT && static_cast<int>(msg.wParam) < 0 ? -1 : 0;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
      continue;
    }
    if (p.m_FramePeriod) continue;
    StoreWindowState(p.m_pWorld);
    if (Failed(p.m_pWorld->Run())) return -1;
    pacer.AfterFrame(p.m_pWorld->m_pSharedInfos);
  }
}

// Closes the window and releases everything in order; the exit code.
int ShutDown(Program& p, int exitCode) {
  if (Failed(p.m_pWorld->DestroyAppWindow(&p.m_Info))) {
    UnregisterClassW(kWindowClass, p.m_hInstance);
    return FailStartup(p, EErrorText::eShown, EQuit::ePost);
  }
  UnregisterClassW(kWindowClass, p.m_hInstance);
  ReleaseWorld(p);
  ReleaseParameters(p);
  WriteLog(p.m_LogPath, 0, u"# ENDED.\n");
  return exitCode;
}

}  // namespace

uint32_t FrameTimerPeriod(int32_t frameTimer) {
  return frameTimer > 0 ? static_cast<uint32_t>(1000.0 / frameTimer) : 0;
}

intptr_t WndProc(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  auto* world = static_cast<CManagedWorld*>(GetPropW(window, u"pWorld"));
  if (!world) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_TIMER) {
    StoreWindowState(world);
    if (Failed(world->Run())) PostQuitMessage(-1);
  }
  WorldMessage worldMessage{window, message, wParam, lParam};
  if (Failed(world->OnMessage(&worldMessage))) return -1;
  return DefWindowProcW(window, message, worldMessage.m_wParam, worldMessage.m_lParam);
}

int wWinMain(HINSTANCE instance, HINSTANCE previousInstance, const char16_t* commandLine, int showCommand) {
  return RunProgram(instance, previousInstance, commandLine, showCommand,
                    {BuiltinWorldText, BuiltinWorldTextSize, BuiltinMainText, BuiltinMainTextSize});
}

int RunProgram(HINSTANCE instance, HINSTANCE previousInstance, const char16_t* commandLine, int showCommand,
               const ProgramTexts& texts) {
  if (RaiseRunningInstance(commandLine)) return -1;
  Program p{instance};
  p.m_Info = {instance, previousInstance, commandLine, showCommand, nullptr};
  if (!WrapParameterTexts(p, texts)) return FailStartup(p, EErrorText::eHidden, EQuit::eNone);
  if (!ReadApplicationName(p)) {
    ShowStartupWarning();
    ReleaseParameters(p);
    return -1;
  }
  StartLog(p);
  if (!CreateGameWorld(p)) return FailStartup(p, EErrorText::eHidden, EQuit::eNone);
  if (!OpenMainArchive(p)) return FailStartup(p, EErrorText::eShown, EQuit::eNone);
  if (!ChoosePlatform(p)) return FailStartup(p, EErrorText::eHidden, EQuit::eNone);
  SettleWindowMode(p);
  if (!RegisterWindowClass(instance)) return FailStartup(p, EErrorText::eHidden, EQuit::ePost);
  if (Failed(OpenWindow(p))) {
    p.m_pWorld->DestroyAppWindow(&p.m_Info);
    UnregisterClassW(kWindowClass, instance);
    return FailStartup(p, EErrorText::eShown, EQuit::ePost);
  }
  StartFrameTiming(p);
  return ShutDown(p, RunMessageLoop(p));
}
