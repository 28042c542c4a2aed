// The ".3dx" reader and writer. The reader takes the file's bytes in one
// read and decodes them field by field from that block, so every count is
// checked against the bytes that are really there before anything is sized
// by it.
#include <cstring>
#include <vector>

#include "engine/3d/ByteReader.h"
#include "engine/3d/ByteWriter.h"
#include "engine/3d/ObjectRaw.h"
#include "engine/core/Allocate.h"
#include "engine/core/DataStream.h"
#include "engine/core/SharedInfos.h"

namespace {

constexpr u32 kHeaderSize = 20;
constexpr u32 kGroupRecordSize = 32;
constexpr u32 kMaterialSize = 68;
constexpr u32 kFixedNameSize = 128;  // versions 4 and 8
constexpr u32 kVersion2NameSize = 512;
constexpr u32 kVersion2GroupSize = kVersion2NameSize + 4 * 24 + 16;
constexpr u32 kVersion2VertexSize = 72;
constexpr u32 kVersion2Content = e3dxPositions | e3dxNormals | e3dxColors | e3dxSecondColors |
                                 e3dxTexCoords;

u32 VertexSize(u32 content) {
  u32 n = 0;
  if (content & e3dxPositions) n += 12;
  if (content & e3dxNormals) n += 12;
  if (content & e3dxColors) n += 4;
  if (content & e3dxSecondColors) n += 4;
  if (content & e3dxTexCoords) n += 8;
  return n;
}

bool ReadVertex(CByteReader& in, u32 content, Model3dx& m, u32 i) {
  bool ok = true;
  if (content & e3dxPositions) {
    CVector3& p = m.m_Positions[i];
    ok = ok && in.F32(&p.x) && in.F32(&p.y) && in.F32(&p.z);
  }
  if (content & e3dxNormals) {
    CVector3& n = m.m_Normals[i];
    ok = ok && in.F32(&n.x) && in.F32(&n.y) && in.F32(&n.z);
  }
  if (content & e3dxColors) ok = ok && in.U32(&m.m_Colors[i]);
  if (content & e3dxSecondColors) ok = ok && in.U32(&m.m_SecondColors[i]);
  if (content & e3dxTexCoords) ok = ok && in.F32(&m.m_TexCoords[i].x) && in.F32(&m.m_TexCoords[i].y);
  return ok;
}

bool ReadRecord(CByteReader& in, SubsetRecord* r) {
  return in.U32(&r->m_Order) && in.U32(&r->m_BaseVertex) && in.U32(&r->m_VertexCount) &&
         in.U32(&r->m_FirstIndex) && in.U32(&r->m_IndexCount) && in.U32(&r->m_PrimitiveCount) &&
         in.U32(&r->m_PrimitiveType) && in.U32(&r->m_CullMode);
}

bool ReadMaterial(CByteReader& in, SubsetMaterial* m) {
  f32* f[17] = {&m->m_Diffuse[0],  &m->m_Diffuse[1],  &m->m_Diffuse[2],  &m->m_Diffuse[3],
                &m->m_Ambient[0],  &m->m_Ambient[1],  &m->m_Ambient[2],  &m->m_Ambient[3],
                &m->m_Specular[0], &m->m_Specular[1], &m->m_Specular[2], &m->m_Specular[3],
                &m->m_Emissive[0], &m->m_Emissive[1], &m->m_Emissive[2], &m->m_Emissive[3],
                &m->m_Power};
  for (f32* p : f) {
    if (!in.F32(p)) return false;
  }
  return true;
}

// A name of n bytes from the file into a 260-byte slot. A name that does not
// fit with its terminator is refused rather than cut: a cut name would point
// at another file.
bool ReadName(CByteReader& in, RawName& slot, u32 n) {
  slot.fill(0);
  if (n <= kRawNameSize) {
    if (!in.Bytes(slot.data(), n)) return false;
  } else {
    if (!in.Bytes(slot.data(), kRawNameSize) || !in.Skip(n - kRawNameSize)) return false;
  }
  return std::memchr(slot.data(), 0, kRawNameSize) != nullptr;
}

void WriteRecord(CByteWriter& out, const SubsetRecord& r) {
  out.U32(r.m_Order);
  out.U32(r.m_BaseVertex);
  out.U32(r.m_VertexCount);
  out.U32(r.m_FirstIndex);
  out.U32(r.m_IndexCount);
  out.U32(r.m_PrimitiveCount);
  out.U32(r.m_PrimitiveType);
  out.U32(r.m_CullMode);
}

void WriteMaterial(CByteWriter& out, const SubsetMaterial& m) {
  for (f32 f : m.m_Diffuse) out.F32(f);
  for (f32 f : m.m_Ambient) out.F32(f);
  for (f32 f : m.m_Specular) out.F32(f);
  for (f32 f : m.m_Emissive) out.F32(f);
  out.F32(m.m_Power);
}

// Version 16 and 8 share their layout except for names and indices.
bool ReadGrouped(CByteReader& in, Model3dx& m, u32 content, bool version16) {
  for (u32 g = 0; g < m.m_GroupCount; ++g) {
    if (!ReadRecord(in, &m.m_Groups[g])) return false;
    if (content & e3dxTextureNames) {
      u32 n = kFixedNameSize;
      if (version16 && !in.U32(&n)) return false;
      if (version16 && n >= kRawNameSize) return false;
      if (!ReadName(in, m.m_TextureNames[g], n)) return false;
    }
    if ((content & e3dxTextureFlags) && !in.U32(&m.m_TextureFlags[g])) return false;
    if ((content & e3dxSamplerFlags) && !in.U32(&m.m_SamplerFlags[g])) return false;
    if ((content & e3dxMaterials) && !ReadMaterial(in, &m.m_Materials[g])) return false;
  }
  for (u32 i = 0; i < m.m_VertexCount; ++i) {
    if (!ReadVertex(in, content, m, i)) return false;
  }
  if (m.m_IndexCount == 0) return true;
  u32 indexSize = 2;
  if (version16 && !in.U32(&indexSize)) return false;
  m.m_IndexSize = indexSize;
  const bool small = version16 && indexSize == 1;
  if (in.Remaining() / (small ? 2 : 4) < m.m_IndexCount) return false;
  for (u32 i = 0; i < m.m_IndexCount; ++i) {
    if (!(small ? in.U16(&m.m_Indices[i]) : in.U32(&m.m_Indices[i]))) return false;
  }
  return true;
}

bool ReadVersion4(CByteReader& in, Model3dx& m, u32 content) {
  for (u32 g = 0; g < m.m_GroupCount; ++g) {
    if ((content & e3dxTextureNames) && !ReadName(in, m.m_TextureNames[g], kFixedNameSize)) {
      return false;
    }
    if ((content & e3dxTextureFlags) && !in.U32(&m.m_TextureFlags[g])) return false;
    if ((content & e3dxSamplerFlags) && !in.U32(&m.m_SamplerFlags[g])) return false;
    SubsetRecord& r = m.m_Groups[g];
    if (!ReadRecord(in, &r)) return false;
    if ((content & e3dxMaterials) && !ReadMaterial(in, &m.m_Materials[g])) return false;
    // The group places its own vertices and indices: both ranges must lie
    // inside the totals of the header.
    if (static_cast<u64>(r.m_BaseVertex) + r.m_VertexCount > m.m_VertexCount) return false;
    if (static_cast<u64>(r.m_FirstIndex) + r.m_IndexCount > m.m_IndexCount) return false;
    for (u32 i = 0; i < r.m_VertexCount; ++i) {
      if (!ReadVertex(in, content, m, r.m_BaseVertex + i)) return false;
    }
    for (u32 i = 0; i < r.m_IndexCount; ++i) {
      if (!in.U32(&m.m_Indices[r.m_FirstIndex + i])) return false;
    }
  }
  return true;
}

bool ReadVersion2(CByteReader& in, Model3dx& m, u32 content) {
  if ((content & kVersion2Content) != kVersion2Content) return false;
  u64 vertexBase = 0, indexBase = 0;
  for (u32 g = 0; g < m.m_GroupCount; ++g) {
    u8 name[kVersion2NameSize];
    if (!in.Bytes(name, sizeof name)) return false;
    if (!std::memchr(name, 0, kRawNameSize)) return false;
    m.m_TextureNames[g].fill(0);
    std::memcpy(m.m_TextureNames[g].data(), name, strnlen(reinterpret_cast<char*>(name), kRawNameSize));
    SubsetMaterial& mat = m.m_Materials[g];
    f32* blocks[3] = {mat.m_Diffuse, mat.m_Ambient, mat.m_Specular};
    for (int b = 0; b < 4; ++b) {
      f32 rgb[3];
      if (!in.Skip(12) || !in.F32(&rgb[0]) || !in.F32(&rgb[1]) || !in.F32(&rgb[2])) return false;
      if (b < 3) std::memcpy(blocks[b], rgb, sizeof rgb);
    }
    SubsetRecord& r = m.m_Groups[g];
    if (!in.U32(&r.m_CullMode) || !in.U32(&r.m_PrimitiveType) || !in.U32(&r.m_VertexCount) ||
        !in.U32(&r.m_IndexCount)) {
      return false;
    }
    if (vertexBase + r.m_VertexCount > m.m_VertexCount) return false;
    if (indexBase + r.m_IndexCount > m.m_IndexCount) return false;
    r.m_Order = g;
    r.m_BaseVertex = static_cast<u32>(vertexBase);
    r.m_FirstIndex = static_cast<u32>(indexBase);
    r.m_PrimitiveCount = r.m_IndexCount / 3;
    for (u32 i = 0; i < r.m_VertexCount; ++i) {
      const u32 v = r.m_BaseVertex + i;
      CVector3& p = m.m_Positions[v];
      CVector3& n = m.m_Normals[v];
      if (!in.Skip(12) || !in.F32(&p.x) || !in.F32(&p.y) || !in.F32(&p.z) || !in.Skip(12) ||
          !in.F32(&n.x) || !in.F32(&n.y) || !in.F32(&n.z) || !in.U32(&m.m_Colors[v]) ||
          !in.U32(&m.m_SecondColors[v]) || !in.Skip(8) || !in.F32(&m.m_TexCoords[v].x) ||
          !in.F32(&m.m_TexCoords[v].y)) {
        return false;
      }
    }
    for (u32 i = 0; i < r.m_IndexCount; ++i) {
      if (!in.U32(&m.m_Indices[r.m_FirstIndex + i])) return false;
    }
    m.m_TextureFlags[g] = 1;
    m.m_SamplerFlags[g] = 82;
    vertexBase += r.m_VertexCount;
    indexBase += r.m_IndexCount;
  }
  return true;
}

// Bytes a vertex of this content takes in the bound below. A vertex that
// stores nothing still counts one byte: a file without vertex content may
// claim no more vertices than it holds bytes, so that its count cannot
// size the vertex arrays beyond what the file justifies.
u64 VertexBound(u32 content) {
  const u32 n = VertexSize(content);
  return n ? n : 1;
}

// The fewest bytes a file of these counts can hold after its header; a
// header that claims more than the file has is refused before anything is
// sized by it.
u64 MinimumBody(u32 version, u32 content, u64 groups, u64 vertices, u64 indices) {
  switch (version) {
    case 2: return groups * kVersion2GroupSize + vertices * kVersion2VertexSize + indices * 4;
    // Version 4 stores the vertices and indices inside its groups; a valid
    // file still holds every one of them.
    case 4:
    case 8: {
      u64 perGroup = kGroupRecordSize;
      if (content & e3dxTextureNames) perGroup += kFixedNameSize;
      if (content & e3dxTextureFlags) perGroup += 4;
      if (content & e3dxSamplerFlags) perGroup += 4;
      if (content & e3dxMaterials) perGroup += kMaterialSize;
      return groups * perGroup + vertices * VertexBound(content) + indices * 4;
    }
    default: {
      u64 perGroup = kGroupRecordSize;
      if (content & e3dxTextureNames) perGroup += 4;
      if (content & e3dxTextureFlags) perGroup += 4;
      if (content & e3dxSamplerFlags) perGroup += 4;
      if (content & e3dxMaterials) perGroup += kMaterialSize;
      return groups * perGroup + vertices * VertexBound(content) + (indices ? 4 + indices * 2 : 0);
    }
  }
}

}  // namespace

