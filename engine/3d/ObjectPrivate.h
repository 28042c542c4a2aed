// C3DObjectPrivate: the renderer-independent half of a mesh (normals,
// texture slots and loaders, merge, the normals display). Each renderer
// derives its vertex-buffer layer from it.
//
// Texture slots: every filled slot holds exactly one reference of the
// engine's texture list. The loaders keep that balance themselves; the plain
// setters SetTexture and SetSubsetTexture store a pointer as given, and a
// caller that uses them gives the mesh one reference per slot it fills.
#pragma once

#include "engine/3d/Object.h"

class C3DObjectPrivate : public C3DObject {
 public:
  using C3DObject::C3DObject;

  u32 SetTexture(C3DTexture* texture, u32 stage) override;
  void SetSubsetTexture(C3DTexture* texture, u32 subset, u32 stage) override;
  void ComputeFaceNormals() override;
  void ComputeSmoothNormals() override;
  Result MakeTextureFromAddress(u32 tf, u32 sf, const void* data, u32 size, u32 stage,
                                const char16_t* name) override;
  Result MakeOneTextureFromAddress(u32 tf, u32 sf, const void* data, u32 size, u32 subset,
                                   u32 stage, const char16_t* name) override;
  Result LoadTextureFromPacker(u32 tf, u32 sf, const PackerEntry* entry, u32 stage) override;
  Result LoadOneTextureFromPacker(u32 tf, u32 sf, const PackerEntry* entry, u32 subset,
                                  u32 stage) override;
  Result LoadTextureFromFile(u32 tf, u32 sf, const char16_t* path, u32 stage) override;
  Result LoadOneTextureFromFile(u32 tf, u32 sf, const char16_t* path, u32 subset,
                                u32 stage) override;
  Result SaveTextureToFile(const char16_t* path) override;
  C3DTexture* GetSubsetTexture(u32 subset, u32 stage) override;
  Result ReleaseTextures(u32 stage) override;
  Result ReleaseSubsetTexture(u32 subset, u32 stage) override;
  Result Merge(C3DObject** objects, u32 count, const char16_t* textureFolder) override;
  Result CreateNormalsLines(C3DObject** objects, u32 count, f32 length, ColorARGB color) override;
  Result CreatePrimitive(u32 type, void* block) override;

  void SetTriangleFaceNormal(u32 a, u32 b, u32 c);
  void AddTriangleNormal(u32 a, u32 b, u32 c, f32 wa, f32 wb, f32 wc);
  void NormalizeVertexNormal(u32 i);
  void WeldNormals(const SubsetRecord* record);

 private:
  // Stores a texture that carries one reference into the slots of subset
  // (kNoSubset: every subset), giving back what the slots held before and
  // taking one more reference for each further slot.
  void PlaceTexture(C3DTexture* texture, u32 subset, u32 stage);
  // Calls f(a, b, c) for every triangle of a record, vertex numbers checked.
  template <typename F>
  void ForEachTriangle(const SubsetRecord& r, F&& f);
  CVector3 FaceNormal(u32 a, u32 b, u32 c);
};
