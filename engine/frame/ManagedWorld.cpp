/*
 * Joins the world to its window, its data sources and its services. Window messages enter through
 * OnMessage, which handles display and focus events and maps move and left-button points to the
 * virtual screen before the base world and the touch handlers see them. Data requests go through
 * OpenResourceStream, which chooses archive, static memory or file by bits 12-15 of m_AppFlags, so
 * SetAppInfo has to run before anything is loaded by those flags. Unload releases the font, the
 * services and the external data before the base world.
 */
#include "engine/frame/ManagedWorld.h"

#include <cmath>
#include <new>

#include "engine/3d/Engine3D.h"
#include "engine/3d/Font.h"
#include "engine/3d/MainFont.h"
#include "engine/3d/View.h"
#include "engine/core/DataStream.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/frame/ModuleRegistry.h"
#include "engine/core/Param.h"
#include "engine/core/RawHeader.h"
#include "engine/core/Utility.h"
#include "engine/core/WideString.h"
#include "engine/services/Brightness.h"
#include "engine/services/ExtraPlatform.h"
#include "engine/services/MusicManager.h"
#include "engine/services/Screenshot.h"
#include "engine/services/SoundsManager.h"
#include "engine/services/StringsManager.h"
#include "platform/win/Gamma.h"
#include "platform/win/Window.h"

namespace {

// Takes one four-bit field out of the flags: 0x2400 shifted by 12 gives 2.
u32 SourceKind(u32 appFlags, int shift) { return (appFlags >> shift) & 0xF; }

// The external parameter file just allocated; a null one is stored as an
// allocation failure.
Result KeptParam(SharedInfos* s, CParam* param) {
  if (param) return eOK;
  s->m_LastError = eOutOfMemory;
  return eOutOfMemory;
}

// A stream over a resource, allocated without throwing; null (and the
// failure stored) when there is no memory for it.
template <typename Stream, typename... Args>
CDataStream* NewStream(SharedInfos* s, Args... args) {
  CDataStream* stream = new (std::nothrow) Stream(eStreamRead, args...);
  if (!stream) s->m_LastError = eOutOfMemory;
  return stream;
}

// The services' way to the data files: this world's resource streams.
CDataStream* OpenWorldResource(void* world, const char16_t* name, i32 where) {
  return static_cast<CManagedWorld*>(world)->OpenResourceStream(name, where);
}

// The record carries this world as an untyped pointer that OpenWorldResource casts back, so a
// service may open streams through it only while the world exists.
ResourceAccess WorldFiles(CManagedWorld* world) { return {SourceKind(world->m_AppFlags, 12), OpenWorldResource, world}; }

bool ReadWindowGammaRamp(HWND window, u16* ramp) { return WinGetWindowGammaRamp(window, ramp) != FALSE; }
bool WriteWindowGammaRamp(HWND window, const u16* ramp) { return WinSetWindowGammaRamp(window, ramp) != FALSE; }

// The GL kinds of renderer copy the screen into power-of-two textures.
bool CopiesIntoPowerOfTwo(const ModuleDescriptor* renderer) {
  if (!renderer || !renderer->m_ShortName) return false;
  for (const char16_t* kind : {u"GL", u"GLES", u"PSGL", u"PSPGU"})
    if (WStrCmp(renderer->m_ShortName, kind) == 0) return true;
  return false;
}

// Unloads and deletes a service the world owns, and forgets it.
template <class Service>
void DropService(Service*& service) {
  // The pointer comes in by reference so that the world's own member becomes null; dropping the
  // same service again then does nothing, which lets loaders and Unload call this in any state.
  if (!service) return;
  service->Unload();
  delete service;
  service = nullptr;
}

Result OutOfMemory(SharedInfos* shared) {
  shared->m_LastError = eOutOfMemory;
  return eOutOfMemory;
}

}  // namespace

// The initial value of pfHostEvent, so the callback can be called without a null test before a
// host sets its own; it answers every event with failure.
Result DefaultHostEvent(i32, i32) { return eFailed; }

CManagedWorld::CManagedWorld() = default;

