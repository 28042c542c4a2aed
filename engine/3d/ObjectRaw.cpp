/*
 * Builds, loads, saves and checks the one model held in m_pModel. The load functions pick a reader
 * by file name and hand it the bytes; the ".3dx" reader then calls back into Release, Create and
 * IsConsistent. To fill a model by hand, call AddGroups, then AddVertex group by group, and Finish
 * last, because only Finish derives the groups' ranges and writes the indices. Running out of
 * memory here is returned and also stored in m_LastError, while other refusals are only returned.
 */
#include "engine/3d/ObjectRaw.h"

#include <cstring>
#include <new>

#include "engine/core/Allocate.h"
#include "engine/core/DataStream.h"
#include "engine/core/SharedInfos.h"
#include "engine/core/WideString.h"

namespace {

constexpr CMatrix kIdentity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

// Matches the extension anywhere in the name, so "a.3dx.bak" passes, but only in all-lower or
// all-upper case: "a.3Dx" does not.
bool Has3dxExtension(const char16_t* name) {
  return name && (WStrStr(name, u".3dx") || WStrStr(name, u".3DX"));
}

// Copies at most 259 bytes into the zeroed slot, so a longer name is cut and a terminator always
// remains. A null name leaves the slot empty.
void CopyName(RawName& slot, const char* name) {
  slot.fill(0);
  if (!name) return;
  const size_t n = strnlen(name, kRawNameSize - 1);
  std::memcpy(slot.data(), name, n);
}

// Seven indices make 2 triangles as a list, 5 as a strip or fan, and 6 lines as a line strip. The
// lower bounds keep the unsigned subtractions from wrapping on short groups. An unlisted type
// keeps the count it had.
u32 PrimitiveCountFor(u32 type, u32 n, u32 current) {
  switch (type) {
    case ePrimTriangleList: return n < 3 ? 0 : n / 3;
    case ePrimLineList: return n / 2;
    case ePrimLineStrip: return n < 2 ? 0 : n - 1;
    case ePrimPointList: return n;
    case ePrimTriangleStrip:
    case ePrimTriangleFan: return n < 3 ? 0 : n - 2;
    default: return current;
  }
}

}  // namespace

C3DObjectRaw::~C3DObjectRaw() = default;

// Drops the previous model first. Zero counts are valid: AddGroups starts from an empty model, and
// Read3dxBlock passes zero vertices when a table takes them, then sets m_VertexCount itself.
Result C3DObjectRaw::Create(u32 groupCount, u32 vertexCount, u32 indexCount) {
  Release();
  m_pModel = new (std::nothrow) Model3dx;
  if (!m_pModel) {
    m_pSharedInfos->m_LastError = eOutOfMemory;
    return eOutOfMemory;
  }
  Model3dx& m = *m_pModel;
  m.m_GroupCount = groupCount;
  m.m_VertexCount = vertexCount;
  m.m_IndexCount = indexCount;
  m.m_Matrix = kIdentity;
  if (Failed(VectorAssign(m.m_Indices, indexCount, 0)) ||
      Failed(VectorAssign(m.m_Positions, vertexCount, CVector3{0, 0, 0})) ||
      Failed(VectorAssign(m.m_Colors, vertexCount, 0)) ||
      Failed(VectorAssign(m.m_SecondColors, vertexCount, 0)) ||
      Failed(VectorAssign(m.m_TexCoords, vertexCount, CVector2{0, 0})) ||
      Failed(VectorAssign(m.m_Normals, vertexCount, CVector3{0, 0, 0})) ||
      Failed(VectorAssign(m.m_Groups, groupCount, SubsetRecord{})) ||
      Failed(VectorAssign(m.m_Materials, groupCount, kDefaultMaterial)) ||
      Failed(VectorAssign(m.m_GroupNames, groupCount, RawName{})) ||
      Failed(VectorAssign(m.m_TextureNames, groupCount, RawName{})) ||
      Failed(VectorAssign(m.m_TextureFlags, groupCount, 0)) ||
      Failed(VectorAssign(m.m_SamplerFlags, groupCount, 0))) {
    m_pSharedInfos->m_LastError = eOutOfMemory;
    return eOutOfMemory;
  }
  return eOK;
}