Result C3DObjectRaw::Read3dx(CDataStream* stream, u32 available) {
  if (!stream || available < kHeaderSize) return eFailed;
  std::vector<u8> bytes;
  if (Failed(VectorResize(bytes, available))) {
    m_pSharedInfos->m_LastError = eOutOfMemory;
    return eOutOfMemory;
  }
  if (!stream->Read(bytes.data(), 1, available)) return eFailed;
  CByteReader in(bytes.data(), bytes.size(), (stream->m_Flags & eStreamSwapOnRead) != 0);
  u32 groups, vertices, indices, version, content;
  if (!in.U32(&groups) || !in.U32(&vertices) || !in.U32(&indices) || !in.U32(&version) ||
      !in.U32(&content)) {
    return eFailed;
  }
  if (version != 2 && version != 4 && version != 8 && version != 16) return eFailed;
  if (MinimumBody(version, content, groups, vertices, indices) > in.Remaining()) return eFailed;
  Release();
  const Result created = Create(groups, vertices, indices);
  if (Failed(created)) return created;
  if (groups == 0) return eOK;

  bool ok = false;
  switch (version) {
    case 2: ok = ReadVersion2(in, *m_pModel, content); break;
    case 4: ok = ReadVersion4(in, *m_pModel, content); break;
    case 8: ok = ReadGrouped(in, *m_pModel, content, false); break;
    default: ok = ReadGrouped(in, *m_pModel, content, true); break;
  }
  if (!ok || !IsConsistent()) {
    Release();
    return eFailed;
  }
  return eOK;
}

