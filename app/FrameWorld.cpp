#include "app/FrameWorld.h"

#include "engine/core/Param.h"
#include "engine/frame/WinMain.h"

Result CFrameWorld::Load(HWND window, u16 width, u16 height, u8 colorDepth, u8 fullscreen, u8 resizable, u8 vsync,
                         u32 orientation, const char16_t* dataPath, u16, u16) {
  // The design size of every layout is the main text's default size.
  CParam* main = m_pSharedInfos->m_pMainParam;
  const u16 virtualWidth = main ? main->ReadUShort(u"CAMERA", u"DEFAULT_WIDTH", 1024) : 1024;
  const u16 virtualHeight = main ? main->ReadUShort(u"CAMERA", u"DEFAULT_HEIGHT", 768) : 768;
  return CManagedWorld::Load(window, width, height, colorDepth, fullscreen, resizable, vsync, orientation, dataPath,
                             virtualWidth, virtualHeight);
}

Result CFrameWorld::LoadOptions(const char16_t* appName) {
  SetAppInfo(0x2422, kWindowClass, appName, kDataFolder, 0);
  return eFailed;  // no options file is read: the start-up choices stand
}
