/*
 * Keeps the clickable items of a world element in step with two engine meshes, one drawn and one
 * used for picking. Create gets the meshes through the host, ReadRaw fills the item tables, and
 * Release gives the meshes back and empties the tables. SnapshotItemFlags records the item flags,
 * and UpdateItemFlags later compares against that record to find the items that changed and start
 * their fades. Progress blocks carry flags and alpha for each item, while state blocks carry only
 * the snapshot, so the items must be loaded before either block is read.
 */
#include "engine/3d/ClickableElement.h"

#include "engine/3d/ElementHost.h"
#include "engine/3d/Engine3D.h"
#include "engine/3d/Object.h"
#include "engine/3d/MeshTriangles.h"
#include "engine/3d/ObjectIndex.h"
#include "engine/core/Allocate.h"
#include "engine/core/DataStream.h"
#include "engine/core/Math3D.h"
#include "engine/core/SharedInfos.h"

namespace {

constexpr u32 kVisibleCreation = 0x28010, kVisibleRender = 0x20C29;
constexpr u32 kCollisionCreation = 0x28010, kCollisionRender = 0x24429;

bool Get(CDataStream* s, void* p, u32 size) { return s->Read(p, size, 1); }
bool Put(CDataStream* s, const void* p, u32 size) { return s->Write(p, size, 1); }

// Reads field by field because the record is packed and ordered differently from the struct: the
// flags come before the object id. The sizes add up to kItemRecordSize: 1 + 4 + 4 + 4 + 12 + 16 +
// 2 + 8 + 2 = 53. Alpha is not in the record and stays 0 from the reset.
bool ReadItem(CDataStream* s, ElementItem* it) {
  *it = {};
  return Get(s, &it->m_Type, 1) && Get(s, &it->m_ObjectKind, 4) && Get(s, &it->m_Flags, 4) &&
         Get(s, &it->m_ObjectId, 4) && Get(s, &it->m_Centre[0], 4) && Get(s, &it->m_Centre[1], 4) &&
         Get(s, &it->m_Centre[2], 4) && Get(s, &it->m_ClassWords[0], 4) &&
         Get(s, &it->m_ClassWords[1], 4) && Get(s, &it->m_ClassWords[2], 4) &&
         Get(s, &it->m_ClassWords[3], 4) && Get(s, &it->m_Link, 2) &&
         Get(s, &it->m_ParallaxOffset[0], 4) && Get(s, &it->m_ParallaxOffset[1], 4) &&
         Get(s, &it->m_ClassBytes[0], 1) && Get(s, &it->m_ClassBytes[1], 1);
}

constexpr CMatrix kIdentity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

}  // namespace

CClickableElement::CClickableElement(SharedInfos* shared, u16 index, CElementHost* host)
    : CWorldElement(shared, index, host) {
  m_Kind = eElementClickable;
  if (host) host->GetReferenceSize(&m_ReferenceWidth, &m_ReferenceHeight);
}

Result CClickableElement::Create() {
  if (Failed(CWorldElement::Create())) return eFailed;
  C3DEngine* engine = m_pHost ? m_pHost->GetEngine() : nullptr;
  if (!engine) return eFailed;
  m_pVisible = engine->CreateObject(kVisibleCreation, kVisibleRender);
  m_pCollision = engine->CreateObject(kCollisionCreation, kCollisionRender);
  // If only one mesh could be made, it stays in its member so that Release can hand it back.
  return m_pVisible && m_pCollision ? eOK : eFailed;
}

Result CClickableElement::Release() {
  C3DEngine* engine = m_pHost ? m_pHost->GetEngine() : nullptr;
  if (engine) {
    if (m_pVisible) engine->ReleaseObject(m_pVisible);
    if (m_pCollision) engine->ReleaseObject(m_pCollision);
  }
  // Cleared so that a second Release does not hand the same meshes back twice.
  m_pVisible = nullptr;
  m_pCollision = nullptr;
  m_Items = {};
  m_ItemIndexes = {};
  m_Snapshot = {};
  m_bHasSnapshot = false;
  return CWorldElement::Release();
}

// Items are read one by one, so a count that the description does not back
// ends at the first short read instead of sizing a table by it.
Result CClickableElement::ReadRaw(CDataStream* stream) {
  if (!stream || Failed(CWorldElement::ReadRaw(stream))) return eFailed;
  u32 count = 0;
  if (!Get(stream, &m_ReferenceWidth, 4) || !Get(stream, &m_ReferenceHeight, 4) ||
      !Get(stream, &m_CountWord, 4) || !Get(stream, &count, 4)) {
    return eFailed;
  }
  std::vector<ElementItem> items;
  std::vector<u16> indexes;
  for (u32 i = 0; i < count; ++i) {
    ElementItem it;
    if (!ReadItem(stream, &it)) return eFailed;
    if (Failed(VectorAppend(items, it))) return eOutOfMemory;
  }
  // The index table has no count of its own; it holds one 16-bit entry for each item.
  for (u32 i = 0; i < count; ++i) {
    u16 v;
    if (!Get(stream, &v, 2)) return eFailed;
    if (Failed(VectorAppend(indexes, v))) return eOutOfMemory;
  }
  // The tables are replaced only after both were read whole, so a short description leaves the old
  // ones in place. The reference size and the count word have been overwritten by then.
  m_Items = std::move(items);
  m_ItemIndexes = std::move(indexes);
  if (m_pHost) m_pHost->AddElementItems(count);
  return eOK;
}

