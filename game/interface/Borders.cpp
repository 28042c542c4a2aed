#include "game/interface/Borders.h"

#include "engine/3d/Engine3D.h"
#include "engine/3d/Font.h"
#include "engine/3d/Object.h"
#include "engine/core/Param.h"
#include "game/interface/UiHostB.h"
#include "game/interface/UiMeshB.h"

namespace {

constexpr u32 kBorderCreation = 0x8010, kBorderRender = 0x421;
constexpr u32 kBorderVertices = 10;  // a strip of 8 triangles
constexpr f32 kOuterReach = 0.25f;   // the outer edge lies this share of the picture out

}  // namespace

CBorders::CBorders(SharedInfos* shared) : CComponentBase(shared) {}

Result CBorders::Load() {
  Unload();  // a second load replaces what the first made
  SharedInfos* s = m_pSharedInfos;
  const CParam& main = MainParamOf(s);
  const ColorARGB color = MakeARGB(0xFF, main.ReadInt(u"BORDER", u"BORDER_COLOR_R", 255),
                                   main.ReadInt(u"BORDER", u"BORDER_COLOR_G", 255),
                                   main.ReadInt(u"BORDER", u"BORDER_COLOR_B", 255));
  C3DEngine* engine = Get3DEngine(s);
  m_pMesh = engine ? engine->CreateObject(kBorderCreation, kBorderRender) : nullptr;
  if (!m_pMesh || Failed(m_pMesh->Create(1, kBorderVertices, kBorderVertices))) return eFailed;
  f32 w = 0, h = 0;
  UiHostOf(s).GetReferenceSize(&w, &h);
  const f32 dw = kOuterReach * w, dh = kOuterReach * h;
  // Inner and outer corners in turn, clockwise from the top left and back to it.
  const CVector2 corners[kBorderVertices] = {{0, 0}, {-dw, -dh}, {w, 0},  {w + dw, -dh}, {w, h},
                                             {w + dw, h + dh},   {0, h}, {-dw, h + dh}, {0, 0}, {-dw, -dh}};
  m_pMesh->Lock();
  for (u32 i = 0; i < kBorderVertices; ++i) m_pMesh->SetVertex(i, corners[i].x, corners[i].y, 0, color, 0, 0, 0, 0, 0, 0);
  PutStripSubset(m_pMesh, 0, 0, kBorderVertices);
  m_pMesh->Unlock(1);
  return eOK;
}

Result CBorders::Unload() {
  ReleaseUiMesh(m_pSharedInfos, m_pMesh);
  return eOK;
}

void CBorders::Update() {
  if (!m_pMesh) return;
  m_pMesh->UseOwnMatrix();
  m_pMesh->SetMatrix(UiHostOf(m_pSharedInfos).GetSceneMatrix());
}

void CBorders::Render() {
  if (m_pMesh) m_pMesh->Render();
}
