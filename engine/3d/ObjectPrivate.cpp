/*
 * Gives a mesh its textures and normals, and builds meshes out of other ones. Textures sit in one
 * table with two stages per subset; the load methods get a texture from the engine and hand it to
 * PlaceTexture, which settles the references. Normals come from walking a subset's triangles, with
 * ForEachTriangle hiding whether they are a strip, a list or a fan. Merge and CreateNormalsLines
 * release the mesh, create it again at the summed size, fill it while locked and then unlock it.
 */
#include "engine/3d/ObjectPrivate.h"

#include <vector>

#include "engine/3d/Engine3D.h"
#include "engine/3d/ObjectIndex.h"
#include "engine/core/StoredName.h"
#include "engine/3d/Texture.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Math3D.h"
#include "engine/core/SharedInfos.h"

// Calls f with absolute vertex numbers and drops a triangle with any corner outside the vertex
// table, so callbacks may index arrays of m_VertexCount entries. Other primitive types, such as
// lines, yield nothing.
template <typename F>
void C3DObjectPrivate::ForEachTriangle(const SubsetRecord& r, F&& f) {
  const u32 first = r.m_FirstIndex;
  auto at = [&](u32 k) { return GetIndex(first + k) + r.m_BaseVertex; };
  auto emit = [&](u32 a, u32 b, u32 c) {
    if (a < m_VertexCount && b < m_VertexCount && c < m_VertexCount) f(a, b, c);
  };
  switch (r.m_PrimitiveType) {
    case ePrimTriangleStrip:
      for (u32 k = 0; k < r.m_PrimitiveCount && k + 2 < r.m_IndexCount; ++k) {
        if (k % 2 == 0) {
          emit(at(k), at(k + 1), at(k + 2));
        } else {
          // Every second strip triangle runs the other way round; swapping two corners keeps the
          // normals on one side. Indices 0 1 2 3 give (0, 1, 2) and (2, 1, 3).
          emit(at(k + 1), at(k), at(k + 2));
        }
      }
      break;
    case ePrimTriangleList:
      for (u32 k = 0; k + 2 < r.m_IndexCount; k += 3) emit(at(k), at(k + 1), at(k + 2));
      break;
    case ePrimTriangleFan:
      for (u32 k = 1; k + 1 < r.m_IndexCount; ++k) emit(at(0), at(k), at(k + 1));
      break;
    default:
      break;
  }
}

u32 C3DObjectPrivate::SetTexture(C3DTexture* texture, u32 stage) {
  for (u32 i = 0; i < m_SubsetCount; ++i) SetSubsetTexture(texture, i, stage);
  return m_SubsetCount;
}

// Stores the bare pointer: the old texture is not released and no reference is added.
// ReleaseSubsetTexture later gives back one reference per filled slot, so the caller must have one
// for each. Subset 3, stage 1 is slot 7.
void C3DObjectPrivate::SetSubsetTexture(C3DTexture* texture, u32 subset, u32 stage) {
  if (subset < m_SubsetCount && stage < 2) m_ppTextures[subset * 2 + stage] = texture;
}

C3DTexture* C3DObjectPrivate::GetSubsetTexture(u32 subset, u32 stage) {
  return subset < m_SubsetCount && stage < 2 ? m_ppTextures[subset * 2 + stage] : nullptr;
}

Result C3DObjectPrivate::ReleaseSubsetTexture(u32 subset, u32 stage) {
  if (subset < m_SubsetCount && stage < 2) {
    C3DTexture*& slot = m_ppTextures[subset * 2 + stage];
    if (slot) m_pEngine->ReleaseTexture(slot);
    slot = nullptr;
  }
  return eOK;
}

Result C3DObjectPrivate::ReleaseTextures(u32 stage) {
  for (u32 i = 0; i < m_SubsetCount; ++i) ReleaseSubsetTexture(i, stage);
  return eOK;
}

