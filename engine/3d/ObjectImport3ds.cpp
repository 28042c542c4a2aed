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

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <lib3ds/chunk.h>
#include <lib3ds/file.h>
#include <lib3ds/material.h>
#include <lib3ds/mesh.h>
#include <lib3ds/node.h>

#include "engine/3d/ByteReader.h"
#include "engine/3d/ByteWriter.h"
#include "engine/3d/FirstAppearance.h"
#include "engine/3d/IsolatedAnswer.h"
#include "engine/3d/ObjectRaw.h"
#include "engine/core/Allocate.h"
#include "engine/core/SharedInfos.h"
#include "platform/os/Files.h"
#include "platform/os/Isolated.h"

namespace {

// ---- Gathering, in the child ----

// Scratch of one material: the corners of its triangles in face order,
// numbered into its distinct vertices. Numbers are 32-bit: a material may
// gather more than 65536 corners from several meshes.
struct MaterialWork {
  Lib3dsMaterial* m_Material;
  std::vector<u64> m_Keys;     // mesh number << 32 | point, three per face
  std::vector<u32> m_Numbers;  // the vertex of each key
  std::vector<u32> m_Firsts;   // the first key of each vertex
};

// The meshes gathered, by mesh number - 1; each mesh's user data holds its
// number, and each material's its work index + 1. The child owns the file
// and nothing else reads that data.
using GatheredMeshes = std::vector<const Lib3dsMesh*>;

// lib3ds keeps names in fixed arrays; never trust them to be terminated.
template <size_t N>
class Lib3dsName {
 public:
  explicit Lib3dsName(const char (&name)[N]) : m_Length(strnlen(name, N)) {
    std::memcpy(m_Text, name, m_Length);
    m_Text[m_Length] = 0;
  }
  const char* c_str() const { return m_Text; }
  size_t size() const { return m_Length; }
  bool empty() const { return m_Length == 0; }
  bool operator==(const char* other) const { return std::strcmp(m_Text, other) == 0; }

