// Layered-menu files: the construction header, then the element's
// description, the parts and the anchor, read as the game world reads the
// intro and outro menus; a file that reads is then drawn in every way, over
// a picture of four subsets, so that the parts' subset numbers are used.
#include <cstddef>
#include <cstdint>

#include "engine/3d/NullEngine.h"
#include "engine/core/DataStream.h"
#include "engine/core/Math3D.h"
#include "engine/core/RawHeader.h"
#include "engine/core/SharedInfos.h"
#include "engine/core/WorldModules.h"
#include "game/interface/LayeredMenu.h"

namespace {

constexpr CMatrix kIdentity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

// A shared block whose world holds the null renderer, made once.
struct FuzzWorld {
  SharedInfos shared{};
  CWorldModules world;
  C3DMath math;
  C3DEngineNull engine{&shared};
  FuzzWorld() {
    shared.m_pMath = &math;
    shared.m_pWorld = &world;
    shared.m_VirtualWidth = 1024;
    shared.m_VirtualHeight = 768;
    shared.m_FrameFactor = 1.0;
    world.m_pSharedInfos = &shared;
    world.m_p3DEngine = &engine;
  }
};

FuzzWorld& World() {
  static FuzzWorld* world = new FuzzWorld();
  return *world;
}

struct Host : CLayeredMenuHost {
  C3DEngine* GetEngine() override { return &World().engine; }
  void GetReferenceSize(f32* w, f32* h) override {
    *w = 1024;
    *h = 768;
  }
  void AddElementItems(u32) override {}
  void GetParallax(f32* x, f32* y) override { *x = *y = 0.5f; }
  const CMatrix* GetSceneMatrix() override { return &kIdentity; }
  const CMatrix* GetOverlayMatrix() override { return &kIdentity; }
  const char16_t* GetLanguageCode() override { return u"en"; }
  const char16_t* GetDataPrefix() override { return u"_raw.full.Win32/"; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 0xFFFFFFFFu) return 0;
  CMemoryStream stream(eStreamRead, data, static_cast<u32>(size));
  if (Failed(stream.Open())) return 0;
  if (ReadRawHeader(&stream, kRawFileVersion, "Tracer") == eRawHeaderOK) {
    Host host;
    CScreenLayeredMenu menu(&World().shared, 0, &host);
    if (Succeeded(menu.Create()) && Succeeded(menu.ReadRaw(&stream)) &&
        Succeeded(menu.GetVisibleMesh()->Create(4, 16, 16))) {
      menu.SetSlideVector({1, -1, 0});
      for (int frame = 0; frame < 3; ++frame) {
        menu.TickFast();
        menu.RenderGrow();
        menu.RenderShrink();
        menu.RenderSlide();
        menu.RenderAtAnchor(true, false);
        menu.RenderAtAnchor(false, true);
      }
    }
    menu.Release();
  }
  stream.Close();
  return 0;
}
