/*
 * Builds shadow volumes for the first light from the silhouettes of caster meshes. Init sizes the
 * caster records, SetCaster ties one to a mesh and reserves its arrays, and Build refills them
 * from the current pose, so it must run again when mesh or light moves. For each subset, Build
 * cancels the edges that lit triangles share, stretches the remaining ones away from the light
 * into side quads, and closes both ends with triangles around an averaged centre. Render is empty
 * here and left to derived classes.
 */
#include "engine/3d/StencilShadow.h"

#include "engine/3d/Object.h"
#include "engine/core/Allocate.h"
#include "engine/core/Math3D.h"
#include "engine/core/Param.h"
#include "engine/core/SharedInfos.h"

namespace {

constexpr f32 kFloatMax = 3.4028235e38f;

struct Edge {
  u32 a, b;
};

// An edge seen twice (in either winding) lies between two lit faces and
// is not part of the silhouette.
void Toggle(std::vector<Edge>& edges, u32 a, u32 b) {
  // Triangles 0 1 2 and 2 1 3 enter the edge between 1 and 2 twice, so it goes and the four outer
  // edges stay. Matching is by vertex index, not by position.
  for (size_t i = 0; i < edges.size(); ++i) {
    if ((edges[i].a == a && edges[i].b == b) || (edges[i].a == b && edges[i].b == a)) {
      // Order does not matter here, so the last edge fills the gap.
      edges[i] = edges.back();
      edges.pop_back();
      return;
    }
  }
  edges.push_back({a, b});
}

}  // namespace

Result C3DStencilShadow::Init(u32 casterCount, ColorARGB shadowColor) {
  m_ShadowColor = shadowColor;
  m_pSharedInfos->m_pMath->MatrixIdentity(&m_matVolume);
  const CParam* param = m_pSharedInfos->m_pWorldParam;
  m_bShowConstruct = param ? param->ReadUChar(u"STENCIL_SHADOW", u"SHOW_CONSTRUCT", 0) : 0;
  m_Casters.clear();
  if (Failed(VectorResize(m_Casters, casterCount))) return eOutOfMemory;
  for (ShadowCaster& c : m_Casters) {
    // A box as wide as floats reach makes the clamping in Build change nothing until SetCaster
    // supplies corners.
    c.m_MaxCorner.Set(kFloatMax, kFloatMax, kFloatMax);
    c.m_MinCorner.Set(-kFloatMax, -kFloatMax, -kFloatMax);
  }
  return eOK;
}

Result C3DStencilShadow::Release() {
  for (ShadowCaster& c : m_Casters) {
    c.m_Side = {};
    c.m_Cap = {};
  }
  return eOK;
}

const ShadowCaster* C3DStencilShadow::GetCaster(u32 index) const {
  return index < m_Casters.size() ? &m_Casters[index] : nullptr;
}

void C3DStencilShadow::SetCaster(u32 index, C3DObject* object, const CMatrix* matrix,
                                 const CVector3* maxCorner, const CVector3* minCorner) {
  if (index >= m_Casters.size()) return;
  ShadowCaster& c = m_Casters[index];
  c.m_pObject = object;
  c.m_pMatrix = matrix;
  // A null corner keeps the one set before.
  if (maxCorner) c.m_MaxCorner = *maxCorner;
  if (minCorner) c.m_MinCorner = *minCorner;
  c.m_Side.clear();
  c.m_Cap.clear();
  c.m_Capacity = 0;
  if (!object) return;
  // Each array gets room for 200 vertices per mesh vertex: 500 give 100000. The product is taken
  // in 64 bits because it passes 32 bits above 21474836 vertices.
  const u64 capacity = static_cast<u64>(object->GetVertexCount()) * 200;
  c.m_Capacity = capacity > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<u32>(capacity);
  if (Failed(VectorReserve(c.m_Side, c.m_Capacity)) || Failed(VectorReserve(c.m_Cap, c.m_Capacity))) {
    // With a capacity of 0 Build drops every triangle, so the volume stays empty.
    c.m_Capacity = 0;
  }
}

