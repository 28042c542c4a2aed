/*
 * Builds one mesh with a quad for the cursor and one for the window corner, then draws the quads
 * the flags select. Load fills and textures the mesh between Lock and Unlock; Render moves the
 * cursor by a matrix, so its vertices are written just once per Load. Sizes and texture names come
 * from the parameter file, with built-in defaults.
 */
#include "engine/services/ExtraPlatform.h"

#include "engine/3d/AutoLoad.h"
#include "engine/3d/Engine3D.h"
#include "engine/3d/Font.h"
#include "engine/3d/Object.h"
#include "engine/core/Math3D.h"
#include "engine/core/Packer.h"
#include "engine/core/Param.h"
#include "engine/core/SharedInfos.h"

namespace {

constexpr u32 kMeshCreation = 0x8010;  // screen-space quads, 16-bit indices
constexpr u32 kMeshRender = 0xC29;
constexpr u32 kTextureFlags = 1, kSamplerFlags = 82;
constexpr u32 kCursorSubset = 0, kCornerSubset = 1;

// Quad s: vertices 4s to 4s + 3 from (x0, y0) to (x1, y1), the texture whole.
void SetQuad(C3DObject* mesh, u32 s, f32 x0, f32 y0, f32 x1, f32 y1) {
  // Corners go left to right along y0, then along y1, the zigzag order that the triangle strips
  // set up in Load need.
  const f32 x[4] = {x0, x1, x0, x1}, y[4] = {y0, y0, y1, y1}, u[4] = {0, 1, 0, 1}, v[4] = {0, 0, 1, 1};
  for (u32 k = 0; k < 4; ++k) mesh->SetVertex(4 * s + k, x[k], y[k], 0, 0xFFFFFFFFu, u[k], v[k], 0, 0, 0, 0);
}

}  // namespace

CExtraPlatform::CExtraPlatform(SharedInfos* shared) : CComponentBase(shared), m_matCursor{} {}

CExtraPlatform::~CExtraPlatform() { Unload(); }

Result CExtraPlatform::Load(u32 flags) {
  SharedInfos* s = m_pSharedInfos;
  C3DEngine* engine = Get3DEngine(s);
  if (!engine) return eFailed;
  // Loading again gives the former mesh back first, so one mesh at most is held.
  if (m_pMesh) Unload();
  m_Flags = flags;
  m_pMesh = engine->CreateObject(kMeshCreation, kMeshRender);
  if (!m_pMesh || Failed(m_pMesh->Create(2, 8, 8))) return eFailed;
  m_pMesh->Lock();
  const CParam* param = s->m_pMainParam;
  if (flags & eOverlayCursor) {
    const f32 w = param ? param->ReadFloat(u"EXTRA_PLATFORM", u"MOUSE_CURSOR_SIZE_WIDTH", 16.0f) : 16.0f;
    const f32 h = param ? param->ReadFloat(u"EXTRA_PLATFORM", u"MOUSE_CURSOR_SIZE_HEIGHT", 32.0f) : 32.0f;
    // The cursor quad starts at 0, 0, so the translation in Render puts that corner exactly on the
    // pointer.
    SetQuad(m_pMesh, kCursorSubset, 0, 0, w, h);
    if (Failed(AutoLoad3DObjectOneTextureFromParam(eResPacker, m_pMesh, kTextureFlags, kSamplerFlags, kCursorSubset, 0,
                                                   u"EXTRA_PLATFORM", u"MOUSE_CURSOR_TEXTURE_FILE_NAME", u"mouse.png",
                                                   param, s)))
      return eFailed;
  }
  if (flags & eOverlayCorner) {
    const f32 cw = param ? param->ReadFloat(u"EXTRA_PLATFORM", u"WINDOW_CORNER_SIZE_WIDTH", 16.0f) : 16.0f;
    const f32 ch = param ? param->ReadFloat(u"EXTRA_PLATFORM", u"WINDOW_CORNER_SIZE_HEIGHT", 16.0f) : 16.0f;
    const f32 W = s->m_VirtualWidth, H = s->m_VirtualHeight;
    // The corner quad is placed for good: on 800 x 600 with the default size it covers 784, 584 to
    // 800, 600.
    SetQuad(m_pMesh, kCornerSubset, W - cw, H - ch, W, H);
    if (Failed(AutoLoad3DObjectOneTextureFromParam(eResPacker, m_pMesh, kTextureFlags, kSamplerFlags, kCornerSubset, 0,
                                                   u"EXTRA_PLATFORM", u"WINDOW_CORNER_TEXTURE_FILE_NAME",
                                                   u"corner.png", param, s)))
      return eFailed;
  }
  // Both subsets are described whatever the flags; Render skips one that was not asked for. Subset
  // 1 takes vertices 4 to 7 and indices 4 to 7.
  for (u32 subset = 0; subset < 2; ++subset) {
    m_pMesh->SetSubset(subset, 4 * subset, 4, 4 * subset, 4, 2, ePrimTriangleStrip, 0, kNoSubset);
    m_pMesh->SetIndexRun(4 * subset, 4);
  }
  m_pMesh->Unlock(1);
  return eOK;
}

Result CExtraPlatform::Unload() {
  if (m_pMesh) {
    if (C3DEngine* engine = Get3DEngine(m_pSharedInfos)) engine->ReleaseObject(m_pMesh);
    m_pMesh = nullptr;
  }
  return eOK;
}

void CExtraPlatform::Render() {
  SharedInfos* s = m_pSharedInfos;
  if (!m_pMesh) return;
  // Drawing the cursor leaves the mesh pointing at m_matCursor. The corner, drawn first, must not
  // follow the pointer, so the mesh's own matrix is put back here.
  m_pMesh->UseOwnMatrix();
  if ((m_Flags & eOverlayCorner) && !s->m_Fullscreen) m_pMesh->RenderSubset(kCornerSubset);
  if (m_Flags & eOverlayCursor) {
    if (s->m_pMath) {
      s->m_pMath->MatrixIdentity(&m_matCursor);
      s->m_pMath->MatrixSetTranslationXYZ(&m_matCursor, s->m_MousePos[0], s->m_MousePos[1], 0);
    }
    m_pMesh->SetMatrixPointer(&m_matCursor);
    m_pMesh->RenderSubset(kCursorSubset);
  }
}
