// A managed world for the hint, star and effect tests: it is also their
// game host (scene camera, parallax, design size, menubar and toolbar room,
// developer switch, hint callback and text drawing, each settable and
// recorded), runs the null renderer with meshes that log every draw, reads
// the built-in main text and holds an archive with every picture the
// built-in text names.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/3d/NullEngine.h"
#include "engine/3d/TextureRaw.h"
#include "engine/core/DataStream.h"
#include "engine/core/Math3D.h"
#include "engine/core/Packer.h"
#include "engine/core/Param.h"
#include "engine/core/ParamTexts.h"
#include "engine/core/SharedInfos.h"
#include "game/interface/UiHostB.h"
#include "tests/engine/3d/FontTestEngine.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/fixtures/TestWorld.h"

namespace ui_test {

// One draw of a mesh: the whole mesh (subset -1) or one subset.
struct UiDraw {
  const C3DObject* mesh;
  i32 subset;
  ColorARGB color;
  CMatrix matrix;
};

class UiRecordingMesh : public C3DObjectNull {
 public:
  UiRecordingMesh(SharedInfos* shared, C3DEngine* engine, u32 creationFlags, u32 renderFlags,
                  std::vector<UiDraw>* log)
      : C3DObjectNull(shared, engine, creationFlags, renderFlags), m_pLog(log) {}
  void Render() override {
    m_pLog->push_back({this, -1, GetColor(), *GetMatrix()});
    m_bWhole = true;  // the base draws each subset in turn
    C3DObjectNull::Render();
    m_bWhole = false;
  }
  void RenderSubset(u32 subset) override {
    if (!m_bWhole) m_pLog->push_back({this, static_cast<i32>(subset), GetColor(), *GetMatrix()});
    C3DObjectNull::RenderSubset(subset);
  }

 private:
  std::vector<UiDraw>* m_pLog;
  bool m_bWhole = false;
};

class UiRecordingEngine : public C3DEngineNull {
 public:
  using C3DEngineNull::C3DEngineNull;
  C3DObject* CreateObject(u32 creationFlags, u32 renderFlags) override {
    if (VertexFormatOf(creationFlags) == eFormatNone) return nullptr;
    return RegisterObject(new (std::nothrow)
                              UiRecordingMesh(m_pSharedInfos, this, creationFlags, renderFlags, &m_Draws));
  }
  std::vector<UiDraw> m_Draws;
};

struct DrawnText {
  f32 position[3];
  ColorARGB color;
  f32 scale[2];
  u16 style;
  std::u16string text;
};

class CHostWorld : public CTestWorld, public CUiHostB {
 public:
  C3DEngine* GetEngine() override { return m_p3DEngine; }
  void GetReferenceSize(f32* width, f32* height) override {
    *width = m_ReferenceSize.x;
    *height = m_ReferenceSize.y;
  }
  void AddElementItems(u32) override {}
  void GetParallax(f32* x, f32* y) override {
    *x = m_Parallax.x;
    *y = m_Parallax.y;
  }
  const CMatrix* GetSceneMatrix() override { return &m_Scene; }
  const CMatrix* GetOverlayMatrix() override { return &m_Scene; }
  const char16_t* GetLanguageCode() override { return u"en"; }
  bool IsDeveloperMode() override { return m_bDeveloper; }
  f32 GetMenubarWidth() override { return m_MenubarWidth; }
  f32 GetToolbarBandHeight() override { return m_BandHeight; }
  void OnHintCharged() override { ++m_HintCharged; }
  void DrawText(const f32 position[3], ColorARGB color, const f32 scale[2], u16 style,
                const char16_t* text) override {
    m_Texts.push_back({{position[0], position[1], position[2]}, color, {scale[0], scale[1]}, style, text});
  }