 private:
  char m_Text[N + 1];
  size_t m_Length;
};

u32 Channel(f32 f) {
  if (!(f > 0)) return 0;  // also NaN
  if (f >= 1) return 255;
  return static_cast<u32>(f * 255);
}

ColorARGB PackColor(const Lib3dsRgba c) {
  return Channel(c[3]) << 24 | Channel(c[0]) << 16 | Channel(c[1]) << 8 | Channel(c[2]);
}

// Gathers the corners of one mesh's faces into the work records of their
// materials; eFailed for a face naming a point the mesh does not have.
Result GatherMesh(Lib3dsFile* file, const Lib3dsMesh* mesh, u64 meshNumber, std::vector<MaterialWork>& work) {
  if (mesh->faces != 0 && !mesh->faceL) return eFailed;
  for (Lib3dsDword f = 0; f < mesh->faces; ++f) {
    const Lib3dsFace& face = mesh->faceL[f];
    const Lib3dsName material(face.material);
    if (material.empty()) continue;
    const Lib3dsMaterial* found = lib3ds_file_material_by_name(file, material.c_str());
    if (!found || found->user.d == 0) continue;  // faces without a known material are dropped
    MaterialWork& w = work[found->user.d - 1];
    for (int k = 0; k < 3; ++k) {
      const u32 point = face.points[k];
      if (point >= mesh->points || !mesh->pointL) return eFailed;
      if (Failed(VectorAppend(w.m_Keys, meshNumber << 32 | point))) return eOutOfMemory;
    }
  }
  return eOK;
}

// The object nodes of the whole node tree, children after their parent,
// in file order. A damaged file may tie its links in a loop: a node met
// twice (marked through its user field) ends that branch.
Result ObjectNodes(Lib3dsFile* file, std::vector<Lib3dsNode*>& found) {
  std::vector<Lib3dsNode*> pending;  // siblings still to walk, deepest last
  if (file->nodes && Failed(VectorAppend(pending, file->nodes))) return eOutOfMemory;
  while (!pending.empty()) {
    Lib3dsNode* node = pending.back();
    pending.pop_back();
    if (!node || node->user.d != 0) continue;
    node->user.d = 1;
    if (node->next && Failed(VectorAppend(pending, node->next))) return eOutOfMemory;
    if (node->childs && Failed(VectorAppend(pending, node->childs))) return eOutOfMemory;
    if (node->type == LIB3DS_OBJECT_NODE && Failed(VectorAppend(found, node))) return eOutOfMemory;
  }
  return eOK;
}

// Gathers a mesh once: its faces again would only repeat the same
// triangles, and a small file could multiply them without bound.
Result GatherOnce(Lib3dsFile* file, Lib3dsMesh* mesh, std::vector<MaterialWork>& work, GatheredMeshes& meshes) {
  if (!mesh || mesh->user.d != 0) return eOK;
  if (Failed(VectorAppend(meshes, mesh))) return eOutOfMemory;
  mesh->user.d = static_cast<Lib3dsDword>(meshes.size());
  return GatherMesh(file, mesh, meshes.size(), work);
}

Result Gather(Lib3dsFile* file, std::vector<MaterialWork>& work, GatheredMeshes& meshes) {
  for (Lib3dsMaterial* mat = file->materials; mat; mat = mat->next) {
    if (Failed(VectorAppend(work, {mat, {}, {}, {}}))) return eOutOfMemory;
    mat->user.d = static_cast<Lib3dsDword>(work.size());
  }
  for (Lib3dsMesh* mesh = file->meshes; mesh; mesh = mesh->next) mesh->user.d = 0;
  std::vector<Lib3dsNode*> nodes;
  Result r = ObjectNodes(file, nodes);
  if (Failed(r)) return r;
  for (Lib3dsNode* node : nodes) {
    const Lib3dsName instance(node->data.object.instance);
    const Lib3dsName own(node->name);
    Lib3dsMesh* mesh = instance.empty() ? nullptr : lib3ds_file_mesh_by_name(file, instance.c_str());
    if (!mesh && !(own == "$$$DUMMY")) mesh = lib3ds_file_mesh_by_name(file, own.c_str());
    r = GatherOnce(file, mesh, work, meshes);
    if (Failed(r)) return r;
  }
  // A file of meshes without any object node (some writers leave out the
  // keyframer part) shows all of its meshes; a mesh met twice ends the list.
  if (nodes.empty()) {
    for (Lib3dsMesh* mesh = file->meshes; mesh && mesh->user.d == 0; mesh = mesh->next) {
      r = GatherOnce(file, mesh, work, meshes);
      if (Failed(r)) return r;
    }
  }
  for (MaterialWork& w : work) {
    if (Failed(NumberByFirstAppearance(w.m_Keys.data(), w.m_Keys.size(), w.m_Numbers, w.m_Firsts)))
      return eOutOfMemory;
  }
  return eOK;
}

// The model in the order the parent reads it: group count, vertex count,
// index count; per group its texture name (length, bytes), vertex and index
// counts; then per vertex position, texture coordinates, colour, second
// colour; then the indices.
void Serialize(const std::vector<MaterialWork>& work, const GatheredMeshes& meshes, CByteWriter& out) {
  u64 vertices = 0, indices = 0;
  for (const MaterialWork& w : work) {
    vertices += w.m_Firsts.size();
    indices += w.m_Numbers.size();
  }
  out.U32(static_cast<u32>(work.size()));
  out.U32(static_cast<u32>(vertices));
  out.U32(static_cast<u32>(indices));
  for (const MaterialWork& w : work) {
    const Lib3dsName texture(w.m_Material->texture1_map.name);
    out.U32(static_cast<u32>(texture.size()));
    out.Bytes(texture.c_str(), texture.size());
    out.U32(static_cast<u32>(w.m_Firsts.size()));
    out.U32(static_cast<u32>(w.m_Numbers.size()));
  }
  for (const MaterialWork& w : work) {
    const Lib3dsMaterial& mat = *w.m_Material;
    const ColorARGB color = PackColor(mat.diffuse), secondColor = PackColor(mat.specular);
    const bool textured = !Lib3dsName(mat.texture1_map.name).empty();
    const f32 su = textured ? mat.texture1_map.scale[0] : 1, sv = textured ? mat.texture1_map.scale[1] : 1;
    for (const u32 first : w.m_Firsts) {
      const u64 key = w.m_Keys[first];
      const Lib3dsMesh* mesh = meshes[(key >> 32) - 1];
      const u32 point = static_cast<u32>(key);
      const Lib3dsVector& p = mesh->pointL[point].pos;
      out.F32(-p[0]);  // x mirrored into the engine's handedness
      out.F32(p[1]);
      out.F32(p[2]);
      f32 u = 0, v = 0;
      if (mesh->texelL && point < mesh->texels) {
        const Lib3dsTexel& t = mesh->texelL[point];
        u = su * t[0];
        v = sv * (1 - t[1]);
      }
      out.F32(u);
      out.F32(v);
      out.U32(color);
      out.U32(secondColor);
    }
  }
  // The mirror flips the winding back by swapping two corners.
  for (const MaterialWork& w : work) {
    for (size_t k = 0; k + 2 < w.m_Numbers.size(); k += 3) {
      out.U32(w.m_Numbers[k]);
      out.U32(w.m_Numbers[k + 2]);
      out.U32(w.m_Numbers[k + 1]);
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
  // The file is not freed: the process ends here, and freeing walks node
  // links a damaged file may have tied in a loop.
  Lib3dsFile* file = lib3ds_file_load(job->nativePath->c_str());
  if (!file) return kChildUnreadable;
  std::vector<MaterialWork> work;
  GatheredMeshes meshes;
  CByteWriter out(false);
  Result r = Gather(file, work, meshes);
  if (Succeeded(r)) {
    Serialize(work, meshes, out);
    r = out.GetResult();
  }
  if (r == eOutOfMemory) return kChildOutOfMemory;
  if (Failed(r)) return kChildUnreadable;
  const std::vector<u8>& bytes = out.GetBytes();
  return OsWriteAll(output, bytes.data(), bytes.size()) ? 0 : kChildUnreadable;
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
  const OsIsolatedResult r = OsRunIsolated(GatherInChild, &job, limit, allowedMs, KeepIsolatedAnswer, &bytes);
  if (r.status == eIsolatedRefused) return eOutOfMemory;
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
  const Result r = RunIsolated(OsNativePath(path), limit, allowedMs, bytes);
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
