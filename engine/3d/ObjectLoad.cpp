// Model loading and saving of C3DObject through the model builder.
#include <cstring>
#include <vector>

#include "engine/3d/Engine3D.h"
#include "engine/3d/Object.h"
#include "engine/3d/ObjectIndex.h"
#include "engine/3d/ObjectRaw.h"
#include "engine/core/StoredName.h"
#include "engine/3d/Texture.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/SharedInfos.h"
#include "engine/core/WideString.h"

namespace {

// The cast keeps the bit pattern in a signed value: 0x80000009 becomes -2147483639.
constexpr Result eMissingTexture = static_cast<i32>(0x80000009u);

// Records a texture that could not be fetched; loading goes on.
Result MissingTexture(SharedInfos* shared, const char16_t* logFormat, const char16_t* name) {
  WriteLog(shared->m_LogPath, 0, logFormat, name);
  SetLastErrorF(shared, eMissingTexture, u"Missing file: %s", name);
  return eMissingTexture;
}

// The builder's indices into the mesh's table: as one block where the
// table lends its entries, else one by one.
void CopyIndices(C3DObject* mesh, const std::vector<u32>& values) {
  // Starts at 0 so that a size left unset fails the test for 2 or 4 and the slower path is taken.
  u8 size = 0;
  void* entries = mesh->GetIndexData(&size);
  const C3DObjectIndex* table = mesh->GetIndexTable();
  const size_t n = values.size();
  // The block copy needs room for all n entries and a known entry width; otherwise SetIndex does
  // the work.
  if (entries && table && table->GetIndexCount() >= n && (size == 2 || size == 4)) {
    if (size == 4) {
      // An empty vector may give a null pointer, which memcpy must not receive even for zero
      // bytes.
      if (n != 0) std::memcpy(entries, values.data(), 4 * n);
    } else {
      u16* to = static_cast<u16*>(entries);
      for (size_t i = 0; i < n; ++i) to[i] = static_cast<u16>(values[i]);
    }
    return;
  }
  for (size_t i = 0; i < n; ++i) mesh->SetIndex(static_cast<u32>(i), values[i]);
}

// The builder's vertices into the mesh: the records a table keeps in the
// file, block by block, or the builder's arrays as one run.
void CopyVertices(C3DObject* mesh, const Model3dx& m, const VertexTable3dx* table) {
  if (!table) {
    const auto field = [](const void* array, u32 stride) {
      return VertexField{static_cast<const u8*>(array), stride};
    };
    // These fields only point into the builder's arrays, so the model must stay alive until
    // SetVertices returns. Strides are in bytes: 12 for three floats, 8 for two, 4 for a packed
    // colour.
    const VertexSource arrays = {field(m.m_Positions.data(), 12), field(m.m_Normals.data(), 12),
                                 field(m.m_Colors.data(), 4), field(m.m_SecondColors.data(), 4),
                                 field(m.m_TexCoords.data(), 8), {}};
    mesh->SetVertices(0, m.m_VertexCount, arrays);
    return;
  }
  // Vertices no group stores are zero, as the builder's arrays hold them.
  const bool whole = table->m_Blocks.size() == 1 && table->m_Blocks[0].m_First == 0 &&
                     table->m_Blocks[0].m_Count == m.m_VertexCount;
  // The zero fill must come before the blocks, or it would erase them. With 100 vertices, a single
  // block of 100 from 0 skips it; blocks covering 0 to 39 and 60 to 99 need it for vertices 40 to
  // 59.
  if (!whole) mesh->SetVertices(0, m.m_VertexCount, VertexSource{});
  for (const VertexTable3dx::Block& b : table->m_Blocks) {
    mesh->SetVertices(b.m_First, b.m_Count, VertexSourceOf(b.m_pData, table->m_Layout));
  }
}

}  // namespace

