// A toolbar loaded from the built-in main text over an archive that holds
// every texture it names, with a game world that logs the actions of the
// menubar and the object pictures drawn. Texts are 10 units a character.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/3d/TextureRaw.h"
#include "engine/core/DataStream.h"
#include "engine/core/Packer.h"
#include "engine/core/Param.h"
#include "engine/core/ParamTexts.h"
#include "game/interface/Toolbar.h"
#include "game/interface/ToolbarHost.h"
#include "tests/engine/3d/FontTestEngine.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/game/interface/InterfaceFixture.h"

namespace ui_test {

// Holds the matrix by value, because the toolbar passes only a pointer and may reuse what it
// points to for the next picture.
struct PictureDraw {
  u16 scene, object;
  CMatrix matrix;
};

// Stands in for the game: fixed answers for font and text size, three switches for a test to flip,
// and one short word in m_Actions for each action the toolbar asks for. The lists only grow, so a
// test clears them itself when it wants a fresh start.
class FakeToolbarHost : public CToolbarHost {
 public:
  explicit FakeToolbarHost(UiWorld& w) : m_World(w) {}
  CVellFont* GetMainFont() override { return m_World.font.get(); }
  i32 GetFontType() override { return 1; }
  u32 GetTextureSource() override { return eResPacker; }
  void GetToolbarTextSize(f32* width, f32* height) override {
    *width = 10;
    *height = 20;
  }
  bool IsDeveloperMode() override { return m_bDeveloper; }
  bool HasObjectiveMessage() override { return m_bObjective; }
  bool IsZoomFixed() override { return m_bZoomFixed; }
  void ShowObjective() override { m_Actions.push_back("objective"); }
  void Skip() override { m_Actions.push_back("skip"); }
  void RequestZoomToggle() override { m_Actions.push_back("zoom"); }
  void OpenPauseMenu() override { m_Actions.push_back("pause"); }
  void DrawObjectPicture(u16 scene, u16 object, const CMatrix* matrix) override {
    // The matrix is copied here without a null check, so a null one would crash the test.
    m_Pictures.push_back({scene, object, *matrix});
  }

  UiWorld& m_World;
  bool m_bDeveloper = false, m_bObjective = true, m_bZoomFixed = false;
  std::vector<std::string> m_Actions;
  std::vector<PictureDraw> m_Pictures;
};

// Every texture name of the built-in [TOOLBAR] and [MENUBAR] sections.
inline const std::vector<std::string>& ToolbarTextureNames() {
  // Built at the first call and shared by all later ones. A texture added to the built-in sections
  // must be added here too, or the archive will lack it.
  static const std::vector<std::string> names = {
      "textures.Desktop/toolbar_up_left.png",     "textures.Desktop/toolbar_up.png",
      "textures.Desktop/toolbar_up_right.png",    "textures.Desktop/toolbar_left.png",
      "textures.Desktop/toolbar_body.png",        "textures.Desktop/toolbar_right.png",
      "textures.Desktop/toolbar_bottom_left.png", "textures.Desktop/toolbar_bottom.png",
      "textures.Desktop/toolbar_bottom_right.png", "textures.Desktop/menubar.60x768.png",
      "textures/buttons.ingame.png",              "textures/buttons.modes.png",
      "menubar.png"};
  return names;
}

// A stream that appends what is written to a string.
class StringWriteStream : public CDataStream {
 public:
  StringWriteStream() : CDataStream(eStreamWrite) {}
  Result Open() override { return eOK; }
  Result Close() override { return eOK; }
  bool Write(const void* buffer, u32 elementSize, u32 count) override {
    // Widened before the multiplication, so that a large element size times count does not wrap at
    // 32 bits.
    m_Bytes.append(static_cast<const char*>(buffer), static_cast<size_t>(elementSize) * count);
    return true;
  }
  std::string m_Bytes;
};

// The order of the members matters: the host refers to the world and the toolbar to both, so they
// are built after it and destroyed before it.
struct ToolbarFixture : ::testing::Test {
  UiWorld w;
  TempFolder tmp;
  std::string paramText{BuiltinMainText, BuiltinMainTextSize};
  std::unique_ptr<CParamStatic> param;
  FakeToolbarHost host{w};
  CToolbar toolbar{w.shared, &host};

  ToolbarFixture() {
    C3DTextureRaw raw(w.shared);
    // 4 by 4 pixels of 4 bytes are 64 bytes. The content is irrelevant, since one PNG stands for
    // every texture name.
    u8 pixels[16 * 4] = {};
    raw.CreateCopy(4, 4, 32, pixels);
    // Saved to a file and read back to get the encoded bytes, which then go into the archive once
    // for each name.
    raw.SaveToPng(tmp.WideFile("p.png").c_str());
    raw.Release();
    const std::string png = tmp.Read("p.png");
    std::vector<std::pair<std::string, std::string>> entries;
    for (const std::string& name : ToolbarTextureNames()) entries.push_back({name, png});
    tmp.Write("a.pak", TestArchive(entries));
    // The archive must be open and the lookup function set before a test calls toolbar.Load, which
    // the fixture leaves to the test.
    EXPECT_EQ(OpenPacker(&w.shared->m_Packer, tmp.WideFile("a.pak").c_str(), 0), eOK);
    w.shared->pfGetResPacker = FindPackerEntry;
    UseParamText(paramText);
  }
  ~ToolbarFixture() override {
    // The toolbar lets go of its resources before the archive they came from is closed.
    toolbar.Unload();
    ClosePacker(&w.shared->m_Packer);
  }
  void UseParamText(const std::string& text) {
    // The member copy is taken first, since param is given a pointer into it and a temporary
    // string passed by a test would be gone too soon.
    paramText = text;
    param = std::make_unique<CParamStatic>(paramText.data(), static_cast<u32>(paramText.size()));
    w.shared->m_pMainParam = param.get();
  }
  // The built-in text with one line replaced.
  std::string EditedText(const std::string& line, const std::string& replacement) const {
    std::string text(BuiltinMainText, BuiltinMainTextSize);
    // Replaces the first match only. A line that is not in the text makes replace throw
    // std::out_of_range, so a stale test fails loudly. The result takes effect only when passed to
    // UseParamText.
    text.replace(text.find(line), line.size(), replacement);
    return text;
  }

  std::vector<const ToolbarItem*> Items() {
    // The first call, with no buffer, only returns the number of items; the second fills the
    // vector sized from it.
    std::vector<const ToolbarItem*> out(toolbar.ListItems(nullptr, 0));
    toolbar.ListItems(out.data(), static_cast<u32>(out.size()));
    return out;
  }
  // Returns null for a key that is not in the list. The pointer belongs to the toolbar and should
  // be looked up again after an Update.
  const ToolbarItem* Item(u32 key) {
    for (const ToolbarItem* it : Items()) {
      if (it->m_Key == key) return it;
    }
    return nullptr;
  }
  std::vector<TextDraw>& TextDraws() { return w.font->m_Draws; }
  // Frames until the item's fade type changes (or it goes); -1 past 1,000.
  int FramesInFade(u32 key) {
    const ToolbarItem* it = Item(key);
    if (!it) return -1;
    const u32 type = it->m_FadeType;
    for (int n = 1; n <= 1000; ++n) {
      toolbar.Update();
      // Looked up afresh each time, because Update may remove the item.
      it = Item(key);
      if (!it || it->m_FadeType != type) return n;
    }
    return -1;
  }
};

}  // namespace ui_test
