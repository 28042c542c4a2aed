// 3DS import into the model builder through lib3ds: one group per material
// of the file, gathering the faces of every object node that use it, with
// the corners of those faces as the group's vertices. The file is checked
// and gathered before the builder is touched.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include <lib3ds/chunk.h>
#include <lib3ds/file.h>
#include <lib3ds/material.h>
#include <lib3ds/mesh.h>
#include <lib3ds/node.h>

#include "engine/3d/ObjectRaw.h"
#include "engine/core/SharedInfos.h"
#include "platform/os/Files.h"

namespace {

struct Corner {
  const Lib3dsMesh* m_Mesh;
  u32 m_Point;  // point number in that mesh
};

// Scratch of one material: its distinct corners and its triangles as
// numbers into them. Local numbers are 32-bit: a material may gather more
// than 65536 corners from several meshes.
struct MaterialWork {
  Lib3dsMaterial* m_Material;
  std::vector<Corner> m_Corners;
  std::vector<u32> m_Triangles;  // three local numbers per face
  std::unordered_map<u64, u32> m_Lookup;  // mesh number << 32 | point -> local number
};

// lib3ds keeps names in fixed arrays; never trust them to be terminated.
template <size_t N>
std::string NameOf(const char (&name)[N]) {
  return std::string(name, strnlen(name, N));
}

u32 Channel(f32 f) {
  if (!(f > 0)) return 0;  // also NaN
  if (f >= 1) return 255;
  return static_cast<u32>(f * 255);
}

ColorARGB PackColor(const Lib3dsRgba c) {
  return Channel(c[3]) << 24 | Channel(c[0]) << 16 | Channel(c[1]) << 8 | Channel(c[2]);
}

// lib3ds takes a file whose main chunk claims more bytes than there are,
// and builds what it finds: a cut or foreign file must not pass for a model.
bool MainChunkFits(const char16_t* path) {
  std::FILE* f = OsFileOpen(path, "rb");
  if (!f) return false;
  u8 h[6];
  long size = -1;
  const bool read = std::fread(h, 1, sizeof h, f) == sizeof h;
  if (read && std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
  std::fclose(f);
  if (!read || size < 0) return false;
  const u32 id = u32(h[0]) | u32(h[1]) << 8;
  const u32 length = u32(h[2]) | u32(h[3]) << 8 | u32(h[4]) << 16 | u32(h[5]) << 24;
  if (id != LIB3DS_M3DMAGIC && id != LIB3DS_MLIBMAGIC && id != LIB3DS_CMAGIC) return false;
  return length >= sizeof h && length <= static_cast<unsigned long>(size);
}

class CLoaded3ds {
 public:
  explicit CLoaded3ds(Lib3dsFile* f) : m_File(f) {}
  ~CLoaded3ds() {
    if (m_File) lib3ds_file_free(m_File);
  }
  CLoaded3ds(const CLoaded3ds&) = delete;
  CLoaded3ds& operator=(const CLoaded3ds&) = delete;
  Lib3dsFile* m_File;
};

// Gathers the faces of one mesh into the work records of their materials;
// false for a face naming a point the mesh does not have.
bool GatherMesh(Lib3dsFile* file, const Lib3dsMesh* mesh, u64 meshNumber,
                std::vector<MaterialWork>& work,
                const std::unordered_map<const Lib3dsMaterial*, size_t>& materialIndex) {
  if (mesh->faces != 0 && !mesh->faceL) return false;
  for (Lib3dsDword f = 0; f < mesh->faces; ++f) {
    const Lib3dsFace& face = mesh->faceL[f];
    const std::string material = NameOf(face.material);
    if (material.empty()) continue;
    Lib3dsMaterial* found = lib3ds_file_material_by_name(file, material.c_str());
    const auto at = found ? materialIndex.find(found) : materialIndex.end();
    if (at == materialIndex.end()) continue;  // faces without a known material are dropped
    MaterialWork& w = work[at->second];
    for (int k = 0; k < 3; ++k) {
      const u32 point = face.points[k];
      if (point >= mesh->points || !mesh->pointL) return false;
      const auto [it, added] =
          w.m_Lookup.try_emplace(meshNumber << 32 | point, static_cast<u32>(w.m_Corners.size()));
      if (added) w.m_Corners.push_back({mesh, point});
      w.m_Triangles.push_back(it->second);
    }
  }
  return true;
}

}  // namespace

Result C3DObjectRaw::Import3ds(const char16_t* path) {
  if (!path || !MainChunkFits(path)) return eFailed;
  CLoaded3ds loaded(lib3ds_file_load(OsNativePath(path).c_str()));
  Lib3dsFile* file = loaded.m_File;
  if (!file) return eFailed;

  std::vector<MaterialWork> work;
  try {
    std::unordered_map<const Lib3dsMaterial*, size_t> materialIndex;
    for (Lib3dsMaterial* mat = file->materials; mat; mat = mat->next) {
      materialIndex.emplace(mat, work.size());
      work.push_back({mat, {}, {}, {}});
    }
    // A mesh seen through several nodes keeps one number, so its corners
    // are shared as the file means them.
    std::unordered_map<const Lib3dsMesh*, u64> meshNumbers;
    for (Lib3dsNode* node = file->nodes; node; node = node->next) {
      if (node->type != LIB3DS_OBJECT_NODE) continue;
      const std::string instance = NameOf(node->data.object.instance);
      const std::string own = NameOf(node->name);
      Lib3dsMesh* mesh = instance.empty() ? nullptr
                                          : lib3ds_file_mesh_by_name(file, instance.c_str());
      if (!mesh && own != "$$$DUMMY") mesh = lib3ds_file_mesh_by_name(file, own.c_str());
      if (!mesh) continue;
      const u64 number = meshNumbers.try_emplace(mesh, meshNumbers.size()).first->second;
      if (!GatherMesh(file, mesh, number, work, materialIndex)) return eFailed;
    }
  } catch (const std::bad_alloc&) {
    m_pSharedInfos->m_LastError = eOutOfMemory;
    return eOutOfMemory;
  }

  u64 vertices = 0, indices = 0;
  for (const MaterialWork& w : work) {
    vertices += w.m_Corners.size();
    indices += w.m_Triangles.size();
  }
  if (work.size() > 0xFFFFFFFFu || vertices > 0xFFFFFFFFu || indices > 0xFFFFFFFFu) {
    return eFailed;
  }
  const Result created =
      Create(static_cast<u32>(work.size()), static_cast<u32>(vertices), static_cast<u32>(indices));
  if (Failed(created)) return created;

  Model3dx& m = *m_pModel;
  u32 v = 0, i = 0;
  for (size_t g = 0; g < work.size(); ++g) {
    const MaterialWork& w = work[g];
    const Lib3dsMaterial& mat = *w.m_Material;
    const ColorARGB color = PackColor(mat.diffuse);
    const ColorARGB secondColor = PackColor(mat.specular);
    f32 su = 1, sv = 1;
    const std::string texture = NameOf(mat.texture1_map.name);
    if (!texture.empty()) {
      std::memcpy(m.m_TextureNames[g].data(), texture.data(), texture.size());
      m.m_TextureFlags[g] = 1;
      m.m_SamplerFlags[g] = 82;
      su = mat.texture1_map.scale[0];
      sv = mat.texture1_map.scale[1];
    }
    SubsetRecord& r = m.m_Groups[g];
    r.m_Order = static_cast<u32>(g);
    r.m_BaseVertex = v;
    r.m_VertexCount = static_cast<u32>(w.m_Corners.size());
    r.m_FirstIndex = i;
    r.m_IndexCount = static_cast<u32>(w.m_Triangles.size());
    r.m_PrimitiveCount = r.m_IndexCount / 3;
    r.m_PrimitiveType = ePrimTriangleList;
    r.m_CullMode = 0;
    for (const Corner& c : w.m_Corners) {
      const Lib3dsVector& p = c.m_Mesh->pointL[c.m_Point].pos;
      m.m_Positions[v] = {-p[0], p[1], p[2]};  // x mirrored into the engine's handedness
      m.m_Colors[v] = color;
      m.m_SecondColors[v] = secondColor;
      if (c.m_Mesh->texelL && c.m_Point < c.m_Mesh->texels) {
        const Lib3dsTexel& t = c.m_Mesh->texelL[c.m_Point];
        m.m_TexCoords[v] = {su * t[0], sv * (1 - t[1])};
      }
      ++v;
    }
    // The mirror flips the winding back by swapping two corners.
    for (size_t k = 0; k + 2 < w.m_Triangles.size(); k += 3) {
      m.m_Indices[i++] = w.m_Triangles[k];
      m.m_Indices[i++] = w.m_Triangles[k + 2];
      m.m_Indices[i++] = w.m_Triangles[k + 1];
    }
  }
  return eOK;
}