CManagedWorld::~CManagedWorld() {
  // Covers a world destroyed without Unload as far as the external data goes. The font and the
  // services are released in Unload, so that has to run first when they were loaded.
  ClosePacker(&m_ExternalPacker);
  delete m_pExternalParam;
}

Result CManagedWorld::Load(HWND window, u16 width, u16 height, u8 colorDepth, u8 fullscreen, u8 resizable, u8 vsync,
                           u32 orientation, const char16_t* dataPath, u16 virtualWidth, u16 virtualHeight) {
  SharedInfos* s = m_pSharedInfos;
  u16 w = width, h = height;
  // A virtual size of 0 or 0xFFFF in either direction counts as not given: the ratios stay
  // untouched and the base world gets the real size. Otherwise the ratio is real over virtual, so
  // 1280 by 960 shown for 640 by 480 gives 2.0 both ways, and dividing by it passes 640 by 480 on
  // to the base world.
  if (virtualWidth != 0xFFFF && virtualHeight != 0xFFFF && virtualWidth && virtualHeight) {
    s->m_ScreenRatio[0] = static_cast<f32>(width) / static_cast<f32>(virtualWidth);
    s->m_ScreenRatio[1] = static_cast<f32>(height) / static_cast<f32>(virtualHeight);
    s->m_ScreenRatio[2] = 1.0f;
    w = static_cast<u16>(std::floor(static_cast<f32>(width) / s->m_ScreenRatio[0]));
    h = static_cast<u16>(std::floor(static_cast<f32>(height) / s->m_ScreenRatio[1]));
  }
  if (Failed(CWorld::Load(window, w, h, colorDepth, fullscreen, resizable, vsync, orientation, dataPath, virtualWidth,
                          virtualHeight)))
    return eFailed;
  // Without a main parameter file the factor keeps its value, 1.0 unless changed; Move multiplies
  // the frame factor by it.
  if (s->m_pMainParam) m_SpeedFactor = s->m_pMainParam->ReadFloat(u"CAMERA", u"SPEED_FACTOR", 1.0f);
  return eOK;
}

void CManagedWorld::SetAppInfo(u32 appFlags, const char16_t* collectionName, const char16_t* appName,
                               const char16_t* dataPath, i32 fileNameSkip) {
  m_AppFlags = appFlags;
  WStrCopy(m_CollectionName, collectionName);
  WStrCopy(m_AppName, appName);
  // Made from m_AppName after that was cut to 31 units, so both forms hold the same shortened
  // name. OpenRawFile checks data headers against the narrow one, so a different name here makes
  // those files fail to open.
  WideToNarrow(m_AppName, m_AppNameNarrow, sizeof m_AppNameNarrow);
  WStrCopy(m_pSharedInfos->m_DataPath, dataPath);
  m_pSharedInfos->m_FileNameSkip = fileNameSkip;
}

WindowRect CManagedWorld::ComputeAppWindowRect(u16 width, u16 height, u8 fullscreen, u8 resizable) const {
  RECT r{0, 0, width, height};
  // The rectangle grows outward from a client area at 0,0. A framed style therefore gives a
  // negative left and top, and right minus left is the outer width that leaves the wanted client
  // width. The full-screen style has no border, so its rectangle stays as it was.
  AdjustWindowRect(&r, fullscreen ? kStyleFullscreen : resizable ? kStyleResizable : kStyleFixed, FALSE);
  return {r.left, r.top, r.right, r.bottom};
}

Result CManagedWorld::CreateAppWindow(u16 width, u16 height, u8 fullscreen, u8 resizable, const char16_t* className,
                                      const char16_t* appName, WindowInfo* info) {
  const WindowRect r = ComputeAppWindowRect(width, height, fullscreen, resizable);
  char16_t title[kMaxPath];
  Format(title, u"%s - %s", className, appName);
  const u32 style = fullscreen ? kStyleFullscreen : resizable ? kStyleResizable : kStyleFixed;
  HWND window = CreateWindowExW(0, className, title, style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                GetDesktopWindow(), nullptr, info ? info->m_hInstance : nullptr, nullptr);
  // Stored even when creation failed, so the record never keeps the handle of an earlier window.
  if (info) info->m_hWnd = window;
  if (!window) {
    m_pSharedInfos->m_LastError = eWindowFailed;
    return eWindowFailed;
  }
  // Lets code that has only the window handle find the world. The property is set after
  // CreateWindowExW returns, so messages sent during creation, such as WM_CREATE, do not find it
  // yet. DestroyAppWindow takes it off again before the window goes.
  SetPropW(window, u"pWorld", this);
  return eOK;
}

