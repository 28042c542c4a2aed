// Bounds and picking of C3DObject: they read vertices back, so each locks
// and unlocks the mesh itself.
#include "engine/3d/Object.h"
#include "engine/3d/MeshTriangles.h"
#include "engine/3d/ObjectIndex.h"
#include "engine/core/Math3D.h"
#include "engine/core/SharedInfos.h"

namespace {

// Start value for the minimum, which ordinary coordinates replace. If no vertex is read, the
// untransformed bounds come back with min above max, and a caller can detect an empty result that
// way.
constexpr f32 kFloatMax = 3.4028235e38f;
constexpr f32 kFloatMinNormal = 1.1754944e-38f;

// Each axis is handled by itself, so a corner need not be a vertex: (1,5,0) and (3,2,0) give min
// (1,2,0) and max (3,5,0). A NaN coordinate fails every comparison and changes nothing.
void Widen(CVector3* min, CVector3* max, const CVector3& p) {
  if (p.x < min->x) min->x = p.x;
  if (p.y < min->y) min->y = p.y;
  if (p.z < min->z) min->z = p.z;
  if (p.x > max->x) max->x = p.x;
  if (p.y > max->y) max->y = p.y;
  if (p.z > max->z) max->z = p.z;
}

void Widen(CVector2* min, CVector2* max, const CVector2& p) {
  if (p.x < min->x) min->x = p.x;
  if (p.y < min->y) min->y = p.y;
  if (p.x > max->x) max->x = p.x;
  if (p.y > max->y) max->y = p.y;
}

using UVReader = CVector2* (C3DObject::*)(CVector2*, u32);

// The texture-coordinate bounds of every vertex, or of the vertices one
// subset indexes (index values past the vertices are skipped).
Result UVBounds(C3DObject& mesh, const u32* subset, UVReader read, CVector2* min, CVector2* max) {
  mesh.Lock();
  *min = {kFloatMax, kFloatMax};
  *max = {kFloatMinNormal, kFloatMinNormal};
  const u32 vertices = mesh.GetVertexCount();
  CVector2 uv;
  if (!subset) {
    // The reader is a pointer to a virtual member, so the call still reaches the renderer's
    // override. uv is only scratch space for it.
    for (u32 i = 0; i < vertices; ++i) Widen(min, max, *(mesh.*read)(&uv, i));
  } else {
    const SubsetRecord* r = mesh.GetOrderedSubset(*subset);
    // Testing r in the loop condition turns a missing record into an empty loop, so the Unlock
    // below still runs.
    for (u32 k = 0; r && k < r->m_IndexCount; ++k) {
      // Stored indices are relative to the subset's base vertex: index 2 with base 100 reads
      // vertex 102.
      const u32 v = mesh.GetIndex(r->m_FirstIndex + k) + r->m_BaseVertex;
      if (v < vertices) Widen(min, max, *(mesh.*read)(&uv, v));
    }
  }
  // Passing 0 skips the render-state rebuild, as nothing was edited.
  return mesh.Unlock(0);
}

}  // namespace

Result C3DObject::GetBoundingBox(CVector3* min, CVector3* max, u8 transformed) {
  Lock();
  min->Set(kFloatMax, kFloatMax, kFloatMax);
  max->Set(kFloatMinNormal, kFloatMinNormal, kFloatMinNormal);
  for (u32 i = 0; i < m_VertexCount; ++i) {
    CVector3 p;
    GetVertexPosition(&p, i);
    // The first vertex sets both corners, because the start value of max is a tiny positive
    // number. A mesh with x from -5 to -2 therefore gets a max x of -2.
    if (i == 0) {
      *min = p;
      *max = p;
    } else {
      Widen(min, max, p);
    }
  }
  if (transformed) {
    C3DMath* math = m_pSharedInfos->m_pMath;
    math->Vec3TransformCoord(min, min, m_pMatrix);
    math->Vec3TransformCoord(max, max, m_pMatrix);
  }
  return Unlock(0);
}

