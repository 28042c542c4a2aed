/*
 * Edits whichever matrix m_pMatrix selects, so the same calls work in place on the object's own
 * matrix or on a lent one. The arithmetic is left to the m_pMath object in SharedInfos, which must
 * exist before those calls.
 */
#include "engine/3d/Transform.h"

#include "engine/core/Math3D.h"
#include "engine/core/SharedInfos.h"

namespace {

constexpr CMatrix kIdentity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

}  // namespace

C3DTransform::C3DTransform(SharedInfos* shared)
    : m_pSharedInfos(shared), m_matOwn(kIdentity), m_pMatrix(&m_matOwn) {}

// The lent matrix must be non-null and outlive its use here, since later calls write through it.
void C3DTransform::SetMatrixPointer(CMatrix* m) { m_pMatrix = m; }

void C3DTransform::SetMatrix(const CMatrix* m) { *m_pMatrix = *m; }

CMatrix* C3DTransform::UseOwnMatrix() {
  // Nothing is copied back from a lent matrix; the own one returns with the values it last had.
  m_pMatrix = &m_matOwn;
  return m_pMatrix;
}

void C3DTransform::SetIdentity() { m_pSharedInfos->m_pMath->MatrixIdentity(m_pMatrix); }

void C3DTransform::SetPosition(const CVector3* v) {
  m_pSharedInfos->m_pMath->MatrixSetTranslation(m_pMatrix, v);
}

void C3DTransform::Translate(const CVector3* v) {
  m_pSharedInfos->m_pMath->MatrixTranslateV(m_pMatrix, v);
}

void C3DTransform::RotateZ(f32 angle) { m_pSharedInfos->m_pMath->MatrixRotateZ(m_pMatrix, angle); }

void C3DTransform::ScaleUniform(f32 s) {
  m_pSharedInfos->m_pMath->MatrixScaleUniform(m_pMatrix, s);
}

void C3DTransform::ScaleVector(const CVector3* v) {
  m_pSharedInfos->m_pMath->MatrixScaleV(m_pMatrix, v);
}

void C3DTransform::Scale(f32 x, f32 y, f32 z) {
  m_pSharedInfos->m_pMath->MatrixScale(m_pMatrix, x, y, z);
}