// Takes over one reference from the caller. The first slot filled uses it and each further slot
// adds another, so three subsets add two. If no slot takes it, it is released at the end. A null
// texture just empties the slots.
void C3DObjectPrivate::PlaceTexture(C3DTexture* texture, u32 subset, u32 stage) {
  bool referenceUsed = false;
  const u32 first = subset == kNoSubset ? 0 : subset;
  const u32 end = subset == kNoSubset ? m_SubsetCount : subset + 1;
  for (u32 i = first; i < end && i < m_SubsetCount && stage < 2; ++i) {
    ReleaseSubsetTexture(i, stage);
    if (!texture) continue;
    if (referenceUsed) m_pEngine->AddTextureReference(texture);
    referenceUsed = true;
    m_ppTextures[i * 2 + stage] = texture;
  }
  if (texture && !referenceUsed) m_pEngine->ReleaseTexture(texture);
}

Result C3DObjectPrivate::MakeTextureFromAddress(u32 tf, u32 sf, const void* data, u32 size,
                                                u32 stage, const char16_t* name) {
  return MakeOneTextureFromAddress(tf, sf, data, size, kNoSubset, stage, name);
}

// Missing data empties the slots and counts as success, while a texture that cannot be made
// returns before PlaceTexture and leaves the present ones in place.
Result C3DObjectPrivate::MakeOneTextureFromAddress(u32 tf, u32 sf, const void* data, u32 size,
                                                   u32 subset, u32 stage,
                                                   const char16_t* name) {
  C3DTexture* texture = nullptr;
  if (data && size != 0) {
    texture = m_pEngine->GetTextureFromAddress(tf, sf, static_cast<const u8*>(data), size, name);
    if (!texture) return eFailed;
  }
  PlaceTexture(texture, subset, stage);
  return eOK;
}

Result C3DObjectPrivate::LoadTextureFromPacker(u32 tf, u32 sf, const PackerEntry* entry,
                                               u32 stage) {
  return LoadOneTextureFromPacker(tf, sf, entry, kNoSubset, stage);
}

Result C3DObjectPrivate::LoadOneTextureFromPacker(u32 tf, u32 sf, const PackerEntry* entry,
                                                  u32 subset, u32 stage) {
  C3DTexture* texture = m_pEngine->GetTextureFromPacker(tf, sf, entry);
  if (!texture) return eFailed;
  PlaceTexture(texture, subset, stage);
  return eOK;
}

Result C3DObjectPrivate::LoadTextureFromFile(u32 tf, u32 sf, const char16_t* path, u32 stage) {
  return LoadOneTextureFromFile(tf, sf, path, kNoSubset, stage);
}

Result C3DObjectPrivate::LoadOneTextureFromFile(u32 tf, u32 sf, const char16_t* path, u32 subset,
                                                u32 stage) {
  C3DTexture* texture = nullptr;
  if (path && path[0] != 0) {
    texture = m_pEngine->GetTextureFromFile(tf, sf, path);
    if (!texture) return eFailed;
  }
  PlaceTexture(texture, subset, stage);
  return eOK;
}

Result C3DObjectPrivate::SaveTextureToFile(const char16_t*) {
  WriteLog(m_pSharedInfos->m_LogPath, 0, u"# C3DObjectPrivate::SaveTextureToFile not implemented !\n");
  return eFailed;
}

// The sign follows the corner order: (0, 0, 0), (1, 0, 0), (0, 1, 0) gives (0, 0, 1), and swapping
// two corners turns it round.
CVector3 C3DObjectPrivate::FaceNormal(u32 a, u32 b, u32 c) {
  C3DMath* math = m_pSharedInfos->m_pMath;
  CVector3 pa, pb, pc;
  GetVertexPosition(&pa, a);
  GetVertexPosition(&pb, b);
  GetVertexPosition(&pc, c);
  const CVector3 e1 = {pa.x - pb.x, pa.y - pb.y, pa.z - pb.z};
  const CVector3 e2 = {pa.x - pc.x, pa.y - pc.y, pa.z - pc.z};
  CVector3 n;
  math->Vec3Cross(&n, &e1, &e2);
  math->Vec3Normalize(&n, &n);
  return n;
}

