// Read access to the corners of a locked mesh's triangles for the ray
// tests of picking: indices and vertex positions come straight from the
// arrays the renderer lends (GetIndexData, GetVertexData, VertexLayout.h),
// or through the mesh's getters when a renderer lends none. The matrix is looked at once: an identity
// leaves the positions as stored. Lives for one pick; owns nothing.
#pragma once

#include <cstring>

#include "engine/3d/Object.h"
#include "engine/3d/ObjectIndex.h"
#include "engine/3d/VertexLayout.h"
#include "engine/core/Math3D.h"

class CMeshTriangles {
 public:
  CMeshTriangles(C3DObject* mesh, C3DMath* math, const CMatrix* matrix) : m_pMesh(mesh), m_pMath(math), m_pMatrix(matrix) {
    m_pIndices = static_cast<const u8*>(mesh->GetIndexData(&m_IndexSize));
    m_IndexCount = mesh->GetIndexTable() ? mesh->GetIndexTable()->GetIndexCount() : 0;
    if (m_IndexSize != 2 && m_IndexSize != 4) m_pIndices = nullptr;
    m_pVertices = static_cast<const u8*>(mesh->GetVertexData(&m_Stride));
    if (m_Stride < sizeof(CVector3)) m_pVertices = nullptr;
    m_bTransform = matrix && !math->MatrixIsIdentity(matrix);
  }

  // The index at a position of the table; 0xFFFFFFFF past it.
  u32 Index(u32 position) const {
    if (!m_pIndices) return m_pMesh->GetIndex(position);
    if (position >= m_IndexCount) return 0xFFFFFFFFu;
    if (m_IndexSize == 2) {
      u16 i;
      std::memcpy(&i, m_pIndices + 2ull * position, 2);
      return i;
    }
    u32 i;
    std::memcpy(&i, m_pIndices + 4ull * position, 4);
    return i;
  }

  // Calls f(a, b, c) with the vertex numbers (base vertex added) of each
  // triangle of a triangle-list record, in order, skipping a triangle with a
  // number at or past vertexCount, until f returns true; true then. The
  // record's index range is checked against the table once.
  template <typename F>
  bool ForEachTriangle(const SubsetRecord& r, u32 vertexCount, F&& f) const {
    const u64 end = static_cast<u64>(r.m_FirstIndex) + r.m_IndexCount;
    if (m_pIndices && end <= m_IndexCount) {
      return m_IndexSize == 2 ? Walk<u16>(r, vertexCount, f) : Walk<u32>(r, vertexCount, f);
    }
    for (u32 k = 0; k + 2 < r.m_IndexCount; k += 3) {
      const u32 a = Index(r.m_FirstIndex + k) + r.m_BaseVertex;
      const u32 b = Index(r.m_FirstIndex + k + 1) + r.m_BaseVertex;
      const u32 c = Index(r.m_FirstIndex + k + 2) + r.m_BaseVertex;
      if (a < vertexCount && b < vertexCount && c < vertexCount && f(a, b, c)) return true;
    }
    return false;
  }

  // The position of a vertex below the vertex count, through the matrix.
  CVector3 Corner(u32 vertex) const {
    CVector3 p;
    if (m_pVertices) {
      p = ReadVertexPosition(m_pVertices + static_cast<size_t>(vertex) * m_Stride);
    } else {
      m_pMesh->GetVertexPosition(&p, vertex);
    }
    if (m_bTransform) m_pMath->Vec3TransformCoord(&p, &p, m_pMatrix);
    return p;
  }

 private:
  template <typename T, typename F>
  bool Walk(const SubsetRecord& r, u32 vertexCount, F& f) const {
    const u8* at = m_pIndices + sizeof(T) * static_cast<size_t>(r.m_FirstIndex);
    for (u32 k = 0; k + 2 < r.m_IndexCount; k += 3, at += 3 * sizeof(T)) {
      T t[3];
      std::memcpy(t, at, sizeof t);
      const u32 a = t[0] + r.m_BaseVertex, b = t[1] + r.m_BaseVertex, c = t[2] + r.m_BaseVertex;
      if (a < vertexCount && b < vertexCount && c < vertexCount && f(a, b, c)) return true;
    }
    return false;
  }

  C3DObject* m_pMesh;
  C3DMath* m_pMath;
  const CMatrix* m_pMatrix;
  const u8* m_pIndices = nullptr;  // null: through GetIndex
  u8 m_IndexSize = 0;
  u32 m_IndexCount = 0;
  const u8* m_pVertices = nullptr;  // null: through GetVertexPosition
  u8 m_Stride = 0;
  bool m_bTransform = false;  // the matrix is not the identity
};
