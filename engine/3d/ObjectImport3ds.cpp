// 3DS import into the model builder through lib3ds: one group per material
// of the file, gathering the faces of every object node of the node tree
// (or of every mesh, in a file without object nodes) that use it, with the
// corners of those faces as the group's vertices.
//
// lib3ds trusts its input: a damaged file can make it read out of bounds,
// recurse without end or never return. So the file is read and gathered in
// a child process that hands back the finished model as bytes; a child that
// crashes, hangs or sends anything malformed means a refused file, and the
// builder is only touched once the whole model has been checked.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <lib3ds/chunk.h>
#include <lib3ds/file.h>
#include <lib3ds/material.h>
#include <lib3ds/mesh.h>
#include <lib3ds/node.h>

#include "engine/3d/ByteReader.h"
#include "engine/3d/ObjectRaw.h"
#include "engine/core/SharedInfos.h"
#include "platform/os/Files.h"
#include "platform/os/Isolated.h"

namespace {

// ---- Gathering, in the child ----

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
  std::vector<u32> m_Triangles;           // three local numbers per face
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

// The object nodes of the whole node tree, children after their parent,
// in file order. A damaged file may tie its links in a loop: a node met
// twice ends that branch.
std::vector<const Lib3dsNode*> ObjectNodes(const Lib3dsFile* file) {
  std::vector<const Lib3dsNode*> found;
  std::unordered_set<const Lib3dsNode*> met;
  std::vector<const Lib3dsNode*> pending;  // siblings still to walk, deepest last
  if (file->nodes) pending.push_back(file->nodes);
  while (!pending.empty()) {
    const Lib3dsNode* node = pending.back();
    pending.pop_back();
    if (!node || !met.insert(node).second) continue;
    if (node->next) pending.push_back(node->next);
    if (node->childs) pending.push_back(node->childs);
    if (node->type == LIB3DS_OBJECT_NODE) found.push_back(node);
  }
  return found;
}

bool Gather(Lib3dsFile* file, std::vector<MaterialWork>& work) {
  std::unordered_map<const Lib3dsMaterial*, size_t> materialIndex;
  for (Lib3dsMaterial* mat = file->materials; mat; mat = mat->next) {
    materialIndex.emplace(mat, work.size());
    work.push_back({mat, {}, {}, {}});
  }
  // A mesh shown by several nodes is gathered once: its faces again would
  // only repeat the same triangles, and a small file could multiply them
  // without bound.
  std::unordered_set<const Lib3dsMesh*> seen;
  auto gather = [&](const Lib3dsMesh* mesh) {
    return !mesh || !seen.insert(mesh).second || GatherMesh(file, mesh, seen.size(), work, materialIndex);
  };
  const std::vector<const Lib3dsNode*> nodes = ObjectNodes(file);
  for (const Lib3dsNode* node : nodes) {
    const std::string instance = NameOf(node->data.object.instance);
    const std::string own = NameOf(node->name);
    Lib3dsMesh* mesh = instance.empty() ? nullptr : lib3ds_file_mesh_by_name(file, instance.c_str());
    if (!mesh && own != "$$$DUMMY") mesh = lib3ds_file_mesh_by_name(file, own.c_str());
    if (!gather(mesh)) return false;
  }
  // A file of meshes without any object node (some writers leave out the
  // keyframer part) shows all of its meshes.
  if (nodes.empty()) {
    std::unordered_set<const Lib3dsMesh*> listed;
    for (const Lib3dsMesh* mesh = file->meshes; mesh && listed.insert(mesh).second; mesh = mesh->next) {
      if (!gather(mesh)) return false;
    }
  }
  return true;
}

void Put32(std::vector<u8>& out, u32 v) {
  const u8 b[4] = {u8(v), u8(v >> 8), u8(v >> 16), u8(v >> 24)};
  out.insert(out.end(), b, b + 4);
}

void PutF32(std::vector<u8>& out, f32 f) {
  u32 bits;
  std::memcpy(&bits, &f, 4);
  Put32(out, bits);
}

// The model in the order the parent reads it: group count, vertex count,
// index count; per group its texture name (length, bytes), vertex and index
// counts; then per vertex position, texture coordinates, colour, second
// colour; then the indices.
void Serialize(const std::vector<MaterialWork>& work, std::vector<u8>& out) {
  u64 vertices = 0, indices = 0;
  for (const MaterialWork& w : work) {
    vertices += w.m_Corners.size();
    indices += w.m_Triangles.size();
  }
  Put32(out, static_cast<u32>(work.size()));
  Put32(out, static_cast<u32>(vertices));
  Put32(out, static_cast<u32>(indices));
  std::vector<f32> su(work.size(), 1), sv(work.size(), 1);
  for (size_t g = 0; g < work.size(); ++g) {
    const Lib3dsMaterial& mat = *work[g].m_Material;
    const std::string texture = NameOf(mat.texture1_map.name);
    Put32(out, static_cast<u32>(texture.size()));
    out.insert(out.end(), texture.begin(), texture.end());
    Put32(out, static_cast<u32>(work[g].m_Corners.size()));
    Put32(out, static_cast<u32>(work[g].m_Triangles.size()));
    if (!texture.empty()) {
      su[g] = mat.texture1_map.scale[0];
      sv[g] = mat.texture1_map.scale[1];
    }
  }
  for (size_t g = 0; g < work.size(); ++g) {
    const Lib3dsMaterial& mat = *work[g].m_Material;
    const ColorARGB color = PackColor(mat.diffuse), secondColor = PackColor(mat.specular);
    for (const Corner& c : work[g].m_Corners) {
      const Lib3dsVector& p = c.m_Mesh->pointL[c.m_Point].pos;
      PutF32(out, -p[0]);  // x mirrored into the engine's handedness
      PutF32(out, p[1]);
      PutF32(out, p[2]);
      f32 u = 0, v = 0;
      if (c.m_Mesh->texelL && c.m_Point < c.m_Mesh->texels) {
        const Lib3dsTexel& t = c.m_Mesh->texelL[c.m_Point];
        u = su[g] * t[0];
        v = sv[g] * (1 - t[1]);
      }
      PutF32(out, u);
      PutF32(out, v);
      Put32(out, color);
      Put32(out, secondColor);
    }
  }
  // The mirror flips the winding back by swapping two corners.
  for (const MaterialWork& w : work) {
    for (size_t k = 0; k + 2 < w.m_Triangles.size(); k += 3) {
      Put32(out, w.m_Triangles[k]);
      Put32(out, w.m_Triangles[k + 2]);
      Put32(out, w.m_Triangles[k + 1]);
    }
  }
}

constexpr int kChildUnreadable = 1;
constexpr int kChildOutOfMemory = 2;

// The child's side: lib3ds reads the file and the gathered groups go back
// through the pipe.
struct ChildJob {
  const std::string* nativePath;
};

int GatherInChild(void* context, int output) {
  const auto* job = static_cast<const ChildJob*>(context);
  int code = kChildUnreadable;
  try {
    Lib3dsFile* file = lib3ds_file_load(job->nativePath->c_str());
    std::vector<MaterialWork> work;
    std::vector<u8> bytes;
    // The file is not freed: the process ends here, and freeing walks node
    // links a damaged file may have tied in a loop.
    if (file && Gather(file, work)) {
      Serialize(work, bytes);
      if (OsWriteAll(output, bytes.data(), bytes.size())) code = 0;
    }
  } catch (const std::bad_alloc&) {
    code = kChildOutOfMemory;
  }
  return code;
}

// ---- The parent's side ----


// lib3ds takes a file whose main chunk claims more bytes than there are,
// and builds what it finds: a cut or foreign file must not pass for a model.
bool MainChunkFits(const char16_t* path, u64* fileSize) {
  std::FILE* f = OsFileOpen(path, "rb");
  if (!f) return false;
  u8 h[6];
  long size = -1;
  const bool read = std::fread(h, 1, sizeof h, f) == sizeof h;
  if (read && std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
  std::fclose(f);
  if (!read || size < 0) return false;
  *fileSize = static_cast<u64>(size);
  const u32 id = u32(h[0]) | u32(h[1]) << 8;
  const u32 length = u32(h[2]) | u32(h[3]) << 8 | u32(h[4]) << 16 | u32(h[5]) << 24;
  if (id != LIB3DS_M3DMAGIC && id != LIB3DS_MLIBMAGIC && id != LIB3DS_CMAGIC) return false;
  return length >= sizeof h && length <= *fileSize;
}

// Runs the child and collects what it sends, at most limit bytes and
// within the time allowed. eOK with the bytes, else the result to give.
Result RunIsolated(const std::string& nativePath, u64 limit, i64 allowedMs, std::vector<u8>& bytes) {
  ChildJob job{&nativePath};
  const OsIsolatedResult r = OsRunIsolated(GatherInChild, &job, limit, allowedMs, bytes);
  if (r.status != eIsolatedDone) return eFailed;
  if (r.exitCode == kChildOutOfMemory) return eOutOfMemory;
  return r.exitCode == 0 ? eOK : eFailed;
}

// Fills a fresh builder from the child's bytes; false when they do not
// describe a whole, consistent model.
bool Decode(const std::vector<u8>& bytes, C3DObjectRaw& raw) {
  CByteReader in(bytes.data(), bytes.size(), false);
  u32 groups, vertices, indices;
  if (!in.U32(&groups) || !in.U32(&vertices) || !in.U32(&indices)) return false;
  const u64 needed = u64{groups} * 12 + u64{vertices} * 28 + u64{indices} * 4;
  if (needed > in.Remaining() || Failed(raw.Create(groups, vertices, indices))) return false;
  Model3dx& m = *raw.GetModel();
  u64 v = 0, i = 0;
  for (u32 g = 0; g < groups; ++g) {
    u32 length;
    if (!in.U32(&length) || length >= kRawNameSize) return false;
    if (!in.Bytes(m.m_TextureNames[g].data(), length)) return false;
    if (length != 0 && std::memchr(m.m_TextureNames[g].data(), 0, length)) return false;
    SubsetRecord& r = m.m_Groups[g];
    if (!in.U32(&r.m_VertexCount) || !in.U32(&r.m_IndexCount)) return false;
    r.m_Order = g;
    r.m_BaseVertex = static_cast<u32>(v);
    r.m_FirstIndex = static_cast<u32>(i);
    r.m_PrimitiveCount = r.m_IndexCount / 3;
    r.m_PrimitiveType = ePrimTriangleList;
    r.m_CullMode = 0;
    v += r.m_VertexCount;
    i += r.m_IndexCount;
    if (v > vertices || i > indices) return false;
    if (length != 0) {
      m.m_TextureFlags[g] = 1;
      m.m_SamplerFlags[g] = 82;
    }
  }
  if (v != vertices || i != indices) return false;
  for (u32 k = 0; k < vertices; ++k) {
    CVector3& p = m.m_Positions[k];
    CVector2& t = m.m_TexCoords[k];
    if (!in.F32(&p.x) || !in.F32(&p.y) || !in.F32(&p.z) || !in.F32(&t.x) || !in.F32(&t.y) ||
        !in.U32(&m.m_Colors[k]) || !in.U32(&m.m_SecondColors[k])) {
      return false;
    }
  }
  for (u32 k = 0; k < indices; ++k) {
    if (!in.U32(&m.m_Indices[k])) return false;
  }
  return in.Remaining() == 0 && raw.IsConsistent();
}

}  // namespace

Result C3DObjectRaw::Import3ds(const char16_t* path) {
  u64 fileSize = 0;
  if (!path || !MainChunkFits(path, &fileSize)) return eFailed;
  // A face is 8 bytes of the file and at most three corners of 28 bytes
  // and three indices here; a material holds at least its name chunk.
  const u64 limit = 64 * fileSize + 65536;
  const i64 allowedMs = 2000 + static_cast<i64>(fileSize >> 20) * 1000;
  std::vector<u8> bytes;
  Result r = eFailed;
  try {
    r = RunIsolated(OsNativePath(path), limit, allowedMs, bytes);
  } catch (const std::bad_alloc&) {
    r = eOutOfMemory;
  }
  if (r == eOutOfMemory) m_pSharedInfos->m_LastError = eOutOfMemory;
  if (Failed(r)) return r;

  C3DObjectRaw decoded(m_pSharedInfos);
  if (!Decode(bytes, decoded)) {
    decoded.Release();
    return eFailed;
  }
  Release();
  m_pModel = decoded.m_pModel;
  decoded.m_pModel = nullptr;
  return eOK;
}