Result C3DObject::GetSubsetBoundingBox(u32 subset, CVector3* min, CVector3* max, u8 transformed) {
  Lock();
  min->Set(kFloatMax, kFloatMax, kFloatMax);
  max->Set(kFloatMinNormal, kFloatMinNormal, kFloatMinNormal);
  const SubsetRecord* r = GetOrderedSubset(subset);
  // A flag instead of k == 0: the first indices may point past the vertices and be skipped, and
  // the first vertex actually read must seed the box.
  bool first = true;
  for (u32 k = 0; r && k < r->m_IndexCount; ++k) {
    const u32 v = GetIndex(r->m_FirstIndex + k) + r->m_BaseVertex;
    if (v >= m_VertexCount) continue;
    CVector3 p;
    GetVertexPosition(&p, v);
    if (first) {
      *min = p;
      *max = p;
      first = false;
    } else {
      Widen(min, max, p);
    }
  }
  if (transformed) {
    C3DMath* math = m_pSharedInfos->m_pMath;
    math->Vec3TransformCoord(min, min, m_pMatrix);
    math->Vec3TransformCoord(max, max, m_pMatrix);
  }
  return Unlock(0);
}

Result C3DObject::GetUV0Bounds(CVector2* min, CVector2* max) {
  return UVBounds(*this, nullptr, &C3DObject::GetVertexUV0, min, max);
}

Result C3DObject::GetUV1Bounds(CVector2* min, CVector2* max) {
  return UVBounds(*this, nullptr, &C3DObject::GetVertexUV1, min, max);
}

Result C3DObject::GetSubsetUV0Bounds(u32 subset, CVector2* min, CVector2* max) {
  return UVBounds(*this, &subset, &C3DObject::GetVertexUV0, min, max);
}

Result C3DObject::GetSubsetUV1Bounds(u32 subset, CVector2* min, CVector2* max) {
  return UVBounds(*this, &subset, &C3DObject::GetVertexUV1, min, max);
}

// The ray runs from p1 back towards p0: a triangle counts when it lies on the
// p0 side of p1 (negative distance). The first hit wins, not the nearest.
// Every exit goes through Unlock: a locked buffer left open would block the
// renderer's next draw.
f32 C3DObject::Pick(const CVector3* p0, const CVector3* p1, u32 cachedTriangle[3]) {
  C3DMath* math = m_pSharedInfos->m_pMath;
  Lock();
  // With p0 at the origin and p1 at (0,0,10), d is (0,0,1), and a triangle crossing the line at z
  // = 4 has distance -6 from p1.
  CVector3 d = {p1->x - p0->x, p1->y - p0->y, p1->z - p0->z};
  math->Vec3Normalize(&d, &d);

  const CMeshTriangles corners(this, math, m_pMatrix);
  auto test = [&](u32 a, u32 b, u32 c) -> f32 {
    const CVector3 pa = corners.Corner(a), pb = corners.Corner(b), pc = corners.Corner(c);
    return math->IntersectRayTriangle(p1, &d, &pa, &pb, &pc, nullptr, nullptr);
  };

  f32 last = 0.0f;
  // The triangle hit last time is tried first, and a hit there skips the scan. Callers that pass a
  // cache must set its first entry to 0xFFFFFFFF before the first call.
  if (cachedTriangle && cachedTriangle[0] != 0xFFFFFFFFu) {
    // The mesh may have been rebuilt with fewer vertices since the triangle was stored, so its
    // numbers are checked before use.
    if (cachedTriangle[0] < m_VertexCount && cachedTriangle[1] < m_VertexCount &&
        cachedTriangle[2] < m_VertexCount) {
      last = test(cachedTriangle[0], cachedTriangle[1], cachedTriangle[2]);
      if (last < 0.0f) {
        Unlock(0);
        return last;
      }
    }
    // The first entry alone marks the cache as empty. It is cleared before the scan, so a miss
    // leaves no old triangle behind.
    cachedTriangle[0] = 0xFFFFFFFFu;
  }
  for (u32 i = 0; i < m_SubsetCount; ++i) {
    const SubsetRecord* r = GetOrderedSubset(i);
    // Subsets of any other primitive type cannot be picked.
    if (!r || r->m_PrimitiveType != ePrimTriangleList) continue;
    const bool hit = corners.ForEachTriangle(*r, m_VertexCount, [&](u32 a, u32 b, u32 c) {
      last = test(a, b, c);
      // Written as a negation so that a NaN distance also counts as a miss. Returning false moves
      // on to the next triangle; returning true ends the scan.
      if (!(last < 0.0f)) return false;
      if (cachedTriangle) {
        cachedTriangle[0] = a;
        cachedTriangle[1] = b;
        cachedTriangle[2] = c;
      }
      return true;
    });
    if (hit) {
      Unlock(0);
      return last;
    }
  }
  Unlock(0);
  // A miss returns the last tested distance, or 0 if nothing was tested. It need not be 0, so
  // callers must test for a result below zero.
  return last;
}
