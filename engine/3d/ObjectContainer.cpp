#include "engine/3d/ObjectContainer.h"

#include <vector>

#include "engine/3d/Object.h"

// The container's texture is lent to the mesh only for the draw: the mesh
// gives back one reference per filled slot when it is released, so a
// borrowed pointer left in a slot would be given back by a mesh that never
// held it. The slots the draw replaced are put back afterwards.
void C3DObjectContainer::DrawObject(CMatrix* m) {
  if (!m_pObject) return;
  m_pObject->SetColor(m_Color);
  m_pObject->SetMatrixPointer(m);
  const u32 subsets = m_pObject->GetSubsetCount();
  if (m_Subset < 0) {
    if (!m_pTexture) {
      m_pObject->Render();
      return;
    }
    std::vector<C3DTexture*> saved(subsets);
    for (u32 i = 0; i < subsets; ++i) saved[i] = m_pObject->GetSubsetTexture(i, 0);
    m_pObject->SetTexture(m_pTexture, 0);
    m_pObject->Render();
    for (u32 i = 0; i < subsets; ++i) m_pObject->SetSubsetTexture(saved[i], i, 0);
    return;
  }
  const u32 subset = static_cast<u32>(m_Subset);
  if (subset >= subsets) return;
  if (!m_pTexture) {
    m_pObject->RenderSubset(subset);
    return;
  }
  C3DTexture* saved = m_pObject->GetSubsetTexture(subset, 0);
  m_pObject->SetSubsetTexture(m_pTexture, subset, 0);
  m_pObject->RenderSubset(subset);
  m_pObject->SetSubsetTexture(saved, subset, 0);
}

void C3DObjectContainer::Render(u32 value) {
  DrawObject(&m_matWorld);
  C3DContainer::Render(value);
}

void C3DObjectContainer::RenderWithMatrix(CMatrix* m) {
  DrawObject(m);
  C3DContainer::RenderWithMatrix(m);
}
