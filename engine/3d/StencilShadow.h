// C3DStencilShadow: shadow volumes built on the processor from the
// silhouette edges of caster meshes; each renderer draws them with the
// stencil buffer. Made only by C3DEngine::CreateStencilShadow, owned by the
// engine; the caster meshes are borrowed.
#pragma once

#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/ObjectBase.h"
#include "engine/core/Result.h"
#include "engine/core/Types.h"

struct SharedInfos;
class C3DObject;

struct ShadowCaster {
  C3DObject* m_pObject = nullptr;   // null: no caster
  const CMatrix* m_pMatrix = nullptr;  // the caster's world matrix
  CVector3 m_MaxCorner;             // every volume point is clamped into this box
  CVector3 m_MinCorner;
  std::vector<CVector3> m_Side;     // side triangles, three vertices each
  std::vector<CVector3> m_Cap;      // cap triangles
  u32 m_Capacity = 0;               // vertices each array may hold
};

class C3DStencilShadow : public CObjectBase {
 public:
  explicit C3DStencilShadow(SharedInfos* shared) : m_pSharedInfos(shared) {}
  ~C3DStencilShadow() override = default;

  virtual Result Init(u32 casterCount, ColorARGB shadowColor);
  virtual Result Release();  // frees the volumes, keeps the records
  virtual void SetCaster(u32 index, C3DObject* object, const CMatrix* matrix,
                         const CVector3* maxCorner, const CVector3* minCorner);
  virtual Result Build(u32 casterIndex);
  virtual void Render(u32 casterIndex);

  u32 GetCasterCount() const { return static_cast<u32>(m_Casters.size()); }
  const ShadowCaster* GetCaster(u32 index) const;
  ColorARGB GetShadowColor() const { return m_ShadowColor; }

 protected:
  SharedInfos* m_pSharedInfos;
  ColorARGB m_ShadowColor = 0;
  CMatrix m_matVolume = {};           // identity at Init
  u8 m_bShowConstruct = 0;            // draw the volumes as wireframe too
  std::vector<ShadowCaster> m_Casters;
};