Result CManagedWorld::ShowAppWindow(WindowInfo* info) {
  // Kept before the check and used later by SwitchFullscreen, so the record has to live as long as
  // the world may switch modes.
  m_pWindowInfo = info;
  if (!info || !info->m_hWnd) return eFailed;
  ShowWindow(info->m_hWnd, SW_SHOW);
  UpdateWindow(info->m_hWnd);
  SetFocus(info->m_hWnd);
  return eOK;
}

Result CManagedWorld::CenterAppWindow(WindowInfo* info) {
  if (m_pSharedInfos->m_Fullscreen || !info || !info->m_hWnd) return eOK;
  RECT r;
  GetWindowRect(info->m_hWnd, &r);
  const auto width = static_cast<u16>(r.right - r.left), height = static_cast<u16>(r.bottom - r.top);
  const auto screenW = static_cast<u16>(GetSystemMetrics(SM_CXSCREEN));
  const auto screenH = static_cast<u16>(GetSystemMetrics(SM_CYSCREEN));
  // The shift is added to the present corner: a window 800 wide at left -8 on a 1920 wide screen
  // moves to -8 + 560 = 552. A window larger than the screen in either direction stays where it
  // is.
  if (width <= screenW && height <= screenH)
    SetWindowPos(info->m_hWnd, HWND_NOTOPMOST, r.left + (screenW - width) / 2, r.top + (screenH - height) / 2, width,
                 height, SWP_SHOWWINDOW);
  return eOK;
}

Result CManagedWorld::DestroyAppWindow(WindowInfo* info) {
  if (!info || !info->m_hWnd) return eOK;
  // The player's close box destroys the window before the loop ends: a
  // window that is already gone is no failure.
  const bool alive = IsWindow(info->m_hWnd);
  if (alive) RemovePropW(info->m_hWnd, u"pWorld");
  const bool destroyed = !alive || DestroyWindow(info->m_hWnd);
  // Cleared whether or not the destruction worked, so a second call finds no window and returns
  // eOK.
  info->m_hWnd = nullptr;
  return destroyed ? eOK : eFailed;
}

Result CManagedWorld::SwitchFullscreen(const char16_t* className, const char16_t* appName, u8 fullscreen) {
  SharedInfos* s = m_pSharedInfos;
  // Both sides are reduced to true or false first, so any two non-zero values count as the same
  // mode and nothing is rebuilt.
  if ((fullscreen != 0) == (s->m_Fullscreen != 0)) return eOK;
  // Has to be set before the old window goes: DestroyWindow sends WM_DESTROY before it returns,
  // and OnMessage would post a quit for it. It also keeps OnActivate from changing the display
  // mode while windows are swapped.
  s->m_DisplaySwitching = 1;
  // The renderer closes its display while the old window still exists; only then is the window
  // replaced and the display set up again on the new handle.
  if (!m_p3DEngine || Failed(m_p3DEngine->CloseDisplay(1))) return eFailed;
  WindowInfo* info = m_pWindowInfo;
  if (!info || Failed(DestroyAppWindow(info))) return eFailed;
  if (Failed(CreateAppWindow(s->m_VirtualWidth, s->m_VirtualHeight, fullscreen, s->m_Resizable, className, appName,
                             info)))
    return eFailed;
  // The handle has changed with the new window, so the shared copy is renewed before the renderer
  // is given the new mode.
  s->m_hWnd = info->m_hWnd;
  if (Failed(m_p3DEngine->SetDisplayMode(info->m_hWnd, s->m_VirtualWidth, s->m_VirtualHeight, fullscreen,
                                         s->m_ColorDepth, 1)))
    return eFailed;
  CenterAppWindow(info);
  ShowAppWindow(info);
  s->m_DisplaySwitching = 0;
  // Posted rather than sent, so it is handled after the switch is complete; OnMessage answers it
  // with ConfineCursor, which clips or frees the cursor for the new mode.
  PostMessageW(info->m_hWnd, WM_SETCURSOR, 0, 0);
  return eOK;
}

