#include "engine/frame/WinMain.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/frame/ModuleRegistry.h"
#include "engine/core/Param.h"
#include "engine/core/ParamTexts.h"
#include "engine/frame/SelectPlatform.h"
#include "engine/frame/StartupBox.h"
#include "engine/core/WideString.h"
#include "platform/os/Time.h"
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
  // 1. One instance at a time when started without arguments.
  if (!commandLine || !commandLine[0]) {
    if (HWND running = FindWindowW(kWindowClass, nullptr)) {
      SetForegroundWindow(running);
      ShowWindow(running, SW_SHOW);
      return -1;
    }
  }

  // 2-3. The built-in parameter texts and the application name.
  CParam* worldParam = new CParamStatic(texts.m_WorldText, texts.m_WorldSize);
  CParam* mainParam = new CParamStatic(texts.m_MainText, texts.m_MainSize);
  auto deleteParams = [&] {
    delete worldParam;
    delete mainParam;
  };
  char16_t appName[32] = {};
  mainParam->ReadString(u"PATH", u"APP_NAME", u"", appName, 32);
  if (!appName[0]) {
    ShowStartupWarning();
    deleteParams();
    return -1;
  }

  // 4-5. The log and the world.
  char16_t logPath[kMaxPath];
  Format(logPath, u"%s..\\%s.log", kDataFolder, appName);
  WriteLog(logPath, 0, u"# STARTED...\n");
  CManagedWorld* world = CreateWorld();
  if (!world) {
    ShowStartupError(nullptr);
    deleteParams();
    return -1;
  }
  world->pfHostEvent = HostEventAccepted;
  world->m_bCharsetFont = 1;
  world->m_PlatformIndex = 0;
  SharedInfos* s = world->m_pSharedInfos;
  auto fail = [&](bool withText, bool postQuit) {
    ShowStartupError(withText ? s->m_ErrorText : nullptr);
    world->Unload();
    delete world;
    deleteParams();
    if (postQuit) PostQuitMessage(-1);
    return -1;
  };

  // 6-7. The main archive.
  char16_t packerPath[kMaxPath];
  Format(packerPath, u"%s%s_full_%s.pak", kDataFolder, appName, kPlatformName);
  WriteLog(logPath, 0, u"# RES__PACKER build : \"%s\"\n", packerPath);
  if (Failed(world->SetParameters(worldParam, mainParam, nullptr, packerPath, 0, FindPackerEntry, logPath))) {
    ShowStartupError(s->m_ErrorText);
    delete world;
    deleteParams();
    return -1;
  }

  // 8-11. Modules, the optional dialog, one module per kind.
  RegisterPlatformModules(world);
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
  if (selection.m_AskMeOnStart && Failed(SelectPlatform(&selection, worldParam, world))) {
    WriteLog(logPath, 0, u"# SelectPlatform failed! \"%s\"\n", kDataFolder);
    return fail(false, false);
  }
  if (Failed(ValidPlatform(selection.m_RendererId, selection.m_AudioId, selection.m_InputId, selection.m_NetworkId,
                           s))) {
    static const char16_t* const kLines[3] = {u"# ValidPlatform AUDIO failed! (\"%s\", \"%s\")\n",
                                              u"# ValidPlatform NETWORK failed! (\"%s\", \"%s\")\n",
                                              u"# ValidPlatform RENDERER failed! (\"%s\", \"%s\")\n"};
    const int rows[3] = {eRowAudio, eRowNetwork, eRow3D};
    for (int i = 0; i < 3; ++i) {
      const ModuleDescriptor* d = s->m_SelectedModules[rows[i]].m_pDescriptor;
      WriteLog(logPath, 0, kLines[i], kDataFolder, d ? d->m_LongName : u"");
    }
    return fail(false, false);
  }

  // 12-15. Start-up sizes, the options, Shift for a window.
  const PlatformInfo& platform = kPlatforms[0];
  if (!selection.m_ForceSettings) {
    char16_t key[64];
    Format(key, u"DEFAULT_%s_WIDTH", platform.m_Key);
    selection.m_Width = static_cast<u16>(mainParam->ReadInt(u"CAMERA", key, selection.m_Width));
    Format(key, u"DEFAULT_%s_HEIGHT", platform.m_Key);
    selection.m_Height = static_cast<u16>(mainParam->ReadInt(u"CAMERA", key, selection.m_Height));
    Format(key, u"DEFAULT_%s_FULLSCREEN", platform.m_Key);
    selection.m_Fullscreen = mainParam->ReadBool(u"CAMERA", key, selection.m_Fullscreen != 0) ? 1 : 0;
  }
  world->OnStartup(2);
  if (Succeeded(world->LoadOptions(appName))) selection.m_Fullscreen = s->m_Fullscreen;
  if (GetKeyState(VK_SHIFT) & 0x8000) selection.m_Fullscreen = 0;

  // 16. The window class.
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = WndProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(131));
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = kWindowClass;
  if (!RegisterClassW(&windowClass)) return fail(false, true);

  // 17-20. The window, the world's load, centre and show.
  WindowInfo info{instance, previousInstance, commandLine, showCommand, nullptr};
  Result r = world->CreateAppWindow(selection.m_Width, selection.m_Height, selection.m_Fullscreen,
                                    selection.m_Resizable, kWindowClass, appName, &info);
  if (Succeeded(r)) {
    char16_t title[kMaxPath];
    Format(title, u"%s - %s", kWindowClass, appName);
    SetWindowTextW(info.m_hWnd, title);
    r = world->Load(info.m_hWnd, selection.m_Width, selection.m_Height, selection.m_ColorDepth,
                    selection.m_Fullscreen, selection.m_Resizable, selection.m_VSync, 1, kDataFolder, 0xFFFF, 0xFFFF);
  }
  if (Succeeded(r)) r = world->CenterAppWindow(&info);
  if (Succeeded(r)) r = world->ShowAppWindow(&info);
  if (Failed(r)) {
    world->DestroyAppWindow(&info);
    UnregisterClassW(kWindowClass, instance);
    return fail(true, true);
  }

  // Frame timing and the message loop.
  const uint32_t period = FrameTimerPeriod(worldParam->ReadInt(u"WORLD", u"FRAME_TIMER", 0));
  uint32_t sleepTime = static_cast<uint32_t>(worldParam->ReadInt(u"WORLD", u"SLEEP_TIMER", 0));
  if (period) {
    SetTimer(info.m_hWnd, kFrameTimerId, period, nullptr);
    sleepTime = 0;
  }
  int exitCode = 0;
  for (;;) {
    MSG msg;
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT || msg.message == WM_CLOSE) {
        if (period) KillTimer(info.m_hWnd, kFrameTimerId);
        // A quit posted because a frame or a display switch failed ends with an error code.
        if (msg.message == WM_QUIT && static_cast<int>(msg.wParam) < 0) exitCode = -1;
        break;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
      continue;
    }
    if (!period) {
      StoreWindowState(world);
      if (Failed(world->Run())) {
        exitCode = -1;
        break;
      }
      if (sleepTime) OsSleep(sleepTime);
    }
  }

  // Shut-down.
  if (Failed(world->DestroyAppWindow(&info))) {
    UnregisterClassW(kWindowClass, instance);
    return fail(true, true);
  }
  UnregisterClassW(kWindowClass, instance);
  world->Unload();
  delete world;
  deleteParams();
  WriteLog(logPath, 0, u"# ENDED.\n");
  return exitCode;
}