// Sizes the mesh from the builder, then fills indices, vertices and subsets under one lock,
// fetching textures on the way. The first lookup given wins, in the order folder, built-in,
// archive; a texture it cannot deliver is not tried in the others. A missing texture does not undo
// the mesh: geometry and the remaining groups are still loaded, and the failure is only reported
// in the result.
Result C3DObject::LoadFromRaw(C3DObjectRaw* raw, StaticLookup builtIn, PackerLookup archive,
                              const char16_t* textureFolder) {
  // The builder may come from any source; only a consistent one becomes a
  // mesh, so no range below can run past the arrays.
  if (!raw || !raw->IsConsistent()) return eFailed;
  const Model3dx& m = *raw->GetModel();
  // Failing here comes before Lock, so there is nothing to unlock.
  if (Failed(Create(m.m_GroupCount, m.m_VertexCount, m.m_IndexCount))) return eFailed;
  Lock();
  CopyIndices(this, m.m_Indices);
  CopyVertices(this, m, raw->GetVertexTable());
  Result result = eOK;
  SharedInfos* s = m_pSharedInfos;
  for (u32 g = 0; g < m.m_GroupCount; ++g) {
    const SubsetRecord& r = m.m_Groups[g];
    u32 cull = r.m_CullMode;
    // A cull flag on the object overrides the mode stored in the model for every group. If several
    // are set, the lowest number wins.
    if (m_RenderFlags & eRenderCull0) {
      cull = 0;
    } else if (m_RenderFlags & eRenderCull1) {
      cull = 1;
    } else if (m_RenderFlags & eRenderCull2) {
      cull = 2;
    }
    SetSubset(g, r.m_BaseVertex, r.m_VertexCount, r.m_FirstIndex, r.m_IndexCount,
              r.m_PrimitiveCount, r.m_PrimitiveType, cull, r.m_Order);
    if (SubsetMaterial* mat = GetMaterial(g)) *mat = m.m_Materials[g];

    // A group without a texture name, or an object with both texture flags off, is no error; its
    // geometry and material are already set.
    if (m.m_TextureNames[g][0] == 0 || !(m_RenderFlags & (eRenderTexture0 | eRenderTexture1))) {
      continue;
    }
    char16_t name[kRawNameSize];
    WStrCopyFromBytes(name, kRawNameSize, m.m_TextureNames[g].data());
    const u32 tf = m.m_TextureFlags[g], sf = m.m_SamplerFlags[g];
    if (textureFolder) {
      // The name comes from the model file: it must stay below the folder.
      if (!IsSafeRelativeName(name) || !Format(s->m_NameBuffer, u"%s%s", textureFolder, name) ||
          Failed(LoadOneTextureFromFile(tf, sf, s->m_NameBuffer, g, 0))) {
        // An unsafe name is rejected before Format runs, so the shared buffer does not hold it and
        // the bare name is logged instead.
        result = MissingTexture(s, u"# C3DObject::LoadFromRaw LoadOneTextureFromFile failed! \"%s\"\n",
                                IsSafeRelativeName(name) ? s->m_NameBuffer : name);
      }
    } else if (builtIn) {
      // The lookup fills a record in the shared infos that the next group overwrites, so the
      // texture is made from it at once.
      if (Failed(builtIn(name, &s->m_StaticResource)) ||
          Failed(MakeOneTextureFromAddress(tf, sf, s->m_StaticResource.m_pData,
                                           s->m_StaticResource.m_Size, g, 0, name))) {
        result = MissingTexture(
            s, u"# C3DObject::LoadFromRaw MakeOneTextureFromAddress failed! \"%s\"\n", name);
      }
    } else if (archive) {
      if (Failed(archive(name, &s->m_Packer)) ||
          Failed(LoadOneTextureFromPacker(tf, sf, &s->m_Packer, g, 0))) {
        result = MissingTexture(
            s, u"# C3DObject::LoadFromRaw LoadOneTextureFromPacker failed! \"%s\"\n", name);
      }
    } else if (!Failed(result)) {
      // Reached when a textured group has no lookup at all; the mesh is kept but the load reports
      // failure.
      result = eFailed;
    }
  }
  // Runs after missing textures too, so that the Lock above is always matched. A texture failure
  // takes precedence over one from Unlock in the returned result.
  const Result unlocked = Unlock(1);
  return Failed(result) ? result : (Failed(unlocked) ? unlocked : eOK);
}

// Reads the mesh back element by element under a lock into a freshly sized builder. The second
// parameter is ignored.
Result C3DObject::SaveToRaw(C3DObjectRaw* raw, u32) {
  if (!raw || !m_pIndex) return eFailed;
  Lock();
  if (Failed(raw->Create(m_SubsetCount, m_VertexCount, m_pIndex->GetIndexCount()))) {
    // The lock is already held, so this early exit has to release it as well.
    Unlock(1);
    return eFailed;
  }
  Model3dx& m = *raw->GetModel();
  // The kind is stored as it stands, 1 for 16-bit and 2 for 32-bit indices, not as a size in
  // bytes.
  m.m_IndexSize = m_pIndex->GetKind();
  for (u32 i = 0; i < m.m_IndexCount; ++i) m.m_Indices[i] = GetIndex(i);
  for (u32 i = 0; i < m.m_VertexCount; ++i) {
    GetVertex(i, &m.m_Positions[i], &m.m_Colors[i], &m.m_TexCoords[i], &m.m_Normals[i],
              &m.m_SecondColors[i]);
  }
  for (u32 g = 0; g < m_SubsetCount; ++g) {
    GetSubset(g, &m.m_Groups[g]);
    m.m_Materials[g] = m_pMaterials[g];
    // Each subset owns two neighbouring texture slots and only the first is saved: subset 3 reads
    // slot 6, and slot 7 is left out.
    const C3DTexture* t = m_ppTextures[g * 2];
    if (t && t->GetName()) {
      const char16_t* name = t->GetName();
      RawName& slot = m.m_TextureNames[g];
      u32 k = 0;
      // Keeps the low byte of each character and stops one short of the slot's size, leaving room
      // for the terminator.
      for (; name[k] && k + 1 < kRawNameSize; ++k) slot[k] = static_cast<char>(name[k] & 0xFF);
      slot[k] = 0;
      m.m_TextureFlags[g] = t->GetTextureFlags();
      m.m_SamplerFlags[g] = t->GetSamplerFlags();
    }
  }
  Unlock(1);
  return eOK;
}