void CManagedWorld::MapPointer(u32 lParam, f32* x, f32* y) const {
  const SharedInfos* s = m_pSharedInfos;
  // The low half is x and the high half y, both taken as unsigned. Dividing by the screen ratio
  // turns window pixels into virtual ones: with a ratio of 2.0, pixel 101 becomes 50.
  const f32 px = static_cast<f32>(lParam & 0xFFFF), py = static_cast<f32>(lParam >> 16);
  const f32 vx = std::floor(px / s->m_ScreenRatio[0]), vy = std::floor(py / s->m_ScreenRatio[1]);
  const f32 W = s->m_VirtualWidth, H = s->m_VirtualHeight;
  // The view's orientation wins; the shared value serves while there is no renderer or no view
  // yet.
  const i32 orientation = (m_p3DEngine && m_p3DEngine->GetView()) ? m_p3DEngine->GetView()->GetOrientation()
                                                                 : static_cast<i32>(s->m_Orientation);
  // With W 640, H 480 and the virtual point (100, 50), case 2 gives (540, 430), case 3 gives (50,
  // 540), case 4 gives (430, 100), and any other value leaves the point alone. Cases 3 and 4 swap
  // the axes, which is why x is then measured against H and y against W.
  switch (orientation) {
    case 2: *x = W - vx, *y = H - vy; break;
    case 3: *x = vy, *y = W - vx; break;
    case 4: *x = H - vy, *y = vx; break;
    default: *x = vx, *y = vy; break;
  }
}

// Results of the base handler are dropped: eFailed comes back just for a null message or an
// activation that could not give the desktop its display back.
Result CManagedWorld::OnMessage(WorldMessage* message) {
  SharedInfos* s = m_pSharedInfos;
  if (!message) return eFailed;
  switch (message->m_Message) {
    case WM_DESTROY:
      // A display switch destroys and re-creates the window: no quit then.
      if (!s->m_DisplaySwitching) PostQuitMessage(0);
      break;
    case WM_SIZE:
      ResizeFromMessage(*message);
      break;
    case WM_ACTIVATE:
      return OnActivate(*message);
    case WM_SETFOCUS:
      // Pairs with the WM_KILLFOCUS case: brightness is applied again when the window gains focus,
      // after the ramp was restored when it lost it.
      if (m_pBrightnessManager) m_pBrightnessManager->SetBrightness(kKeepBrightness);
      break;
    case WM_KILLFOCUS:
      if (m_pBrightnessManager) m_pBrightnessManager->RestoreGammaRamp();
      break;
    case WM_CANCELMODE:
      if (s->m_Fullscreen) ShowWindow(message->m_hWnd, SW_MINIMIZE);
      break;
    case WM_SETCURSOR:
      ConfineCursor(message->m_hWnd);
      break;
    case WM_SYSKEYDOWN:
      OnAltEnter(*message);
      break;
    case WM_SYSKEYUP:
      m_bAltEnterLatch = false;
      break;
    case WM_KEYDOWN:
    case WM_RBUTTONDOWN:
      // The flag holds back key presses as well as mouse messages until the next Move clears it.
      if (!m_bIgnoreMouse) CWorld::OnMessage(message);
      break;
    case WM_MOUSEMOVE:
      if (!m_bIgnoreMouse) OnPointerMove(message);
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      if (!m_bIgnoreMouse) OnLeftButton(message);
      break;
    case WM_MOUSEWHEEL:
      if (!m_bIgnoreMouse) OnWheel(message);
      break;
    default:
      CWorld::OnMessage(message);
      break;
  }
  return eOK;
}

void CManagedWorld::ResizeFromMessage(const WorldMessage& message) {
  const auto lParam = static_cast<u32>(message.m_lParam);
  const auto width = static_cast<u16>(lParam & 0xFFFF), height = static_cast<u16>(lParam >> 16);
  // A minimized window reports no size; keep the last one (no ratio of 0).
  if (message.m_wParam != SIZE_MINIMIZED && width && height) CWorld::OnSize(width, height);
}

