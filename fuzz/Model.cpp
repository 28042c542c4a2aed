/*
 * Makes and releases meshes through the shared fuzz engine, and loads a model by writing the input
 * to a scratch file and giving a fresh mesh its path.
 */
#include "fuzz/Model.h"

#include "engine/3d/NullEngine.h"
#include "engine/3d/Object.h"
#include "engine/3d/ObjectTypes.h"
#include "fuzz/FuzzSupport.h"

namespace {
constexpr u32 kCreation = eCreateFormatNormalTex1 | eCreateSmoothNormals;
constexpr u32 kRender = 0x800;  // fetches stage-0 textures
}  // namespace

C3DObject* FuzzNewMesh() { return FuzzEngine()->CreateObject(kCreation, kRender); }
void FuzzReleaseMesh(C3DObject* mesh) { FuzzEngine()->ReleaseObject(mesh); }

void FuzzModelFile(const char* fileName, const uint8_t* data, size_t size) {
  const std::u16string path = FuzzScratchFile(fileName, data, size);
  // The lambda runs before FuzzLoadMesh returns, so path outlives its use.
  FuzzLoadMesh([&](C3DObject* mesh) { mesh->LoadFromFile(path.c_str(), nullptr); });
}