// Writes the item count, then 8 bytes for each item, after the base class's block: three items
// take 4 + 3 * 8 = 28 bytes. LoadProgress uses the count to refuse a block made for a different
// number of items.
Result CClickableElement::SaveProgress(CDataStream* stream) {
  if (!stream || Failed(CWorldElement::SaveProgress(stream))) return eFailed;
  const u32 count = GetItemCount();
  if (!Put(stream, &count, 4)) return eFailed;
  for (const ElementItem& it : m_Items) {
    if (!Put(stream, &it.m_Flags, 4) || !Put(stream, &it.m_Alpha, 4)) return eFailed;
  }
  return eOK;
}

// The block is read whole before any item changes, so a short block leaves
// the items as they were.
Result CClickableElement::LoadProgress(CDataStream* stream, u32 version) {
  if (!stream || Failed(CWorldElement::LoadProgress(stream, version))) return eFailed;
  u32 count = 0;
  // The count is compared before it sizes the vector, so a wrong value cannot cause a huge
  // allocation.
  if (!Get(stream, &count, 4) || count != GetItemCount()) return eFailed;
  std::vector<std::pair<u32, f32>> values(count);
  for (auto& v : values) {
    if (!Get(stream, &v.first, 4) || !Get(stream, &v.second, 4)) return eFailed;
  }
  for (u32 i = 0; i < count; ++i) {
    m_Items[i].m_Flags = values[i].first;
    m_Items[i].m_Alpha = values[i].second;
  }
  return eOK;
}

Result CClickableElement::SaveState(CDataStream* stream) {
  if (!stream || Failed(CWorldElement::SaveState(stream))) return eFailed;
  const bool any = m_pVisible && m_pVisible->GetSubsetCount() != 0 && m_bHasSnapshot;
  // A count of 0 stands for no snapshot, and LoadState reads it that way.
  const u32 count = any ? static_cast<u32>(m_Snapshot.size()) : 0;
  if (!Put(stream, &count, 4)) return eFailed;
  for (u32 i = 0; i < count; ++i) {
    if (!Put(stream, &m_Snapshot[i], 4)) return eFailed;
  }
  return eOK;
}

// A snapshot describes one flag word per item: a block that claims more
// than the element has items is refused.
Result CClickableElement::LoadState(CDataStream* stream, u32 version) {
  if (!stream || Failed(CWorldElement::LoadState(stream, version))) return eFailed;
  // The old snapshot is dropped before the count is read, so a block that fails from here on
  // leaves the element without one.
  m_Snapshot = {};
  m_bHasSnapshot = false;
  u32 count = 0;
  if (!Get(stream, &count, 4)) return eFailed;
  if (count == 0) return eOK;
  if (count > GetItemCount()) return eFailed;
  std::vector<u32> flags(count);
  for (u32& f : flags) {
    if (!Get(stream, &f, 4)) return eFailed;
  }
  m_Snapshot = std::move(flags);
  m_bHasSnapshot = true;
  return eOK;
}

u32 CClickableElement::PairedItemCount() const {
  return m_pVisible ? m_pVisible->GetSubsetCount() : 0;
}

// One item per subset of the visible mesh: a mesh with more subsets than
// the element has items cannot be snapshot.
u32 CClickableElement::SnapshotItemFlags() {
  // Cleared first, so a refused snapshot does not leave an older one behind for UpdateItemFlags to
  // compare with.
  m_Snapshot = {};
  m_bHasSnapshot = false;
  const u32 n = PairedItemCount();
  if (n > GetItemCount()) return 0;
  m_Snapshot.resize(n);
  for (u32 i = 0; i < n; ++i) m_Snapshot[i] = m_Items[i].m_Flags;
  m_bHasSnapshot = true;
  return n;
}

