// The ".3dx" reader and writer. The reader decodes the file from one block
// of bytes (the caller's memory, or the stream read in one go), so every
// count is checked against the bytes that are really there before anything
// is sized by it. Vertex and index tables are checked once per table and
// then copied as blocks; a mesh can take the vertex records straight from
// the file (VertexTable3dx).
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
constexpr u32 kVersion2Content = e3dxPositions | e3dxNormals | e3dxColors | e3dxSecondColors |
                                 e3dxTexCoords;
// Version 2's records of 18 words: three skipped words, the position, three
// skipped words, the normal, both colours, two skipped words, the texture
// coordinates.
constexpr VertexLayout kVersion2Layout = {72, 12, 36, 48, 52, 64, -1};

// The records of versions 4 to 16: the attributes whose content bits are
// set, in this order, packed.
constexpr VertexLayout FileVertexLayout(u32 content) {
  VertexLayout l = {0, -1, -1, -1, -1, -1, -1};
  const auto add = [&](u32 flag, i32& field, u32 bytes) {
    if (!(content & flag)) return;
    field = static_cast<i32>(l.stride);
    l.stride += bytes;
  };
  add(e3dxPositions, l.position, 12);
  add(e3dxNormals, l.normal, 12);
  add(e3dxColors, l.color, 4);
  add(e3dxSecondColors, l.specular, 4);
  add(e3dxTexCoords, l.uv0, 8);
  return l;
}

// Reverses the bytes of each of count 4-byte words, for big-endian files.
void ReverseWords(void* data, size_t count) {
  u8* p = static_cast<u8*>(data);
  for (size_t i = 0; i < count; ++i, p += 4) {
    const u8 b0 = p[0], b1 = p[1];
    p[0] = p[3];
    p[1] = p[2];
    p[2] = b1;
    p[3] = b0;
  }
}

// Where the vertex records go: a table that keeps them in the file, or the
// builder's arrays.
struct VertexTarget {
  Model3dx& m_Model;
  VertexTable3dx* m_pTable;  // null: decode into the arrays
  bool m_bSwap;              // big-endian words
};

// count records of the layout for the vertices from first on. The run is
// checked against the bytes once; it then becomes one block of the table,
// or is copied field by field into the arrays (and turned in place when
// the words are big-endian).
bool ReadVertices(CByteReader& in, const VertexLayout& layout, u32 first, u32 count, VertexTarget& to) {
  const u8* p = in.Take(static_cast<size_t>(count) * layout.stride);
  if (!p) return false;
  if (count == 0) return true;
  if (to.m_pTable) return !Failed(VectorAppend(to.m_pTable->m_Blocks, {first, count, p}));
  Model3dx& m = to.m_Model;
  CVector3* positions = m.m_Positions.data() + first;
  CVector3* normals = m.m_Normals.data() + first;
  ColorARGB* colors = m.m_Colors.data() + first;
  ColorARGB* seconds = m.m_SecondColors.data() + first;
  CVector2* uvs = m.m_TexCoords.data() + first;
  // One pass over the records, each field to its array.
  for (u32 i = 0; i < count; ++i, p += layout.stride) {
    if (layout.position >= 0) std::memcpy(&positions[i], p + layout.position, 12);
    if (layout.normal >= 0) std::memcpy(&normals[i], p + layout.normal, 12);
    if (layout.color >= 0) std::memcpy(&colors[i], p + layout.color, 4);
    if (layout.specular >= 0) std::memcpy(&seconds[i], p + layout.specular, 4);
    if (layout.uv0 >= 0) std::memcpy(&uvs[i], p + layout.uv0, 8);
  }
  if (to.m_bSwap) {
    ReverseWords(positions, 3 * static_cast<size_t>(count));
    ReverseWords(normals, 3 * static_cast<size_t>(count));
    ReverseWords(colors, count);
    ReverseWords(seconds, count);
    ReverseWords(uvs, 2 * static_cast<size_t>(count));
  }
  return true;
}

