// ".3dx" models: read from memory, from an archive entry and from a file,
// each built into a mesh on the null renderer with smooth normals, as the
// element loader and the menus load their models.
#include <cstdint>

#include "engine/3d/NullEngine.h"
#include "engine/3d/Object.h"
#include "engine/3d/ObjectTypes.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr u32 kCreation = eCreateFormatNormalTex1 | eCreateSmoothNormals;
constexpr u32 kRender = 0x800;  // fetches stage-0 textures

template <typename Load>
void Build(Load load) {
  C3DObject* mesh = FuzzEngine()->CreateObject(kCreation, kRender);
  if (!mesh) return;
  load(mesh);
  FuzzEngine()->ReleaseObject(mesh);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  const u32 n = static_cast<u32>(size);
  Build([&](C3DObject* mesh) { mesh->LoadFromAddress(data, n, u"model.obj.3dx"); });
  Build([&](C3DObject* mesh) {
    PackerEntry entry;
    if (FuzzOpenEntry(&entry, u"models/model.3dx", data, size)) mesh->LoadFromPacker(&entry);
    FuzzCloseEntry(&entry);
  });
  const std::u16string path = FuzzScratchFile("model.3dx", data, size);
  Build([&](C3DObject* mesh) { mesh->LoadFromFile(path.c_str(), nullptr); });
  return 0;
}