Result C3DObjectRaw::Write3dx(CDataStream* stream, u32 contentFlags) {
  if (!stream || !m_pModel) return eFailed;
  const Model3dx& m = *m_pModel;
  if (m.m_Indices.size() < m.m_IndexCount || m.m_Positions.size() < m.m_VertexCount ||
      m.m_Groups.size() < m.m_GroupCount) {
    return eFailed;
  }
  CByteWriter out((stream->m_Flags & eStreamSwapOnWrite) != 0);
  out.Reserve(kHeaderSize + MinimumBody(16, contentFlags, m.m_GroupCount, m.m_VertexCount, 2ull * m.m_IndexCount));
  out.U32(m.m_GroupCount);
  out.U32(m.m_VertexCount);
  out.U32(m.m_IndexCount);
  out.U32(16);
  out.U32(contentFlags);
  for (u32 g = 0; g < m.m_GroupCount; ++g) {
    WriteRecord(out, m.m_Groups[g]);
    if (contentFlags & e3dxTextureNames) {
      const u32 n = static_cast<u32>(strnlen(m.m_TextureNames[g].data(), kRawNameSize - 1));
      out.U32(n);
      out.Bytes(m.m_TextureNames[g].data(), n);
    }
    if (contentFlags & e3dxTextureFlags) out.U32(m.m_TextureFlags[g]);
    if (contentFlags & e3dxSamplerFlags) out.U32(m.m_SamplerFlags[g]);
    if (contentFlags & e3dxMaterials) WriteMaterial(out, m.m_Materials[g]);
  }
  for (u32 i = 0; i < m.m_VertexCount; ++i) {
    if (contentFlags & e3dxPositions) {
      out.F32(m.m_Positions[i].x);
      out.F32(m.m_Positions[i].y);
      out.F32(m.m_Positions[i].z);
    }
    if (contentFlags & e3dxNormals) {
      out.F32(m.m_Normals[i].x);
      out.F32(m.m_Normals[i].y);
      out.F32(m.m_Normals[i].z);
    }
    if (contentFlags & e3dxColors) out.U32(m.m_Colors[i]);
    if (contentFlags & e3dxSecondColors) out.U32(m.m_SecondColors[i]);
    if (contentFlags & e3dxTexCoords) {
      out.F32(m.m_TexCoords[i].x);
      out.F32(m.m_TexCoords[i].y);
    }
  }
  if (m.m_IndexCount != 0) {
    out.U32(m.m_IndexSize);
    for (u32 i = 0; i < m.m_IndexCount; ++i) {
      if (m.m_IndexSize == 1) {
        out.U16(m.m_Indices[i] & 0xFFFF);
      } else {
        out.U32(m.m_Indices[i]);
      }
    }
  }
  if (Failed(out.GetResult())) {
    m_pSharedInfos->m_LastError = eOutOfMemory;
    return eOutOfMemory;
  }
  const std::vector<u8>& bytes = out.GetBytes();
  if (bytes.size() > 0xFFFFFFFFu) return eFailed;
  return stream->Write(bytes.data(), 1, static_cast<u32>(bytes.size())) ? eOK : eFailed;
}