// May be called repeatedly or with no model. It also unmarks the vertex table, so GetVertexTable
// returns null and the vertex arrays count again.
Result C3DObjectRaw::Release() {
  delete m_pModel;
  m_pModel = nullptr;
  // The bytes stay: a stream's read puts the file there before it is decoded.
  if (m_pVertexTable) {
    m_pVertexTable->m_bFilled = false;
    m_pVertexTable->m_Blocks.clear();
  }
  return eOK;
}

// The name serves only for the extension check. With a vertex table set, the table's blocks point
// into data, so the caller must keep that memory for as long as the table is used.
Result C3DObjectRaw::MakeFromAddress(const void* data, u32 size, const char16_t* name) {
  if (!Has3dxExtension(name) || !data || size == 0) return eFailed;
  // The block is read in place, as a memory stream over it would read it.
  return Read3dxBlock(static_cast<const u8*>(data), size, false);
}

Result C3DObjectRaw::LoadFromPacker(PackerEntry* entry) {
  if (!entry || !Has3dxExtension(entry->m_EntryName)) return eFailed;
  CPackerStream stream(eStreamRead, &entry->m_File);
  if (Failed(stream.Open())) return eFailed;
  const Result r = Read3dx(&stream, entry->m_EntrySize);
  stream.Close();
  return r;
}

Result C3DObjectRaw::LoadFromFile(const char16_t* path) {
  if (!path) return eFailed;
  if (!Has3dxExtension(path)) {
    // ".3dx" wins over the others: "name.obj.3dx" is one of ours.
    if (WStrStr(path, u".3ds") || WStrStr(path, u".3DS")) return Import3ds(path);
    if (WStrStr(path, u".obj") || WStrStr(path, u".OBJ")) return ImportObj(path);
    return eFailed;
  }
  CFileStream stream(eStreamRead, path);
  if (Failed(stream.Open())) return eFailed;
  Result r = eFailed;
  // The file's length is the position at its end. The stream must be rewound afterwards, since
  // Read3dx reads from the current position; if any of these steps fails, r stays eFailed.
  if (stream.Seek(0, SEEK_END)) {
    const i32 size = stream.Tell();
    if (size >= 0 && stream.Seek(0, SEEK_SET)) r = Read3dx(&stream, static_cast<u32>(size));
  }
  stream.Close();
  return r;
}

Result C3DObjectRaw::SaveToFile(const char16_t* path, u32 contentFlags) {
  if (!Has3dxExtension(path)) return eFailed;
  CFileStream stream(eStreamWrite, path);
  if (Failed(stream.Open())) return eFailed;
  const Result r = Write3dx(&stream, contentFlags);
  stream.Close();
  return r;
}

// Creates an empty model if there is none yet. New records have zero counts and ranges; AddVertex
// raises the counts and Finish sets the ranges.
Result C3DObjectRaw::AddGroups(u32 count, u32 primitiveType, u32 cullMode, const char* groupName) {
  if (count == 0) return eOK;
  if (!m_pModel && Failed(Create(0, 0, 0))) return eOutOfMemory;
  Model3dx& m = *m_pModel;
  for (u32 i = 0; i < count; ++i) {
    SubsetRecord r = {};
    r.m_Order = m.m_GroupCount;  // each group draws its own geometry
    r.m_PrimitiveType = primitiveType;
    r.m_CullMode = cullMode;
    RawName name{};
    if (groupName && groupName[0]) CopyName(name, groupName);
    if (Failed(VectorAppend(m.m_Groups, r)) || Failed(VectorAppend(m.m_GroupNames, name)) ||
        Failed(VectorAppend(m.m_TextureNames, RawName{})) || Failed(VectorAppend(m.m_TextureFlags, 0)) ||
        Failed(VectorAppend(m.m_SamplerFlags, 0)) || Failed(VectorAppend(m.m_Materials, kDefaultMaterial))) {
      m_pSharedInfos->m_LastError = eOutOfMemory;
      return eOutOfMemory;
    }
    // Counted only after all six per-group arrays have taken the entry, as m_GroupCount must match
    // their sizes.
    ++m.m_GroupCount;
  }
  return eOK;
}

