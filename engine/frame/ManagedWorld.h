// The application world: a CWorld that also owns the window, switches
// between full screen and window, maps pointer messages to the virtual
// screen and its orientation and turns them into touch-style calls, and
// creates the engine services, the external archive and the external
// parameter file. The game world derives from it and fills in the pure
// operations.
#pragma once

#include "engine/frame/World.h"
#include "platform/os/WinTypes.h"

class CDataStream;
class CVellFont;
class CScreenshot;
class CBrightnessManager;
class CStringsManager;
class CSoundsManager;
class CMusicManager;
class CExtraPlatform;

// The start-up's window record (owned by wWinMain).
struct WindowInfo {
  HINSTANCE m_hInstance;
  HINSTANCE m_hPrevInstance;
  const char16_t* m_CommandLine;
  i32 m_ShowCommand;
  HWND m_hWnd;  // filled by CreateAppWindow, cleared by DestroyAppWindow
};

struct WindowRect {
  i32 left, top, right, bottom;
};

struct TextStyle {
  f32 m_ScaleX, m_ScaleY;
  ColorARGB m_Color;
};

using HostEventCallback = Result (*)(i32 code, i32 value);
Result DefaultHostEvent(i32 code, i32 value);

// Window styles: full screen, windowed and resizable, windowed of fixed size.
inline constexpr u32 kStyleFullscreen = 0x96080000u;
inline constexpr u32 kStyleResizable = 0x06CF0000u;
inline constexpr u32 kStyleFixed = 0x06CA0000u;

class CManagedWorld : public CWorld {
 public:
  CManagedWorld();
  ~CManagedWorld() override;

  Result Load(HWND window, u16 width, u16 height, u8 colorDepth, u8 fullscreen, u8 resizable, u8 vsync,
              u32 orientation, const char16_t* dataPath, u16 virtualWidth, u16 virtualHeight) override;
  Result Unload() override;
  Result OnMessage(WorldMessage* message) override;
  Result Move() override;
  void Render() override;

  virtual Result OnStartup(i32 value) = 0;
  virtual Result LoadOptions(const char16_t* appName) = 0;
  virtual Result SaveOptions() = 0;
  virtual void SetOrientation(u32) {}
  virtual void OnTilt(f32, f32, f32) {}
  virtual Result Unused1(i32, i32) { return eOK; }
  virtual Result Unused2(i32) { return eOK; }
  virtual void SetAppInfo(u32 appFlags, const char16_t* collectionName, const char16_t* appName,
                          const char16_t* dataPath, i32 fileNameSkip);
  virtual Result LoadFont(u8 forceCharset);  // the main font, by [MAIN_FONT]
  virtual Result LoadScreenshot();
  virtual Result LoadBrightnessManager();
  virtual Result LoadStringsManager();
  virtual Result LoadSoundsManager();
  virtual Result LoadMusicManager();
  virtual Result LoadExtraPlatform(u32 flags);
  virtual Result OpenPointerDevice();
  virtual Result OpenSecondInputDevice();
  virtual Result Unused3(i32) { return eFailed; }
  virtual Result LoadExternalPacker(const char16_t* path);
  virtual Result LoadExternalParam_FromPacker(const char16_t* name);
  virtual Result LoadExternalParam_FromStatic(const char16_t* name);
  virtual Result LoadExternalParam_FromFile(const char16_t* path);
  virtual void OnTouchBegin(f32 x, f32 y, i32 id) = 0;
  virtual void OnTouchMove(f32 x, f32 y, i32 id) = 0;
  virtual void OnTouchCancel() = 0;
  virtual void OnTouchEnd(f32 x, f32 y, i32 id) = 0;
  virtual void OnPinch() = 0;
  virtual void OnZoom(f32 step) = 0;

  WindowRect ComputeAppWindowRect(u16 width, u16 height, u8 fullscreen, u8 resizable) const;
  Result CreateAppWindow(u16 width, u16 height, u8 fullscreen, u8 resizable, const char16_t* className,
                         const char16_t* appName, WindowInfo* info);
  Result ShowAppWindow(WindowInfo* info);
  Result CenterAppWindow(WindowInfo* info);
  Result DestroyAppWindow(WindowInfo* info);
  Result SwitchFullscreen(const char16_t* className, const char16_t* appName, u8 fullscreen);

  // Streams by the data-file source kind; where 2 searches only the external archive.
  CDataStream* OpenResourceStream(const char16_t* name, i32 where);
  // The same, positioned after a construction header that must match.
  CDataStream* OpenRawFile(const char16_t* name, u16 version, const char16_t* constructionName, i32 where);

  // Maps a packed client point to the virtual screen and the orientation.
  void MapPointer(u32 lParam, f32* x, f32* y) const;

  u8 m_bCharsetFont = 0;
  u32 m_AppFlags = 0x400;        // source kinds: bits 0-3 textures, 12-15 data files
  i32 m_PlatformIndex = 13;      // 13: not set
  f32 m_SpeedFactor = 1.0f;
  u8 m_bIgnoreMouse = 0;         // cleared by every Move
  i32 m_FontType = 3;            // 0 TrueType, 1 glyph, 2 charset, 3 not set
  CVellFont* m_pFont = nullptr;
  u16 m_PopupTextBorder = 0;
  TextStyle m_MenuTextStyle = {0.0f, 0.0f, 0xFFFFFFFFu};
  TextStyle m_GameTextStyle = {0.0f, 0.0f, 0xFFFFFFFFu};
  CScreenshot* m_pScreenshot = nullptr;
  CBrightnessManager* m_pBrightnessManager = nullptr;
  CStringsManager* m_pStringsManager = nullptr;
  CSoundsManager* m_pSoundsManager = nullptr;
  CMusicManager* m_pMusicManager = nullptr;
  CExtraPlatform* m_pExtraPlatform = nullptr;
  PackerEntry m_ExternalPacker;
  CParam* m_pExternalParam = nullptr;
  CObjectBase* m_pPointerDevice = nullptr;       // no input module exists in this program
  CObjectBase* m_pSecondInputDevice = nullptr;
  char16_t m_CollectionName[32] = {};            // also the window class name
  char m_AppNameNarrow[32] = {};                 // compared with every construction header
  char16_t m_AppName[32] = {};
  HostEventCallback pfHostEvent = DefaultHostEvent;
  WindowInfo* m_pWindowInfo = nullptr;

 private:
  // The handlers of OnMessage.
  void ResizeFromMessage(const WorldMessage& message);
  Result OnActivate(const WorldMessage& message);
  void RestoreGameDisplay(HWND window);
  Result RestoreDesktopDisplay(HWND window);
  void ConfineCursor(HWND window);
  void OnAltEnter(const WorldMessage& message);
  void OnPointerMove(WorldMessage* message);
  void OnLeftButton(WorldMessage* message);
  void OnWheel(WorldMessage* message);
  // Maps the message's point and writes the mapped one back into it.
  void MapMessagePoint(WorldMessage* message, f32* x, f32* y) const;

  bool m_bAltEnterLatch = false;  // set by Alt+Enter, cleared by the key release
};