// Only in full screen, and not while a switch re-creates the window.
Result CManagedWorld::OnActivate(const WorldMessage& message) {
  const SharedInfos* s = m_pSharedInfos;
  if (!s->m_Fullscreen || s->m_DisplaySwitching) return eOK;
  // The lowest bit is set for WA_ACTIVE but not for WA_CLICKACTIVE.
  if (message.m_wParam & 1) {
    RestoreGameDisplay(message.m_hWnd);
  } else if (Failed(RestoreDesktopDisplay(message.m_hWnd))) {
    return eFailed;
  }
  PostMessageW(message.m_hWnd, WM_SETCURSOR, 0, 0);
  return eOK;
}

// The game's display mode again, and the window restored over all of it.
void CManagedWorld::RestoreGameDisplay(HWND window) {
  const SharedInfos* s = m_pSharedInfos;
  DEVMODEW mode{};
  mode.dmSize = kDevModeSizeWin32;
  mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
  mode.dmPelsWidth = s->m_VirtualWidth;
  mode.dmPelsHeight = s->m_VirtualHeight;
  mode.dmBitsPerPel = s->m_ColorDepth;
  // CDS_FULLSCREEN makes the mode temporary: it is not written to the registry, so the null call
  // in RestoreDesktopDisplay can return to the desktop's own mode.
  ChangeDisplaySettingsW(&mode, CDS_FULLSCREEN);
  // Restored after the mode change, so the window comes up on a screen that already has the game's
  // size.
  ShowWindow(window, SW_RESTORE);
  const WindowRect r = ComputeAppWindowRect(s->m_VirtualWidth, s->m_VirtualHeight, 1, s->m_Resizable);
  SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, 0);
}

// A Direct3D renderer lets its display go first; then the desktop gets its
// own mode back and the game waits minimized.
Result CManagedWorld::RestoreDesktopDisplay(HWND window) {
  const SharedInfos* s = m_pSharedInfos;
  // If the renderer cannot close its display, the function stops before touching the desktop mode
  // or the window, and OnMessage reports the failure.
  if (IsDirect3DRenderer(s->m_SelectedModules[eRow3D].m_pDescriptor) && m_p3DEngine &&
      Failed(m_p3DEngine->CloseDisplay(1)))
    return eFailed;
  ChangeDisplaySettingsW(nullptr, 0);
  ShowWindow(window, SW_MINIMIZE);
  return eOK;
}

// In full screen the cursor stays inside the window; in a window it is free.
void CManagedWorld::ConfineCursor(HWND window) {
  if (m_pSharedInfos->m_Fullscreen) {
    // ClipCursor expects screen coordinates, which is what GetWindowRect returns; a client
    // rectangle would have to be converted first.
    RECT r;
    GetWindowRect(window, &r);
    ClipCursor(&r);
  } else {
    ClipCursor(nullptr);
  }
  ShowCursor(TRUE);
}

// The first press of Alt+Enter (an odd repeat count) switches between full
// screen and window; a switch that fails ends the program. Holding the keys
// switches once: only the key release re-arms the latch.
void CManagedWorld::OnAltEnter(const WorldMessage& message) {
  const auto lParam = static_cast<u32>(message.m_lParam);
  if (message.m_wParam != VK_RETURN || !(lParam & 1) || m_bAltEnterLatch) return;
  // The collection name is passed as the class name, so the new window depends on a window class
  // registered under it.
  if (Failed(SwitchFullscreen(m_CollectionName, m_AppName, m_pSharedInfos->m_Fullscreen ? 0 : 1)))
    PostQuitMessage(-1);
  m_bAltEnterLatch = true;
}

void CManagedWorld::MapMessagePoint(WorldMessage* message, f32* x, f32* y) const {
  MapPointer(static_cast<u32>(message->m_lParam), x, y);
  // Writes the mapped point back with y in the high half, so the base handler reads virtual
  // coordinates. The mask keeps a negative x out of y's half: x -1 and y 2 give 0x0002FFFF.
  // Because the message itself changes, it must be mapped only once.
  message->m_lParam = static_cast<intptr_t>((static_cast<u32>(static_cast<i32>(*y)) << 16) |
                                            (static_cast<u32>(static_cast<i32>(*x)) & 0xFFFF));
}