// Volumes that would outgrow the capacity are cut there: Build never
// allocates beyond what SetCaster sized.
Result C3DStencilShadow::Build(u32 casterIndex) {
  if (casterIndex >= m_Casters.size()) return eFailed;
  ShadowCaster& c = m_Casters[casterIndex];
  if (!c.m_pObject) return eOK;
  c.m_Side.clear();
  c.m_Cap.clear();
  C3DMath* math = m_pSharedInfos->m_pMath;
  C3DObject* object = c.m_pObject;
  const CMatrix m = c.m_pMatrix ? *c.m_pMatrix : *object->GetMatrix();
  const f32* lp = m_pSharedInfos->m_Lights[0].m_Position;
  // The position serves as a direction from the origin towards the light, and its length sets how
  // far the volume reaches.
  const CVector3 light = {lp[0], lp[1], lp[2]};
  if (c.m_pMatrix) object->SetMatrixPointer(const_cast<CMatrix*>(c.m_pMatrix));
  object->Lock();
  const u32 vertexCount = object->GetVertexCount();
  auto position = [&](u32 v) {
    CVector3 p;
    object->GetVertexPosition(&p, v);
    math->Vec3TransformCoord(&p, &p, &m);
    return p;
  };
  auto lit = [&](u32 a, u32 b, u32 cc) {
    const CVector3 p0 = position(a), p1 = position(b), p2 = position(cc);
    // For corners (0,0,0), (1,0,0), (0,1,0) this order of edges gives the normal (0,0,-1), so a
    // light at (0,0,-5) yields 5 and the face is lit. A face seen edge-on yields 0 and counts as
    // lit too.
    const CVector3 e1 = {p2.x - p1.x, p2.y - p1.y, p2.z - p1.z};
    const CVector3 e2 = {p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
    CVector3 n;
    math->Vec3Cross(&n, &e1, &e2);
    return math->Vec3Dot(&n, &light) >= 0.0f;
  };
  auto push = [&](std::vector<CVector3>& to, const CVector3& a, const CVector3& b,
                  const CVector3& d) {
    // Whole triangles are dropped, so the vertex count stays a multiple of three.
    if (to.size() + 3 > c.m_Capacity) return;
    to.push_back(a);
    to.push_back(b);
    to.push_back(d);
  };
  std::vector<Edge> edges;
  for (u32 s = 0; s < object->GetSubsetCount(); ++s) {
    const SubsetRecord* r = object->GetOrderedSubset(s);
    if (!r) continue;
    // Each subset is a mesh of its own: an edge shared by two subsets does not cancel, and each
    // subset gets its own caps.
    edges.clear();
    edges.reserve(3ull * r->m_PrimitiveCount);
    auto vertex = [&](u32 k, bool& ok) {
      const u32 v = object->GetIndex(r->m_FirstIndex + k) + r->m_BaseVertex;
      // A triangle with an index out of range is skipped before its positions are read.
      if (v >= vertexCount) ok = false;
      return v;
    };
    if (r->m_PrimitiveType == ePrimTriangleList) {
      for (u32 t = 0; t < r->m_PrimitiveCount; ++t) {
        bool ok = true;
        const u32 a = vertex(3 * t, ok), b = vertex(3 * t + 1, ok), cc = vertex(3 * t + 2, ok);
        if (ok && lit(a, b, cc)) {
          Toggle(edges, a, b);
          Toggle(edges, b, cc);
          Toggle(edges, cc, a);
        }
      }
    } else if (r->m_PrimitiveType == ePrimTriangleFan) {
      // Triangle k uses corners 0, k and k + 1, so four triangles read indices 0 to 5. Only the
      // rim edge is entered.
      for (u32 k = 1; k <= r->m_PrimitiveCount; ++k) {
        bool ok = true;
        const u32 centre = vertex(0, ok), a = vertex(k, ok), b = vertex(k + 1, ok);
        if (ok && lit(centre, a, b)) Toggle(edges, a, b);
      }
    }
    // Subsets of other primitive types or without a lit face end here and add nothing to the
    // volume.
    if (edges.empty()) continue;
    // Each edge adds two end points, so four edges weigh each point by 0.125 and the sums become
    // averages.
    const f32 share = 1.0f / (2.0f * static_cast<f32>(edges.size()));
    CVector3 nearCentre = {0, 0, 0}, farCentre = {0, 0, 0};
    struct Quad {
      CVector3 ta, tb, fa, fb;
    };
    std::vector<Quad> quads;
    quads.reserve(edges.size());
    for (const Edge& e : edges) {
      Quad q;
      q.ta = position(e.a);
      q.tb = position(e.b);
      // The far points come from the unclamped near ones, so this must precede the clamping. With
      // the light at y = 5, a point at y = 2 goes to -48.
      q.fa = {q.ta.x - 10 * light.x, q.ta.y - 10 * light.y, q.ta.z - 10 * light.z};
      q.fb = {q.tb.x - 10 * light.x, q.tb.y - 10 * light.y, q.tb.z - 10 * light.z};
      math->Vec3Clamp(&q.ta, &c.m_MaxCorner, &c.m_MinCorner);
      math->Vec3Clamp(&q.tb, &c.m_MaxCorner, &c.m_MinCorner);
      math->Vec3Clamp(&q.fa, &c.m_MaxCorner, &c.m_MinCorner);
      math->Vec3Clamp(&q.fb, &c.m_MaxCorner, &c.m_MinCorner);
      nearCentre.Set(nearCentre.x + (q.ta.x + q.tb.x) * share,
                     nearCentre.y + (q.ta.y + q.tb.y) * share,
                     nearCentre.z + (q.ta.z + q.tb.z) * share);
      farCentre.Set(farCentre.x + (q.fa.x + q.fb.x) * share, farCentre.y + (q.fa.y + q.fb.y) * share,
                    farCentre.z + (q.fa.z + q.fb.z) * share);
      push(c.m_Side, q.ta, q.tb, q.fa);
      push(c.m_Side, q.tb, q.fb, q.fa);
      quads.push_back(q);
    }
    // The caps need a second pass because the centres are complete only after the last edge.
    for (const Quad& q : quads) {
      push(c.m_Cap, nearCentre, q.ta, q.tb);
      push(c.m_Cap, farCentre, q.fa, q.fb);
    }
  }
  return object->Unlock(0);
}

void C3DStencilShadow::Render(u32) {}
