// The toolbar's block of a profile, read back as the game reads a saved
// game; a block that reads is then stepped, drawn and saved again, so the
// items it brought go through the fades, the layout and the scroll.
#include <cstddef>
#include <cstdint>

#include "engine/core/DataStream.h"
#include "engine/core/Math3D.h"
#include "engine/core/SharedInfos.h"
#include "game/interface/Toolbar.h"
#include "game/interface/ToolbarHost.h"

namespace {

// A shared block without a renderer or a font: the toolbar keeps its list,
// measures nothing and draws no mesh.
struct FuzzWorld {
  SharedInfos shared{};
  C3DMath math;
  FuzzWorld() {
    shared.m_pMath = &math;
    shared.m_VirtualWidth = 1024;
    shared.m_VirtualHeight = 768;
    shared.m_FrameFactor = 1.0;
  }
};

FuzzWorld& World() {
  static FuzzWorld* world = new FuzzWorld();
  return *world;
}

struct Host : CToolbarHost {
  CVellFont* GetMainFont() override { return nullptr; }
  i32 GetFontType() override { return 1; }
  u32 GetTextureSource() override { return 0; }
  void GetToolbarTextSize(f32* w, f32* h) override { *w = *h = 30; }
  bool IsDeveloperMode() override { return false; }
  bool HasObjectiveMessage() override { return true; }
  bool IsZoomFixed() override { return false; }
  void ShowObjective() override {}
  void Skip() override {}
  void RequestZoomToggle() override {}
  void OpenPauseMenu() override {}
  void DrawObjectPicture(u16, u16, const CMatrix*) override {}
};

// Takes whatever is written and keeps nothing.
struct Sink : CDataStream {
  Sink() : CDataStream(eStreamWrite) {}
  Result Open() override { return eOK; }
  Result Close() override { return eOK; }
  bool Write(const void*, u32, u32) override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 0xFFFFFFFFu) return 0;
  CMemoryStream stream(eStreamRead, data, static_cast<u32>(size));
  if (Failed(stream.Open())) return 0;
  Host host;
  CToolbar toolbar(&World().shared, &host);
  if (Succeeded(toolbar.LoadState(&stream))) {
    for (int frame = 0; frame < 4; ++frame) {
      toolbar.Update();
      toolbar.RenderItems();
    }
    const ToolbarItem* first = nullptr;
    if (toolbar.ListItems(&first, 1) > 0) toolbar.RemoveItem(first->m_Key, 0, 0, true);
    toolbar.Update();
    Sink sink;
    toolbar.SaveState(&sink);
  }
  toolbar.Unload();
  stream.Close();
  return 0;
}