// Only a point strictly inside the virtual screen moves the pointer.
void CManagedWorld::OnPointerMove(WorldMessage* message) {
  const SharedInfos* s = m_pSharedInfos;
  f32 x, y;
  MapMessagePoint(message, &x, &y);
  if (x > 0 && y > 0 && x < s->m_VirtualWidth && y < s->m_VirtualHeight) {
    CWorld::OnMessage(message);
    // The mouse plays the part of a single finger, so moves, presses and releases all use touch id
    // 0.
    OnTouchMove(x, y, 0);
  }
}

void CManagedWorld::OnLeftButton(WorldMessage* message) {
  f32 x, y;
  MapMessagePoint(message, &x, &y);
  // Unlike a move, a press or release is passed on wherever it falls, so letting the button go
  // outside the virtual screen still ends the touch.
  CWorld::OnMessage(message);
  if (message->m_Message == WM_LBUTTONDOWN) OnTouchBegin(x, y, 0);
  else OnTouchEnd(x, y, 0);
}

// A positive wheel delta zooms in, any other out.
void CManagedWorld::OnWheel(WorldMessage* message) {
  CWorld::OnMessage(message);
  // The delta is a signed number in the high half of wParam, and the cast to i16 keeps its sign:
  // 0xFF88 becomes -120 and zooms out. Its size does not matter, so one message is one step. The
  // point is not mapped, since a wheel message carries screen rather than client coordinates.
  const auto delta = static_cast<i16>((message->m_wParam >> 16) & 0xFFFF);
  OnZoom(delta > 0 ? 0.05f : -0.05f);
}

Result CManagedWorld::Move() {
  // Scaled before the base world moves, so that step already runs at the adjusted speed. The
  // product is stored in place, so the frame factor has to be set anew for each frame; otherwise a
  // speed factor of 1.5 would grow to 2.25 on the second Move.
  m_pSharedInfos->m_FrameFactor *= m_SpeedFactor;
  CWorld::Move();
  // Cleared after the base world has moved, so a hold on the mouse set during that step ends here
  // too.
  m_bIgnoreMouse = 0;
  if (m_pExtraPlatform) m_pExtraPlatform->Update();
  return eOK;
}

// The brightness pass comes last: it scales everything the frame holds.
void CManagedWorld::Render() {
  if (m_pExtraPlatform) m_pExtraPlatform->Render();
  if (m_pBrightnessManager) m_pBrightnessManager->Render();
}

Result CManagedWorld::LoadFont(u8 forceCharset) {
  return LoadMainFont(m_pSharedInfos, forceCharset, m_AppFlags, &m_ExternalPacker, &m_pFont, &m_FontType);
}

Result CManagedWorld::LoadScreenshot() {
  // A repeated call starts afresh with a new object. If Load then fails, the object stays in the
  // member until the next call or Unload drops it.
  DropService(m_pScreenshot);
  m_pScreenshot = new (std::nothrow) CScreenshot(m_pSharedInfos);
  if (!m_pScreenshot) return OutOfMemory(m_pSharedInfos);
  m_pScreenshot->m_bPowerOfTwo = CopiesIntoPowerOfTwo(m_pSharedInfos->m_SelectedModules[eRow3D].m_pDescriptor);
  return Failed(m_pScreenshot->Load(m_AppFlags)) ? eFailed : eOK;
}

Result CManagedWorld::LoadBrightnessManager() {
  DropService(m_pBrightnessManager);
  m_pBrightnessManager = new (std::nothrow) CBrightnessManager(m_pSharedInfos);
  if (!m_pBrightnessManager) return OutOfMemory(m_pSharedInfos);
  m_pBrightnessManager->m_PlatformIndex = m_PlatformIndex;
  // The service receives the window gamma calls as function pointers, set before Load so that they
  // are in place when it runs.
  m_pBrightnessManager->pfReadRamp = ReadWindowGammaRamp;
  m_pBrightnessManager->pfWriteRamp = WriteWindowGammaRamp;
  m_pBrightnessManager->m_bPowerOfTwo =
      CopiesIntoPowerOfTwo(m_pSharedInfos->m_SelectedModules[eRow3D].m_pDescriptor);
  return m_pBrightnessManager->Load();
}