// Looks only at items whose flags differ from the snapshot, and returns true when at least one
// pending item began its fade. For example, flags 0x0C (pending, fading in) at alpha 0.4 with a
// matching key first become 0x05 (visible, pending), then 0x03 (visible, active), and end as 0x13,
// fading out from alpha 1. The snapshot itself is not updated here.
bool CClickableElement::UpdateItemFlags(u32 key, u32 skipIndex) {
  const u32 subsets = PairedItemCount();
  if (subsets == 0 || !m_bHasSnapshot) return false;
  u32 n = subsets;
  // A snapshot from LoadState may be shorter than the mesh's subset count, so the loop is held to
  // the smallest of the three sizes.
  if (n > m_Snapshot.size()) n = static_cast<u32>(m_Snapshot.size());
  if (n > GetItemCount()) n = GetItemCount();
  bool started = false;
  for (u32 i = 0; i < n; ++i) {
    ElementItem& it = m_Items[i];
    if (i == skipIndex || it.m_Flags == m_Snapshot[i]) continue;
    // An unfinished fade is settled at its target before the pending test, because
    // StartVisibilityFade picks its direction from the visible bit.
    if ((it.m_Flags & eItemFadingIn) && it.m_Alpha < 1.0f) {
      it.m_Flags |= eItemVisible;
      it.m_Flags &= ~(eItemFadingIn | eItemFadingOut);
    } else if ((it.m_Flags & eItemFadingOut) && it.m_Alpha > 0.0f) {
      it.m_Flags &= ~eItemVisible;
      it.m_Flags &= ~(eItemFadingIn | eItemFadingOut);
    }
    if ((it.m_Flags & eItemPending) && (it.m_ObjectKind == key || it.m_ObjectKind == kItemAnyKind)) {
      it.m_Flags |= eItemActive;
      it.m_Flags &= ~eItemPending;
      StartVisibilityFade(&it);
      started = true;
    }
  }
  return started;
}

// Shoots a ray along negative z through the point and tests it against the triangles of the item's
// collision subset. The parallax shift is taken off the point instead of being added to each
// corner.
Result CClickableElement::HitTestObject(u32 item, f32 x, f32 y, f32* u, f32* v) {
  if (!m_pCollision || item >= GetItemCount()) return eFailed;
  C3DObjectIndex* table = m_pCollision->GetIndexTable();
  const SubsetRecord* r = table ? table->GetSubset(item) : nullptr;
  if (!r) return eFailed;
  C3DMath* math = m_pSharedInfos->m_pMath;
  const ElementItem& it = m_Items[item];

  f32 px = 0.0f, py = 0.0f;
  if (m_pHost) m_pHost->GetParallax(&px, &py);
  CVector3 offset = {px * it.m_ParallaxOffset[0], py * it.m_ParallaxOffset[1], 0.0f};
  const CMatrix* m = &kIdentity;
  // The matrix depends on the item: a tooltip element uses the mesh's own, an overlay item the
  // host's overlay matrix, and other items the scene matrix. Where the host has none, identity
  // stays in use.
  if (m_Kind & eElementTooltipBit) {
    m = m_pCollision->GetMatrix();
  } else if (it.m_Flags & eItemOverlay) {
    if (m_pHost && m_pHost->GetOverlayMatrix()) m = m_pHost->GetOverlayMatrix();
  } else {
    if (m_pHost && m_pHost->GetSceneMatrix()) m = m_pHost->GetSceneMatrix();
    CVector3 turned, origin;
    // Transforming the offset as a point also adds the matrix's translation, so that is subtracted
    // again to keep only turn and scale. With scale 2 and translation 100, an offset of 5 becomes
    // 110 - 100 = 10.
    math->Vec3TransformCoord(&turned, &offset, m);
    math->MatrixGetTranslation(&origin, m);
    offset.Set(turned.x - origin.x, turned.y - origin.y, turned.z - origin.z);
  }
  const CVector3 start = {x - offset.x, y - offset.y, 1.0f};
  const CVector3 dir = {0.0f, 0.0f, -1.0f};

  // The mesh stays locked while its vertices are read; there is no return between here and Unlock.
  m_pCollision->Lock();
  const u32 vertices = m_pCollision->GetVertexCount();
  const CMeshTriangles corners(m_pCollision, math, m);
  const bool hit = corners.ForEachTriangle(*r, vertices, [&](u32 a, u32 b, u32 c) {
    const CVector3 p[3] = {corners.Corner(a), corners.Corner(b), corners.Corner(c)};
    f32 b1 = 0.0f, b2 = 0.0f;
    // A result of 0 means that the ray misses this triangle.
    if (math->IntersectRayTriangle(&start, &dir, &p[0], &p[1], &p[2], &b1, &b2) == 0.0f) return false;
    // b1 and b2 weight corners b and c, and corner a gets the rest. With both at 0.25 and corner
    // coordinates (0,0), (1,0) and (0,1), the result is (0.25, 0.25).
    if (u && v) {
      CVector2 t0, t1, t2;
      m_pCollision->GetVertexUV0(&t0, a);
      m_pCollision->GetVertexUV0(&t1, b);
      m_pCollision->GetVertexUV0(&t2, c);
      *u = t0.x + b1 * (t1.x - t0.x) + b2 * (t2.x - t0.x);
      *v = t0.y + b1 * (t1.y - t0.y) + b2 * (t2.y - t0.y);
    }
    return true;
  });
  const Result result = hit ? eOK : eFailed;
  m_pCollision->Unlock(0);
  return result;
}