// Overwrites, so a vertex shared by several triangles ends with the normal of the last one
// visited.
void C3DObjectPrivate::SetTriangleFaceNormal(u32 a, u32 b, u32 c) {
  const CVector3 n = FaceNormal(a, b, c);
  SetVertexNormal(a, &n);
  SetVertexNormal(b, &n);
  SetVertexNormal(c, &n);
}

// Builds on the normal already stored, which is why ComputeSmoothNormals zeroes them all first.
// With two triangles and weights of 0.5, a vertex gets 0.25 of the first normal and 0.5 of the
// second.
void C3DObjectPrivate::AddTriangleNormal(u32 a, u32 b, u32 c, f32 wa, f32 wb, f32 wc) {
  const CVector3 n = FaceNormal(a, b, c);
  const u32 v[3] = {a, b, c};
  const f32 w[3] = {wa, wb, wc};
  for (int k = 0; k < 3; ++k) {
    CVector3 s;
    GetVertexNormal(&s, v[k]);
    // The weight multiplies the sum, not only the new term: later triangles
    // around a vertex weigh more, and models shade as their makers saw them.
    s.Set((s.x + n.x) * w[k], (s.y + n.y) * w[k], (s.z + n.z) * w[k]);
    SetVertexNormal(v[k], &s);
  }
}

void C3DObjectPrivate::NormalizeVertexNormal(u32 i) {
  CVector3 n;
  GetVertexNormal(&n, i);
  m_pSharedInfos->m_pMath->Vec3Normalize(&n, &n);
  SetVertexNormal(i, &n);
}

void C3DObjectPrivate::ComputeFaceNormals() {
  const CVector3 zero = {0, 0, 0};
  for (u32 i = 0; i < m_VertexCount; ++i) SetVertexNormal(i, &zero);
  for (u32 s = 0; s < m_SubsetCount; ++s) {
    const SubsetRecord* r = m_pIndex ? m_pIndex->GetSubset(s) : nullptr;
    if (r) ForEachTriangle(*r, [&](u32 a, u32 b, u32 c) { SetTriangleFaceNormal(a, b, c); });
  }
}

void C3DObjectPrivate::ComputeSmoothNormals() {
  const CVector3 zero = {0, 0, 0};
  for (u32 i = 0; i < m_VertexCount; ++i) SetVertexNormal(i, &zero);
  std::vector<u32> uses(m_VertexCount);
  for (u32 s = 0; s < m_SubsetCount; ++s) {
    const SubsetRecord* r = m_pIndex ? m_pIndex->GetSubset(s) : nullptr;
    if (!r) continue;
    std::fill(uses.begin(), uses.end(), 0u);
    // Both walks visit the same triangles, so no vertex reaches the division below with a count of
    // zero.
    ForEachTriangle(*r, [&](u32 a, u32 b, u32 c) {
      ++uses[a];
      ++uses[b];
      ++uses[c];
    });
    ForEachTriangle(*r, [&](u32 a, u32 b, u32 c) {
      AddTriangleNormal(a, b, c, 1.0f / uses[a], 1.0f / uses[b], 1.0f / uses[c]);
    });
    for (u32 v = 0; v < m_VertexCount; ++v) {
      if (uses[v] != 0) NormalizeVertexNormal(v);
    }
    // Works within one subset, so vertices at the same place in different subsets are not welded
    // to each other.
    WeldNormals(r);
  }
}