Result CManagedWorld::LoadStringsManager() {
  // Unlike the screenshot and brightness loaders, a second call keeps the manager already there
  // and reports success.
  if (m_pStringsManager) return eOK;
  m_pStringsManager = new (std::nothrow) CStringsManager(m_pSharedInfos);
  if (!m_pStringsManager) return OutOfMemory(m_pSharedInfos);
  m_pStringsManager->m_Files = WorldFiles(this);
  return m_pStringsManager->Load();
}

Result CManagedWorld::LoadSoundsManager() {
  // Running without an audio engine is no failure: the result is eOK and m_pSoundsManager stays
  // null, so its users have to test it.
  if (!m_pAudioEngine || m_pSoundsManager) return eOK;
  m_pSoundsManager = new (std::nothrow) CSoundsManager(m_pSharedInfos);
  if (!m_pSoundsManager) return OutOfMemory(m_pSharedInfos);
  m_pSoundsManager->m_Files = WorldFiles(this);
  return m_pSoundsManager->Load();
}

Result CManagedWorld::LoadMusicManager() {
  // Silent running is accepted here as well, but with an audio engine present a second call
  // replaces the manager instead of keeping it.
  if (!m_pAudioEngine) return eOK;
  DropService(m_pMusicManager);
  m_pMusicManager = new (std::nothrow) CMusicManager(m_pSharedInfos);
  if (!m_pMusicManager) return OutOfMemory(m_pSharedInfos);
  return m_pMusicManager->Load();
}

Result CManagedWorld::LoadExtraPlatform(u32 flags) {
  DropService(m_pExtraPlatform);
  m_pExtraPlatform = new (std::nothrow) CExtraPlatform(m_pSharedInfos);
  if (!m_pExtraPlatform) return OutOfMemory(m_pSharedInfos);
  return m_pExtraPlatform->Load(flags);
}

Result CManagedWorld::OpenPointerDevice() { return eFailed; }
Result CManagedWorld::OpenSecondInputDevice() { return eFailed; }

// Whether the archive opened shows afterwards in m_ExternalPacker.m_File, which the lookups test
// before they use it.
Result CManagedWorld::LoadExternalPacker(const char16_t* path) {
  // A missing external archive is no failure: only the main one is searched then.
  OpenPacker(&m_ExternalPacker, path, 0);
  return eOK;
}

Result CManagedWorld::LoadExternalParam_FromPacker(const char16_t* name) {
  SharedInfos* s = m_pSharedInfos;
  if (SourceKind(m_AppFlags, 12) != eResPacker) return eFailed;
  // An open external archive replaces the main one here: a name missing from it is not looked for
  // in the main archive, unlike in OpenResourceStream.
  PackerEntry* packer = m_ExternalPacker.m_File ? &m_ExternalPacker : &s->m_Packer;
  if (!packer->m_File || Failed(FindPackerEntry(name, packer))) {
    WriteLog(s->m_LogPath, 0, u"# CManagedWorld::LoadExternalParam_FromPacker failed! \"%s\" is missing !!!\n", name);
    return eFailed;
  }
  // Deleted only after the new entry was found, so a failed lookup leaves the earlier parameters
  // in use.
  delete m_pExternalParam;
  m_pExternalParam = new (std::nothrow) CParamPacker(name, FindPackerEntry, packer);
  return KeptParam(s, m_pExternalParam);
}

Result CManagedWorld::LoadExternalParam_FromStatic(const char16_t* name) {
  SharedInfos* s = m_pSharedInfos;
  // The order of the tests matters: the callback is called only for the static source kind and
  // only when it is set. It fills the shared m_StaticResource, which the next static lookup
  // overwrites, so the data pointer and size are taken from it right away.
  if (SourceKind(m_AppFlags, 12) != eResStatic || !s->pfGetResStatic ||
      Failed(s->pfGetResStatic(name, &s->m_StaticResource))) {
    WriteLog(s->m_LogPath, 0, u"# CManagedWorld::LoadExternalParam_FromStatic failed! Can't retrieve external param \"%s\"\n",
             name);
    return eFailed;
  }
  delete m_pExternalParam;
  m_pExternalParam =
      new (std::nothrow) CParamStatic(static_cast<const char*>(s->m_StaticResource.m_pData), s->m_StaticResource.m_Size);
  return KeptParam(s, m_pExternalParam);
}

