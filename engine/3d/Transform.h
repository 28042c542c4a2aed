// C3DTransform: the transform root shared by meshes, containers and the
// nine-slice frame. It owns one matrix and draws with a current matrix that
// is either its own or one a caller owns and lends.
#pragma once

#include "engine/core/MathTypes.h"
#include "engine/core/ObjectBase.h"

struct SharedInfos;

class C3DTransform : public CObjectBase {
 public:
  explicit C3DTransform(SharedInfos* shared);

  virtual void SetMatrixPointer(CMatrix* m);  // borrowed, not copied
  virtual void SetMatrix(const CMatrix* m);   // copied into the current matrix
  virtual CMatrix* UseOwnMatrix();
  virtual void SetIdentity();
  virtual void SetPosition(const CVector3* v);
  virtual void Translate(const CVector3* v);  // along the current axes
  virtual void RotateZ(f32 angle);
  virtual void ScaleUniform(f32 s);
  virtual void ScaleVector(const CVector3* v);
  virtual void Scale(f32 x, f32 y, f32 z);

  CMatrix* GetMatrix() const { return m_pMatrix; }
  CMatrix* GetOwnMatrix() { return &m_matOwn; }

 protected:
  SharedInfos* m_pSharedInfos;
  CMatrix m_matOwn;    // identity after construction
  CMatrix* m_pMatrix;  // current matrix: the own one or a lent one
};
