// A world for the interface components: the null renderer with meshes that
// record what they draw, a font whose every character is as wide as the x
// scale and as high as the y scale and that records its draws, and a text
// routine that records the popup texts. The virtual screen is 1024 x 768
// and the frame factor 1.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/3d/Font.h"
#include "engine/3d/NullEngine.h"
#include "engine/core/Math3D.h"
#include "engine/core/SharedInfos.h"
#include "engine/frame/World.h"
#include "platform/os/Utf.h"

namespace ui_test {

inline std::string U8(const char16_t* s) { return s ? Utf16ToUtf8(s) : std::string("(null)"); }

// One draw of a mesh: the subset (-1 for the whole mesh), its matrix and colour.
struct MeshDraw {
  i32 subset;
  CMatrix matrix;
  ColorARGB color;
};

class UiMesh : public C3DObjectNull {
 public:
  using C3DObjectNull::C3DObjectNull;
  void Render() override {
    m_Draws.push_back({-1, *GetMatrix(), GetColor()});
    m_bWhole = true;
    C3DObjectNull::Render();
    m_bWhole = false;
  }
  void RenderSubset(u32 subset) override {
    if (!m_bWhole) m_Draws.push_back({static_cast<i32>(subset), *GetMatrix(), GetColor()});
    C3DObjectNull::RenderSubset(subset);
  }
  std::vector<MeshDraw> m_Draws;
  bool m_bWhole = false;  // inside Render: its subsets are not recorded again
};

class UiEngine : public C3DEngineNull {
 public:
  using C3DEngineNull::C3DEngineNull;
  C3DObject* CreateObject(u32 creationFlags, u32 renderFlags) override {
    if (VertexFormatOf(creationFlags) == eFormatNone) return nullptr;
    return RegisterObject(new (std::nothrow) UiMesh(m_pSharedInfos, this, creationFlags, renderFlags));
  }
};

struct TextDraw {
  std::string text;
  CVector3 position;
  u32 flags;
  ColorARGB color;
  f32 sx, sy;
};

// Measures and wraps with real glyphs; draws are recorded, not batched.
class UiFont : public CVellFont {
 public:
  using CVellFont::CVellFont;
  CVector3 DrawText(const char16_t* text, const CVector3& position, u32 flags, ColorARGB color, f32 sx, f32 sy,
                    const CVector2*, const void*, u32) override {
    m_Draws.push_back({U8(text), position, flags, color, sx, sy});
    return position;
  }
  std::vector<TextDraw> m_Draws;
};

// A glyph table where codes 32 to 287 each have a glyph 0.1 of a 100-pixel
// atlas wide at character size 10: a character is sx units wide. Written
// in the byte order of this machine, which is the file's.
inline std::string EvenGlyphFile() {
  std::vector<f32> rects;
  for (u32 code = 32; code < 288; ++code) rects.insert(rects.end(), {0.0f, 0.0f, 0.1f, 0.5f});
  const u8 version[2] = {2, 0}, charSize[4] = {10, 0, 0, 0};
  const f32 atlas[2] = {100.0f, 64.0f};
  std::string s(reinterpret_cast<const char*>(version), 2);
  s.append(reinterpret_cast<const char*>(rects.data()), rects.size() * sizeof(f32));
  s.append(reinterpret_cast<const char*>(charSize), 4);
  s.append(reinterpret_cast<const char*>(atlas), sizeof atlas);
  return s;
}

// What the popup's text container hands to the world's text routine.
struct PopupDraw {
  std::string text;
  f32 position[3];
  ColorARGB color;
  u16 style;
};

inline void RecordPopupDraw(const f32 position[3], ColorARGB color, const f32[2], u16 style, const char16_t* text,
                            void* user) {
  static_cast<std::vector<PopupDraw>*>(user)->push_back(
      {U8(text), {position[0], position[1], position[2]}, color, style});
}

struct UiWorld {
  CWorld world;
  C3DMath math;
  SharedInfos* shared = world.m_pSharedInfos;
  UiEngine* engine = nullptr;
  std::unique_ptr<UiFont> font;

  UiWorld() {
    shared->m_pMath = &math;
    shared->m_VirtualWidth = shared->m_RealWidth = 1024;
    shared->m_VirtualHeight = shared->m_RealHeight = 768;
    shared->m_FrameFactor = 1.0;
    engine = new UiEngine(shared);
    world.m_p3DEngine = engine;
    font = std::make_unique<UiFont>(shared);
    EXPECT_EQ(font->Create(eFontScreen, 256), eOK);
    const std::string glyphs = EvenGlyphFile();
    EXPECT_EQ(font->MakeGlyphDataFromAddress(glyphs.data(), static_cast<u32>(glyphs.size())), eOK);
  }
  ~UiWorld() {
    font->Release();
    font.reset();
    engine->Release();
    delete engine;
    world.m_p3DEngine = nullptr;
    shared->m_pMath = nullptr;
  }
  UiWorld(const UiWorld&) = delete;
  UiWorld& operator=(const UiWorld&) = delete;
};

}  // namespace ui_test