// Gives vertices at exactly equal positions one common normal. The head of a group is its lowest
// vertex, and count is valid only there: positions A B A A give heads 0 1 0 0 and a count of 3 at
// 0. The search compares pairs, so its time can grow with the square of the vertex count.
void C3DObjectPrivate::WeldNormals(const SubsetRecord* record) {
  const u32 base = record->m_BaseVertex;
  if (base >= m_VertexCount) return;
  const u32 n = std::min(record->m_VertexCount, m_VertexCount - base);
  struct Group {
    i32 head;
    i32 count;
  };
  std::vector<Group> groups(n, Group{-1, -1});
  std::vector<CVector3> pos(n);
  for (u32 i = 0; i < n; ++i) GetVertexPosition(&pos[i], base + i);
  for (u32 i = 0; i < n; ++i) {
    if (groups[i].head != -1) continue;
    groups[i] = {static_cast<i32>(i), 1};
    for (u32 j = i + 1; j < n; ++j) {
      if (groups[j].head == -1 && pos[j].x == pos[i].x && pos[j].y == pos[i].y &&
          pos[j].z == pos[i].z) {
        groups[j].head = static_cast<i32>(i);
        ++groups[i].count;
      }
    }
  }
  for (u32 i = 0; i < n; ++i) {
    const u32 h = static_cast<u32>(groups[i].head);
    const f32 count = static_cast<f32>(groups[h].count);
    if (groups[h].count < 2) continue;
    CVector3 own;
    GetVertexNormal(&own, base + i);
    // The head is the first of its group to be visited, so it is cut to its own share before the
    // others add theirs.
    if (h == i) {
      own.Set(own.x / count, own.y / count, own.z / count);
      SetVertexNormal(base + i, &own);
    } else {
      CVector3 sum;
      GetVertexNormal(&sum, base + h);
      sum.Set(sum.x + own.x / count, sum.y + own.y / count, sum.z + own.z / count);
      SetVertexNormal(base + h, &sum);
    }
  }
  for (u32 i = 0; i < n; ++i) {
    const u32 h = static_cast<u32>(groups[i].head);
    if (groups[h].count < 2) continue;
    if (h == i) {
      // Again the head is met first, so the other members copy a finished normal.
      NormalizeVertexNormal(base + i);
    } else {
      CVector3 head;
      SetVertexNormal(base + i, GetVertexNormal(&head, base + h));
    }
  }
}

