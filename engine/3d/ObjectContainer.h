// C3DObjectContainer: a container that draws one mesh, whole or one subset,
// with an optional stage-0 texture of its own. The mesh and the texture are
// borrowed: the container never takes or gives back references.
#pragma once

#include "engine/3d/Container.h"

class C3DObject;
class C3DTexture;

class C3DObjectContainer : public C3DContainer {
 public:
  using C3DContainer::C3DContainer;

  void Render(u32 value) override;
  void RenderWithMatrix(CMatrix* m) override;

  virtual void SetObject(C3DObject* object) { m_pObject = object; }
  virtual void SetTexture(C3DTexture* texture) { m_pTexture = texture; }
  virtual void SetSubset(i32 subset) { m_Subset = subset; }
  virtual C3DObject* GetObject() const { return m_pObject; }
  virtual C3DTexture* GetTexture() const { return m_pTexture; }
  virtual i32 GetSubset() const { return m_Subset; }

 private:
  void DrawObject(CMatrix* m);

  C3DObject* m_pObject = nullptr;
  C3DTexture* m_pTexture = nullptr;  // null: keep the mesh's own
  i32 m_Subset = -1;                 // -1: the whole mesh
};