// The vertex goes to the end of the shared arrays and the group only gets its counts raised, so
// all vertices of one group must be added before those of the next. Adding to groups 0, 1, 0 would
// make Finish give group 0 vertices 0 and 1, although vertex 1 was meant for group 1.
Result C3DObjectRaw::AddVertex(u32 group, f32 x, f32 y, f32 z, ColorARGB color, f32 u, f32 v,
                               f32 nx, f32 ny, f32 nz, ColorARGB secondColor) {
  if (!m_pModel || group >= m_pModel->m_GroupCount) return eFailed;
  Model3dx& m = *m_pModel;
  if (Failed(VectorAppend(m.m_Positions, {x, y, z})) || Failed(VectorAppend(m.m_Colors, color)) ||
      Failed(VectorAppend(m.m_TexCoords, {u, v})) || Failed(VectorAppend(m.m_Normals, {nx, ny, nz})) ||
      Failed(VectorAppend(m.m_SecondColors, secondColor))) {
    m_pSharedInfos->m_LastError = eOutOfMemory;
    return eOutOfMemory;
  }
  ++m.m_Groups[group].m_VertexCount;
  ++m.m_Groups[group].m_IndexCount;
  ++m.m_VertexCount;
  ++m.m_IndexCount;
  return eOK;
}

Result C3DObjectRaw::SetGroupTexture(u32 group, const char* textureName, u32 textureFlags,
                                     u32 samplerFlags) {
  if (!m_pModel || group >= m_pModel->m_GroupCount) return eFailed;
  CopyName(m_pModel->m_TextureNames[group], textureName);
  m_pModel->m_TextureFlags[group] = textureFlags;
  m_pModel->m_SamplerFlags[group] = samplerFlags;
  return eOK;
}

// Copies a group as a new last group of this builder. The source needs its ranges set by Finish
// first, because m_FirstIndex selects the vertices. If the copy stops early, the new group stays
// with the vertices added so far.
Result C3DObjectRaw::AppendGroup(u32 group, const C3DObjectRaw* other) {
  if (!other || !other->m_pModel || group >= other->m_pModel->m_GroupCount) return eFailed;
  const Model3dx& o = *other->m_pModel;
  const SubsetRecord& r = o.m_Groups[group];
  if (Failed(AddGroups(1, r.m_PrimitiveType, r.m_CullMode, nullptr))) return eOutOfMemory;
  const u32 target = m_pModel->m_GroupCount - 1;
  // The sum is formed in 64 bits so that a large first index plus count cannot wrap and end the
  // loop early.
  for (u64 p = r.m_FirstIndex; p < static_cast<u64>(r.m_FirstIndex) + r.m_IndexCount; ++p) {
    // The other builder's vertices are read by index position; a position
    // past its vertices ends the copy.
    if (p >= o.m_Positions.size()) return eFailed;
    const Result added =
        AddVertex(target, o.m_Positions[p].x, o.m_Positions[p].y, o.m_Positions[p].z,
                  o.m_Colors[p], o.m_TexCoords[p].x, o.m_TexCoords[p].y, o.m_Normals[p].x,
                  o.m_Normals[p].y, o.m_Normals[p].z, o.m_SecondColors[p]);
    if (Failed(added)) return added;
  }
  // Only the texture name comes from the source; the flags are the fixed values ReadVersion2 also
  // sets. Material and group name keep the defaults from AddGroups.
  return SetGroupTexture(target, o.m_TextureNames[group].data(), 1, 82);
}