Result CManagedWorld::LoadExternalParam_FromFile(const char16_t* path) {
  // There is no test of the source kind and no lookup first, so the earlier parameters go in any
  // case. eOK tells only that the new object was allocated, not that the file held anything.
  delete m_pExternalParam;
  m_pExternalParam = new (std::nothrow) CParamFile(path);
  return KeptParam(m_pSharedInfos, m_pExternalParam);
}

CDataStream* CManagedWorld::OpenResourceStream(const char16_t* name, i32 where) {
  SharedInfos* s = m_pSharedInfos;
  CDataStream* stream = nullptr;
  // The caller owns the stream returned and has to close and delete it. Null covers a missing
  // name, an unknown source kind, lack of memory and a failed Open alike.
  switch (SourceKind(m_AppFlags, 12)) {
    case eResPacker:
      // The external archive is searched first and the main one second. With where 2 an open
      // external archive is the last word, but if none is open the main archive is still searched.
      // The stream gets the address of the archive's m_File, so it must be closed before that
      // archive is.
      if (m_ExternalPacker.m_File && Succeeded(FindPackerEntry(name, &m_ExternalPacker)))
        stream = NewStream<CPackerStream>(s, &m_ExternalPacker.m_File);
      else if (where == 2 && m_ExternalPacker.m_File)
        return nullptr;
      else if (s->m_Packer.m_File && Succeeded(FindPackerEntry(name, &s->m_Packer)))
        stream = NewStream<CPackerStream>(s, &s->m_Packer.m_File);
      break;
    case eResStatic:
      if (s->pfGetResStatic && Succeeded(s->pfGetResStatic(name, &s->m_StaticResource)))
        stream = NewStream<CMemoryStream>(s, s->m_StaticResource.m_pData, s->m_StaticResource.m_Size);
      break;
    case eResFile:
      // No lookup is made for plain files; a missing one shows up when Open fails below.
      stream = NewStream<CFileStream>(s, name);
      break;
    default:
      break;
  }
  if (stream && Failed(stream->Open())) {
    stream->Close();
    delete stream;
    stream = nullptr;
  }
  return stream;
}

CDataStream* CManagedWorld::OpenRawFile(const char16_t* name, u16 version, const char16_t*, i32 where) {
  SharedInfos* s = m_pSharedInfos;
  CDataStream* stream = OpenResourceStream(name, where);
  if (!stream) {
    WStrCopy(s->m_ErrorText, u"Invalid construction,\na new construction must be made");
    return nullptr;
  }
  const ERawHeaderCheck check = ReadRawHeader(stream, version, m_AppNameNarrow);
  // The stream passes to the caller still open; any other result of the check ends with it closed
  // and deleted below.
  if (check == eRawHeaderOK) return stream;
  // Only a changed version states its reason; a short, oversized or foreign
  // header leaves the stored text to the caller's own report.
  if (check == eRawHeaderVersion)
    WStrCopy(s->m_ErrorText, u"The raw version files changed,\na new construction must be made");
  stream->Close();
  delete stream;
  return nullptr;
}

Result CManagedWorld::Unload() {
  // The font is taken down with Release rather than Unload, so DropService does not fit it.
  if (m_pFont) {
    m_pFont->Release();
    delete m_pFont;
    m_pFont = nullptr;
  }
  // The services were built on the shared block and the world's engines, so they go before the
  // base world is unloaded at the end.
  DropService(m_pScreenshot);
  DropService(m_pBrightnessManager);
  DropService(m_pStringsManager);
  DropService(m_pSoundsManager);
  DropService(m_pMusicManager);
  DropService(m_pExtraPlatform);
  // Closed after the services, because strings and sounds can open streams on this archive through
  // WorldFiles.
  ClosePacker(&m_ExternalPacker);
  delete m_pExternalParam;
  // The destructor deletes this pointer as well, so it has to be null by then.
  m_pExternalParam = nullptr;
  return CWorld::Unload();
}
