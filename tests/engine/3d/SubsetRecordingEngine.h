// A null renderer whose meshes record every subset draw (subset, colour,
// current matrix, stage-0 texture), a world of a chosen class around it,
// and PNG bytes of a plain picture, for the tests of the components that
// draw one subset at a time (particles, background layers).
#pragma once

#include <new>
#include <string>
#include <vector>

#include "engine/3d/NullEngine.h"
#include "engine/3d/TextureRaw.h"
#include "engine/core/Math3D.h"
#include "engine/core/SharedInfos.h"
#include "tests/fixtures/TempFolder.h"

class SubsetRecordingMesh : public C3DObjectNull {
 public:
  struct Draw {
    u32 subset;
    ColorARGB color;
    CMatrix matrix;
    C3DTexture* texture;  // stage 0 of the subset
  };

  using C3DObjectNull::C3DObjectNull;
  void RenderSubset(u32 subset) override {
    if (subset < GetSubsetCount()) m_Draws.push_back({subset, GetColor(), *GetMatrix(), GetSubsetTexture(subset, 0)});
    C3DObjectNull::RenderSubset(subset);
  }

  std::vector<Draw> m_Draws;
};

class SubsetRecordingEngine : public C3DEngineNull {
 public:
  using C3DEngineNull::C3DEngineNull;
  C3DObject* CreateObject(u32 creationFlags, u32 renderFlags) override {
    if (VertexFormatOf(creationFlags) == eFormatNone) return nullptr;
    auto* mesh = new (std::nothrow) SubsetRecordingMesh(m_pSharedInfos, this, creationFlags, renderFlags);
    m_Meshes.push_back(mesh);
    return RegisterObject(mesh);
  }
  // Meshes in creation order (pointers of released ones dangle).
  std::vector<SubsetRecordingMesh*> m_Meshes;
};

// The world is real because components reach their engine through it; its
// virtual screen is 1024 x 768 and the frame factor 1.
template <class World>
struct SubsetRecordingWorld {
  World world;
  C3DMath math;
  SharedInfos* shared = world.m_pSharedInfos;
  SubsetRecordingEngine* engine = nullptr;

  SubsetRecordingWorld() {
    shared->m_pMath = &math;
    shared->m_VirtualWidth = 1024;
    shared->m_VirtualHeight = 768;
    shared->m_FrameFactor = 1.0;
    engine = new SubsetRecordingEngine(shared);
    world.m_p3DEngine = engine;
  }
  ~SubsetRecordingWorld() {
    engine->Release();
    delete engine;
    world.m_p3DEngine = nullptr;
    shared->m_pMath = nullptr;
  }
  SubsetRecordingWorld(const SubsetRecordingWorld&) = delete;
  SubsetRecordingWorld& operator=(const SubsetRecordingWorld&) = delete;
};

// The bytes of a PNG file from RGBA pixels, the file's top row first.
inline std::string PngOf(SharedInfos* shared, u16 width, u16 height, const std::vector<u8>& rgba) {
  TempFolder tmp;
  C3DTextureRaw raw(shared);
  raw.CreateCopy(width, height, 32, rgba.data());
  raw.SaveToPng(tmp.WideFile("p.png").c_str());
  raw.Release();
  return tmp.Read("p.png");
}

// The bytes of a PNG of width x height pixels of one 0xAARRGGBB colour.
inline std::string PlainPng(SharedInfos* shared, u16 width, u16 height, u32 argb) {
  std::vector<u8> px;
  for (u32 i = 0; i < static_cast<u32>(width) * height; ++i)
    px.insert(px.end(), {static_cast<u8>(argb >> 16), static_cast<u8>(argb >> 8), static_cast<u8>(argb),
                         static_cast<u8>(argb >> 24)});
  return PngOf(shared, width, height, px);
}