// Releases this mesh before reading the sources, so it must not be among them. Totals are summed
// in u64 and refused if they pass u32.
Result C3DObjectPrivate::Merge(C3DObject** objects, u32 count, const char16_t* textureFolder) {
  if (Failed(Release())) return eFailed;
  u64 subsets = 0, vertices = 0, indices = 0;
  for (u32 s = 0; s < count; ++s) {
    C3DObject* o = objects[s];
    subsets += o->GetSubsetCount();
    vertices += o->GetVertexCount();
    indices += o->GetIndexTable() ? o->GetIndexTable()->GetIndexCount() : 0;
  }
  if (subsets > 0xFFFFFFFFu || vertices > 0xFFFFFFFFu || indices > 0xFFFFFFFFu) return eFailed;
  m_CreationFlags &= ~(eCreateFaceNormals | eCreateSmoothNormals);
  if (Failed(Create(static_cast<u32>(subsets), static_cast<u32>(vertices),
                    static_cast<u32>(indices)))) {
    return eFailed;
  }
  Lock();
  C3DMath* math = m_pSharedInfos->m_pMath;
  u32 indexBase = 0, vertexBase = 0, subsetBase = 0;
  Result result = eOK;
  for (u32 s = 0; s < count; ++s) {
    C3DObject* o = objects[s];
    const u32 oIndices = o->GetIndexTable() ? o->GetIndexTable()->GetIndexCount() : 0;
    o->Lock();
    // Indices are copied as they are and the base vertex is moved instead. After a first object of
    // 100 vertices, index 7 in a subset with base 0 still says 7 and reaches vertex 107.
    for (u32 k = 0; k < oIndices; ++k) SetIndex(indexBase + k, o->GetIndex(k));
    for (u32 v = 0; v < o->GetVertexCount(); ++v) {
      CVector3 p, n;
      CVector2 uv = {0, 0};
      ColorARGB color = 0, specular = 0;
      o->GetVertex(v, &p, &color, &uv, &n, &specular);
      math->Vec3TransformCoord(&p, &p, o->GetMatrix());
      SetVertex(vertexBase + v, p.x, p.y, p.z, color, uv.x, uv.y, n.x, n.y, n.z, specular);
    }
    const u32 rf = o->GetRenderFlags();
    for (u32 i = 0; i < o->GetSubsetCount(); ++i) {
      SubsetRecord r = {};
      o->GetSubset(i, &r);
      // A cull mode forced by the source's render flags is written into the merged subset, as
      // those flags are not copied. Without such a flag the subset's own mode stays.
      u32 cull = r.m_CullMode;
      if (rf & eRenderCull0) {
        cull = 0;
      } else if (rf & eRenderCull2) {
        cull = 2;
      } else if (rf & eRenderCull1) {
        cull = 1;
      }
      const u32 target = subsetBase + i;
      SetSubset(target, r.m_BaseVertex + vertexBase, r.m_VertexCount, r.m_FirstIndex + indexBase,
                r.m_IndexCount, r.m_PrimitiveCount, r.m_PrimitiveType, cull, kNoSubset);
      for (u32 stage = 0; stage < 2; ++stage) {
        C3DTexture* t = o->GetSubsetTexture(i, stage);
        if (!t) continue;
        if (textureFolder) {
          // The order matters: the name is checked before it joins the path, and Format must fill
          // m_NameBuffer before the load reads it. A failure is kept in result, but the merge goes
          // on.
          if (!IsSafeRelativeName(t->GetName()) ||
              !Format(m_pSharedInfos->m_NameBuffer, u"%s%s", textureFolder, t->GetName()) ||
              Failed(LoadOneTextureFromFile(t->GetTextureFlags(), t->GetSamplerFlags(),
                                            m_pSharedInfos->m_NameBuffer, target, stage))) {
            result = eFailed;
          }
        } else if (m_pEngine->AddTextureReference(t)) {
          // Shared with the source, so it is stored only once a reference was taken; releasing the
          // slot gives that reference back.
          m_ppTextures[target * 2 + stage] = t;
        }
      }
    }
    o->Unlock(0);
    indexBase += oIndices;
    vertexBase += o->GetVertexCount();
    subsetBase += o->GetSubsetCount();
  }
  Unlock(1);
  return result;
}

// Each source vertex becomes two: one at its place and one length times the normal further on.
// Vertex 5 of the first object fills 10 and 11, and the identity indices pair them into one line.
Result C3DObjectPrivate::CreateNormalsLines(C3DObject** objects, u32 count, f32 length,
                                            ColorARGB color) {
  if (Failed(Release())) return eFailed;
  u64 total = 0;
  for (u32 s = 0; s < count; ++s) total += 2ull * objects[s]->GetVertexCount();
  if (total > 0xFFFFFFFFu) return eFailed;
  const u32 n = static_cast<u32>(total);
  m_CreationFlags &= ~(eCreateFaceNormals | eCreateSmoothNormals);
  if (Failed(Create(1, n, n))) return eFailed;
  Lock();
  FillIndicesIdentity();
  C3DMath* math = m_pSharedInfos->m_pMath;
  u32 out = 0;
  for (u32 s = 0; s < count; ++s) {
    C3DObject* o = objects[s];
    o->Lock();
    for (u32 v = 0; v < o->GetVertexCount(); ++v) {
      CVector3 p, nv;
      o->GetVertexPosition(&p, v);
      o->GetVertexNormal(&nv, v);
      math->Vec3TransformCoord(&p, &p, o->GetMatrix());
      SetVertex(out++, p.x, p.y, p.z, color, 0, 0, 0, 0, 0, 0);
      SetVertex(out++, p.x + length * nv.x, p.y + length * nv.y, p.z + length * nv.z, color, 0, 0,
                0, 0, 0, 0);
    }
    o->Unlock(0);
  }
  SetSubset(0, 0, n, 0, n, n / 2, ePrimLineList, 0, kNoSubset);
  return Unlock(1);
}