Result C3DObject::SaveToFile(const char16_t* path, u32 fileFlags) {
  if (!m_pIndex) return eFailed;
  C3DObjectRaw raw(m_pSharedInfos);
  Result r = SaveToRaw(&raw, fileFlags);
  if (!Failed(r)) r = raw.SaveToFile(path, fileFlags);
  // Release runs whether or not the saving worked, so the temporary model is freed on both paths.
  raw.Release();
  return r;
}

namespace {

// The builder step shared by the six loaders: read, then build the mesh.
// A ".3dx" leaves its vertex records in the file for the mesh to take in
// blocks.
template <typename Read>
Result LoadThroughBuilder(C3DObject* object, SharedInfos* shared, Read read,
                          StaticLookup builtIn, PackerLookup archive, const char16_t* folder) {
  C3DObjectRaw raw(shared);
  VertexTable3dx table;
  // The table has to be attached before the read, which is what fills it; LoadFromRaw then finds
  // it through GetVertexTable.
  raw.SetVertexTable(&table);
  Result r = read(raw);
  // The mesh must take its data before the builder is released on the next line.
  if (!Failed(r)) r = object->LoadFromRaw(&raw, builtIn, archive, folder);
  raw.Release();
  return r;
}

}  // namespace

Result C3DObject::LoadFromAddress(const void* data, u32 size, const char16_t* name) {
  const Result r = LoadThroughBuilder(
      this, m_pSharedInfos, [&](C3DObjectRaw& raw) { return raw.MakeFromAddress(data, size, name); },
      m_pSharedInfos->pfGetResStatic, nullptr, nullptr);
  // The name is stored only after a full success, so a mesh that lacks a texture keeps its
  // previous name although its geometry was replaced.
  if (!Failed(r) && name) StoreName(name);
  return r;
}

// Differs from LoadFromAddress in that textures come from the caller's archive lookup, and the
// shared built-in lookup is not used.
Result C3DObject::LoadFromAddressEx(const void* data, u32 size, const char16_t* name,
                                    PackerLookup archive) {
  const Result r = LoadThroughBuilder(
      this, m_pSharedInfos, [&](C3DObjectRaw& raw) { return raw.MakeFromAddress(data, size, name); },
      nullptr, archive, nullptr);
  if (!Failed(r) && name) StoreName(name);
  return r;
}

Result C3DObject::LoadFromPacker(PackerEntry* entry) {
  // Checked here because the entry's name is read again after the load.
  if (!entry) return eFailed;
  const Result r = LoadThroughBuilder(
      this, m_pSharedInfos, [&](C3DObjectRaw& raw) { return raw.LoadFromPacker(entry); }, nullptr,
      m_pSharedInfos->pfGetResPacker, nullptr);
  if (!Failed(r)) StoreName(entry->m_EntryName);
  return r;
}

Result C3DObject::LoadFromPackerEx(PackerEntry* entry, StaticLookup builtIn) {
  if (!entry) return eFailed;
  const Result r = LoadThroughBuilder(
      this, m_pSharedInfos, [&](C3DObjectRaw& raw) { return raw.LoadFromPacker(entry); }, builtIn,
      nullptr, nullptr);
  if (!Failed(r)) StoreName(entry->m_EntryName);
  return r;
}

// Textures can come only from the folder. With a null folder, a model that names textures loads
// its geometry but returns a failure, unless the object's texture flags are off.
Result C3DObject::LoadFromFile(const char16_t* path, const char16_t* textureFolder) {
  const Result r = LoadThroughBuilder(
      this, m_pSharedInfos, [&](C3DObjectRaw& raw) { return raw.LoadFromFile(path); }, nullptr,
      nullptr, textureFolder);
  if (!Failed(r)) StoreName(StoredNameOf(m_pSharedInfos, path));
  return r;
}

// Given a folder, both lookups are ignored; pass null for it to have builtIn used, and null for
// both to reach the archive.
Result C3DObject::LoadFromFileEx(const char16_t* path, const char16_t* textureFolder,
                                 StaticLookup builtIn, PackerLookup archive) {
  const Result r = LoadThroughBuilder(
      this, m_pSharedInfos, [&](C3DObjectRaw& raw) { return raw.LoadFromFile(path); }, builtIn,
      archive, textureFolder);
  if (!Failed(r)) StoreName(StoredNameOf(m_pSharedInfos, path));
  return r;
}
