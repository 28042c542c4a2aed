// A world for the service tests: a CWorld whose 3D engine is the null
// renderer with meshes that record the subsets they draw, and data files
// kept in memory behind a ResourceAccess that records what was opened.
#pragma once

#include <map>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/3d/NullEngine.h"
#include "engine/core/DataStream.h"
#include "engine/core/Math3D.h"
#include "engine/core/Packer.h"
#include "engine/frame/World.h"
#include "engine/services/ServiceAccess.h"

namespace services_test {

class SubsetMesh : public C3DObjectNull {
 public:
  using C3DObjectNull::C3DObjectNull;
  void RenderSubset(u32 subset) override {
    m_Drawn.push_back({subset, GetColor()});
    C3DObjectNull::RenderSubset(subset);
  }
  struct Drawn {
    u32 subset;
    ColorARGB color;
  };
  std::vector<Drawn> m_Drawn;
};

class SubsetEngine : public C3DEngineNull {
 public:
  using C3DEngineNull::C3DEngineNull;
  C3DObject* CreateObject(u32 creationFlags, u32 renderFlags) override {
    if (VertexFormatOf(creationFlags) == eFormatNone) return nullptr;
    return RegisterObject(new (std::nothrow) SubsetMesh(m_pSharedInfos, this, creationFlags, renderFlags));
  }
};

// The services reach the renderer through the world; its virtual and real
// screens are 800 x 600.
struct ServiceWorld {
  CWorld world;
  C3DMath math;
  SharedInfos* shared = world.m_pSharedInfos;
  SubsetEngine* engine = nullptr;

  ServiceWorld() {
    shared->m_pMath = &math;
    shared->m_VirtualWidth = shared->m_RealWidth = 800;
    shared->m_VirtualHeight = shared->m_RealHeight = 600;
    shared->m_Orientation = 1;
    engine = new SubsetEngine(shared);
    engine->Load(nullptr);
    world.m_p3DEngine = engine;
  }
  ~ServiceWorld() {
    engine->Release();
    delete engine;
    world.m_p3DEngine = nullptr;
    shared->m_pMath = nullptr;
  }
  ServiceWorld(const ServiceWorld&) = delete;
  ServiceWorld& operator=(const ServiceWorld&) = delete;
};

// Data files by name, opened as memory streams.
class MemoryFiles {
 public:
  void Put(const std::u16string& name, std::string bytes) { m_Files[name] = std::move(bytes); }
  void Remove(const std::u16string& name) { m_Files.erase(name); }
  ResourceAccess Access(u32 source = eResPacker) { return {source, &MemoryFiles::Open, this}; }

  std::vector<std::pair<std::u16string, i32>> m_Opened;  // name and where of every open

 private:
  static CDataStream* Open(void* owner, const char16_t* name, i32 where) {
    auto* self = static_cast<MemoryFiles*>(owner);
    self->m_Opened.emplace_back(name, where);
    const auto it = self->m_Files.find(name);
    if (it == self->m_Files.end()) return nullptr;
    auto* stream = new CMemoryStream(eStreamRead, it->second.data(), static_cast<u32>(it->second.size()));
    if (Failed(stream->Open())) {
      delete stream;
      return nullptr;
    }
    return stream;
  }
  std::map<std::u16string, std::string> m_Files;
};

}  // namespace services_test