// Lays the groups out one after another by running sums. Triangle lists of 6 and 3 vertices get
// first index and base vertex 0 and 6, and 2 and 1 primitives. It replaces existing indices, so it
// suits models filled through AddVertex, not ones whose indices came from a file.
Result C3DObjectRaw::Finish() {
  if (!m_pModel) return eOK;
  Model3dx& m = *m_pModel;
  u64 first = 0, base = 0;
  for (SubsetRecord& r : m.m_Groups) {
    r.m_PrimitiveCount = PrimitiveCountFor(r.m_PrimitiveType, r.m_IndexCount, r.m_PrimitiveCount);
    r.m_FirstIndex = static_cast<u32>(first);
    r.m_BaseVertex = static_cast<u32>(base);
    first += r.m_IndexCount;
    base += r.m_VertexCount;
  }
  // AddVertex raises m_IndexCount without growing m_Indices, so the array gets its size here.
  if (Failed(VectorResize(m.m_Indices, m.m_IndexCount))) {
    m_pSharedInfos->m_LastError = eOutOfMemory;
    return eOutOfMemory;
  }
  for (const SubsetRecord& r : m.m_Groups) {
    for (u32 k = 0; k < r.m_IndexCount && r.m_FirstIndex + k < m.m_IndexCount; ++k) {
      // Indices are relative to the group's base vertex, so each group counts from 0 again.
      m.m_Indices[r.m_FirstIndex + k] = k;
    }
  }
  return eOK;
}

bool C3DObjectRaw::IsConsistent() const {
  if (!m_pModel) return false;
  const Model3dx& m = *m_pModel;
  const size_t v = m.m_VertexCount, g = m.m_GroupCount;
  const VertexTable3dx* table = GetVertexTable();
  // With a table in use the vertex arrays must be empty, while m_VertexCount still holds the full
  // number that the blocks and groups are checked against.
  const size_t arrays = table ? 0 : v;  // entries of each vertex array
  if (m.m_Indices.size() != m.m_IndexCount || m.m_Positions.size() != arrays ||
      m.m_Colors.size() != arrays || m.m_SecondColors.size() != arrays || m.m_TexCoords.size() != arrays ||
      m.m_Normals.size() != arrays || m.m_Groups.size() != g || m.m_Materials.size() != g ||
      m.m_GroupNames.size() != g || m.m_TextureNames.size() != g ||
      m.m_TextureFlags.size() != g || m.m_SamplerFlags.size() != g) {
    return false;
  }
  if (table) {
    for (const VertexTable3dx::Block& b : table->m_Blocks) {
      if (static_cast<u64>(b.m_First) + b.m_Count > v) return false;
    }
  }
  for (const SubsetRecord& r : m.m_Groups) {
    if (r.m_Order >= g) return false;
    // The range sums are widened to 64 bits, since a wrapped 32-bit sum could pass as a small one.
    if (static_cast<u64>(r.m_BaseVertex) + r.m_VertexCount > v) return false;
    if (static_cast<u64>(r.m_FirstIndex) + r.m_IndexCount > m.m_IndexCount) return false;
    if (r.m_PrimitiveType > ePrimPointList) return false;
    // The renderers draw primitive count primitives from the first index.
    u64 needed = 0;
    const u64 p = r.m_PrimitiveCount;
    switch (r.m_PrimitiveType) {
      case ePrimTriangleList: needed = 3 * p; break;
      case ePrimTriangleStrip:
      // Four triangles need 12 indices as a list but 6 as a strip. Zero primitives need none;
      // without that case an empty strip would be refused for lacking 2 indices.
      case ePrimTriangleFan: needed = p == 0 ? 0 : p + 2; break;
      case ePrimLineList: needed = 2 * p; break;
      case ePrimLineStrip: needed = p == 0 ? 0 : p + 1; break;
      default: needed = p; break;
    }
    if (needed > r.m_IndexCount) return false;
    // The largest index value of the group, against the vertices once.
    if (r.m_IndexCount == 0) continue;
    const u32* values = m.m_Indices.data() + r.m_FirstIndex;
    u32 largest = 0;
    for (u32 k = 0; k < r.m_IndexCount; ++k) largest = values[k] > largest ? values[k] : largest;
    // Index values count from the base vertex: with base 10 and 14 vertices, 3 is the largest
    // value accepted. The limit is the model's total, not the group's own vertex count.
    if (static_cast<u64>(largest) + r.m_BaseVertex >= v) return false;
  }
  return true;
}