// count indices from first on, u16 (small) or u32 each: checked against the
// bytes once, then copied as a block.
bool ReadIndices(CByteReader& in, Model3dx& m, u32 first, u32 count, bool small, bool swap) {
  const u8* p = in.Take(static_cast<size_t>(count) * (small ? 2 : 4));
  if (!p) return false;
  if (count == 0) return true;
  u32* out = m.m_Indices.data() + first;
  if (small) {
    for (u32 k = 0; k < count; ++k, p += 2) out[k] = swap ? (u32(p[0]) << 8 | p[1]) : (u32(p[0]) | u32(p[1]) << 8);
    return true;
  }
  std::memcpy(out, p, 4 * static_cast<size_t>(count));
  if (swap) ReverseWords(out, count);
  return true;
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
bool ReadGrouped(CByteReader& in, VertexTarget& to, u32 content, bool version16) {
  Model3dx& m = to.m_Model;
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
  if (!ReadVertices(in, FileVertexLayout(content), 0, m.m_VertexCount, to)) return false;
  if (m.m_IndexCount == 0) return true;
  u32 indexSize = 2;
  if (version16 && !in.U32(&indexSize)) return false;
  m.m_IndexSize = indexSize;
  return ReadIndices(in, m, 0, m.m_IndexCount, version16 && indexSize == 1, to.m_bSwap);
}

bool ReadVersion4(CByteReader& in, VertexTarget& to, u32 content) {
  Model3dx& m = to.m_Model;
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
    if (!ReadVertices(in, FileVertexLayout(content), r.m_BaseVertex, r.m_VertexCount, to) ||
        !ReadIndices(in, m, r.m_FirstIndex, r.m_IndexCount, false, to.m_bSwap)) {
      return false;
    }
  }
  return true;
}

bool ReadVersion2(CByteReader& in, VertexTarget& to, u32 content) {
  Model3dx& m = to.m_Model;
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
    if (!ReadVertices(in, kVersion2Layout, r.m_BaseVertex, r.m_VertexCount, to) ||
        !ReadIndices(in, m, r.m_FirstIndex, r.m_IndexCount, false, to.m_bSwap)) {
      return false;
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
  const u32 n = FileVertexLayout(content).stride;
  return n ? n : 1;
}

// The fewest bytes a file of these counts can hold after its header; a
// header that claims more than the file has is refused before anything is
// sized by it.
u64 MinimumBody(u32 version, u32 content, u64 groups, u64 vertices, u64 indices) {
  switch (version) {
    case 2: return groups * kVersion2GroupSize + vertices * kVersion2Layout.stride + indices * 4;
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
  // A table that takes the vertices keeps the bytes they point into.
  std::vector<u8> local;
  std::vector<u8>& bytes = m_pVertexTable ? m_pVertexTable->m_Bytes : local;
  if (Failed(VectorResize(bytes, available))) {
    m_pSharedInfos->m_LastError = eOutOfMemory;
    return eOutOfMemory;
  }
  if (!stream->Read(bytes.data(), 1, available)) return eFailed;
  return Read3dxBlock(bytes.data(), available, (stream->m_Flags & eStreamSwapOnRead) != 0);
}

Result C3DObjectRaw::Read3dxBlock(const u8* data, size_t size, bool swap) {
  if (!data || size < kHeaderSize) return eFailed;
  CByteReader in(data, size, swap);
  u32 groups, vertices, indices, version, content;
  if (!in.U32(&groups) || !in.U32(&vertices) || !in.U32(&indices) || !in.U32(&version) ||
      !in.U32(&content)) {
    return eFailed;
  }
  if (version != 2 && version != 4 && version != 8 && version != 16) return eFailed;
  if (MinimumBody(version, content, groups, vertices, indices) > in.Remaining()) return eFailed;
  // Records a mesh can take as they stand stay in the file; big-endian
  // ones are decoded into the arrays.
  VertexTable3dx* table = swap ? nullptr : m_pVertexTable;
  Release();
  const Result created = Create(groups, table ? 0 : vertices, indices);
  if (Failed(created)) return created;
  m_pModel->m_VertexCount = vertices;
  if (table) {
    table->m_Layout = version == 2 ? kVersion2Layout : FileVertexLayout(content);
    if (Failed(VectorReserve(table->m_Blocks, version == 2 || version == 4 ? groups : 1))) {
      Release();
      m_pSharedInfos->m_LastError = eOutOfMemory;
      return eOutOfMemory;
    }
    table->m_bFilled = true;
  }
  if (groups == 0) return eOK;

  VertexTarget to = {*m_pModel, table, swap};
  bool ok = false;
  switch (version) {
    case 2: ok = ReadVersion2(in, to, content); break;
    case 4: ok = ReadVersion4(in, to, content); break;
    case 8: ok = ReadGrouped(in, to, content, false); break;
    default: ok = ReadGrouped(in, to, content, true); break;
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
