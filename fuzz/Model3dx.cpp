// ".3dx" models: read from memory, from an archive entry and from a file,
// each built into a mesh on the null renderer with smooth normals, as the
// element loader and the menus load their models.
#include "engine/3d/Object.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/Model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  const u32 n = static_cast<u32>(size);
  FuzzLoadMesh([&](C3DObject* mesh) { mesh->LoadFromAddress(data, n, u"model.obj.3dx"); });
  FuzzLoadMesh([&](C3DObject* mesh) {
    PackerEntry entry;
    if (FuzzOpenEntry(&entry, u"models/model.3dx", data, size)) mesh->LoadFromPacker(&entry);
    FuzzCloseEntry(&entry);
  });
  FuzzModelFile("model.3dx", data, size);
  return 0;
}
