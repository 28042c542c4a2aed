// A world whose 3D engine is the null renderer with meshes that record
// every draw (colour, matrix, and per subset its record, stage-0 texture and
// vertices), for the font, frame and loader tests.
#pragma once

#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/3d/NullEngine.h"
#include "engine/3d/FontGlyphs.h"
#include "engine/core/Math3D.h"
#include "engine/core/Packer.h"
#include "engine/core/SharedInfos.h"
#include "engine/frame/World.h"

struct TestVertex {
  f32 x, y, z;
  ColorARGB color;
  f32 u, v;
};

class RecordingMesh : public C3DObjectNull {
 public:
  struct DrawnSubset {
    SubsetRecord record;
    C3DTexture* texture;               // stage 0
    std::vector<TestVertex> vertices;  // the record's vertex range
  };
  struct Draw {
    ColorARGB color;
    CMatrix matrix;
    std::vector<DrawnSubset> subsets;
  };

  using C3DObjectNull::C3DObjectNull;
  // Off: the mesh lends no vertex array, so every vertex goes through SetVertex.
  void* GetVertexData(u8* stride) override {
    if (m_bLendVertices) return C3DObjectNull::GetVertexData(stride);
    if (stride) *stride = 0;
    return nullptr;
  }
  void Render() override {
    Draw d{GetColor(), *GetMatrix(), {}};
    for (u32 s = 0; s < GetSubsetCount(); ++s) {
      SubsetRecord r{};
      GetSubset(s, &r);
      DrawnSubset ds{r, GetSubsetTexture(s, 0), {}};
      for (u32 i = r.m_BaseVertex; i < r.m_BaseVertex + r.m_VertexCount && i < GetVertexCount(); ++i) {
        TestVertex v{};
        CVector3 p{};
        CVector2 uv{};
        GetVertex(i, &p, &v.color, &uv, nullptr, nullptr);
        v.x = p.x;
        v.y = p.y;
        v.z = p.z;
        v.u = uv.x;
        v.v = uv.y;
        ds.vertices.push_back(v);
      }
      d.subsets.push_back(ds);
    }
    m_Draws.push_back(d);
    C3DObjectNull::Render();
  }

  std::vector<Draw> m_Draws;
  bool m_bLendVertices = true;
};

class RecordingEngine : public C3DEngineNull {
 public:
  using C3DEngineNull::C3DEngineNull;
  C3DObject* CreateObject(u32 creationFlags, u32 renderFlags) override {
    if (VertexFormatOf(creationFlags) == eFormatNone) {
      m_pSharedInfos->m_LastError = eBadFlags;
      return nullptr;
    }
    return RegisterObject(new (std::nothrow) RecordingMesh(m_pSharedInfos, this, creationFlags, renderFlags));
  }
};

// The fonts reach their engine through the world, so the world is real; its
// virtual screen is 1024 x 768.
struct TestWorld {
  CWorld world;
  C3DMath math;
  SharedInfos* shared = world.m_pSharedInfos;
  RecordingEngine* engine = nullptr;

  TestWorld() {
    shared->m_pMath = &math;
    shared->m_VirtualWidth = 1024;
    shared->m_VirtualHeight = 768;
    engine = new RecordingEngine(shared);
    world.m_p3DEngine = engine;
  }
  ~TestWorld() {
    engine->Release();
    delete engine;
    world.m_p3DEngine = nullptr;
    shared->m_pMath = nullptr;
  }
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;
};

// A resource archive: entries {u32 size, u32 name length, scrambled name, data}.
inline std::string TestArchive(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string s;
  auto u32le = [&s](u32 v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
  };
  for (const auto& [name, data] : entries) {
    u32le(static_cast<u32>(data.size()));
    u32le(static_cast<u32>(name.size()));
    for (size_t i = 0; i < name.size(); ++i) s.push_back(static_cast<char>(name[i] ^ (kPackerNameKey >> (8 * (i % 4)))));
    s += data;
  }
  return s;
}

// One page of a ".charset" file built by TestCharsetFile.
struct TestCharsetPage {
  u32 remapCount;     // entry i remaps to 'A' + i
  u8 charSize;
  f32 textureWidth;   // the atlas is 64 high
  std::vector<std::pair<u32, GlyphRect>> rects;  // code on this page, rect
};

inline std::string TestCharsetFile(const std::vector<TestCharsetPage>& pages, u32 textureCount) {
  std::string s;
  auto u16le = [&s](u16 v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
  };
  auto u32le = [&s](u32 v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
  };
  auto f32le = [&](f32 v) {
    u32 bits;
    std::memcpy(&bits, &v, 4);
    u32le(bits);
  };
  u16le(6);
  u32le(static_cast<u32>(pages.size()));
  u32le(textureCount);
  for (const TestCharsetPage& page : pages) {
    u32le(1);
    u32le(2);
    u32le(page.remapCount);
    for (u32 i = 0; i < page.remapCount; ++i) u16le(static_cast<u16>(0x41 + i));
  }
  for (const TestCharsetPage& page : pages) {
    std::vector<GlyphRect> table(256, GlyphRect{});
    for (const auto& [code, rect] : page.rects) table[code % 256] = rect;
    for (const GlyphRect& r : table) {
      f32le(r.u0);
      f32le(r.v0);
      f32le(r.u1);
      f32le(r.v1);
    }
  }
  for (const TestCharsetPage& page : pages) {
    s.push_back(static_cast<char>(page.charSize));
    s.append(3, '\0');
    f32le(page.textureWidth);
    f32le(64);
  }
  return s;
}