  CMatrix m_Scene = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
  CVector2 m_Parallax = {0, 0};
  CVector2 m_ReferenceSize = {1024, 768};
  bool m_bDeveloper = false;
  f32 m_MenubarWidth = 0, m_BandHeight = 0;
  int m_HintCharged = 0;
  std::vector<DrawnText> m_Texts;
};

// A PNG whose pixel (x, y) has the colour argb(x, y), 0xAARRGGBB; keep red
// and blue equal where the channel order must not matter.
template <typename Colour>
std::string PicturePng(const TempFolder& tmp, SharedInfos* shared, u16 width, u16 height, Colour argb) {
  std::vector<u8> pixels;
  for (u32 y = 0; y < height; ++y) {
    for (u32 x = 0; x < width; ++x) {
      const u32 c = argb(x, y);
      pixels.push_back(static_cast<u8>(c >> 16));
      pixels.push_back(static_cast<u8>(c >> 8));
      pixels.push_back(static_cast<u8>(c));
      pixels.push_back(static_cast<u8>(c >> 24));
    }
  }
  C3DTextureRaw raw(shared);
  raw.CreateCopy(width, height, 32, pixels.data());
  raw.SaveToPng(tmp.WideFile("picture.png").c_str());
  raw.Release();
  return tmp.Read("picture.png");
}

inline std::string SolidPng(const TempFolder& tmp, SharedInfos* shared, u16 width, u16 height, u32 argb) {
  return PicturePng(tmp, shared, width, height, [argb](u32, u32) { return argb; });
}

// The pictures the built-in main text names for the hints, stars and effects.
inline std::vector<std::string> InterfacePictureNames() {
  return {"textures/timer.png",           "textures/hint.png",          "textures/buttons.modes.png",
          "textures/flashlight.png",      "touch.png",                  "textures/bubble_up_left.png",
          "textures/bubble_body.png",     "textures/bubble_up_right.png", "textures/bubble_bottom_left.png",
          "textures/bubble_bottom_right.png", "textures/bubble_arrow.png"};
}

// A stream that writes into and reads from a byte string it owns.
class StringStream : public CDataStream {
 public:
  explicit StringStream(std::string bytes = {}) : CDataStream(eStreamRead | eStreamWrite), m_Bytes(std::move(bytes)) {}
  Result Open() override { return eOK; }
  Result Close() override { return eOK; }
  bool Read(void* buffer, u32 elementSize, u32 count) override {
    const size_t n = size_t{elementSize} * count;
    if (m_Bytes.size() - m_Read < n) return false;
    std::memcpy(buffer, m_Bytes.data() + m_Read, n);
    m_Read += n;
    return true;
  }
  bool Write(const void* buffer, u32 elementSize, u32 count) override {
    m_Bytes.append(static_cast<const char*>(buffer), size_t{elementSize} * count);
    return true;
  }
  std::string m_Bytes;
  size_t m_Read = 0;
};

struct UiFixture : ::testing::Test {
  TempFolder tmp;
  std::string externalText;
  C3DMath math;
  CParamStatic mainParam{BuiltinMainText, BuiltinMainTextSize};
  CHostWorld world;
  SharedInfos* s = world.m_pSharedInfos;
  UiRecordingEngine* engine = nullptr;

  UiFixture() {
    s->m_pMath = &math;
    s->m_VirtualWidth = 1024;
    s->m_VirtualHeight = 768;
    s->m_FrameFactor = 1.0;
    s->m_pMainParam = &mainParam;
    s->pfGetResPacker = FindPackerEntry;
    world.m_AppFlags = 0x2002;  // pictures and data files from the archive
    engine = new UiRecordingEngine(s);
    world.m_p3DEngine = engine;
    OpenArchive();
  }
  ~UiFixture() override {
    engine->Release();
    delete engine;
    world.m_p3DEngine = nullptr;
    ClosePacker(&s->m_Packer);
    s->m_pMath = nullptr;
  }

  // The archive with every picture except the one named by missing.
  void OpenArchive(const std::string& missing = "") {
    ClosePacker(&s->m_Packer);
    std::vector<std::pair<std::string, std::string>> entries;
    const std::string png = SolidPng(tmp, s, 4, 4, 0xFFFFFFFFu);
    for (const std::string& name : InterfacePictureNames())
      if (name != missing) entries.push_back({name, png});
    tmp.Write("ui.pak", TestArchive(entries));
    ASSERT_EQ(OpenPacker(&s->m_Packer, tmp.WideFile("ui.pak").c_str(), 0), eOK);
  }

  // The external parameter file the world would read from its archive.
  void SetExternal(const std::string& text) {
    externalText = text;
    delete world.m_pExternalParam;
    world.m_pExternalParam = new CParamStatic(externalText.data(), static_cast<u32>(externalText.size()));
  }

  std::vector<UiDraw> DrawsOf(const C3DObject* mesh) const {
    std::vector<UiDraw> out;
    for (const UiDraw& d : engine->m_Draws)
      if (d.mesh == mesh) out.push_back(d);
    return out;
  }

  static CVector3 PositionOf(C3DObject* mesh, u32 vertex) {
    CVector3 p{};
    mesh->GetVertexPosition(&p, vertex);
    return p;
  }
  static CVector2 UVOf(C3DObject* mesh, u32 vertex) {
    CVector2 uv{};
    mesh->GetVertexUV0(&uv, vertex);
    return uv;
  }
};

}  // namespace ui_test
