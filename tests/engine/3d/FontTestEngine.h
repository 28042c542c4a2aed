// A world whose 3D engine is the null renderer with meshes that record
// every draw (colour, matrix, and per subset its record, stage-0 texture and
// vertices), for the font, frame and loader tests.
#pragma once

#include <new>
#include <vector>

#include "engine/3d/NullEngine.h"
#include "engine/core/Math3D.h"
#include "engine/core/SharedInfos.h"
#include "engine/core/World.h"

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
