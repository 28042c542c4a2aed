/*
 * Builds and draws a speech bubble made of a nine-part frame and an arrow hanging from its lower
 * edge. Load reads the measures and creates both parts, Layout fits them to a text size,
 * SetPosition places them and RenderAlpha draws them. The arrow is laid out in the frame's
 * coordinates and uses the frame's matrix, so the two move together. A failed Load can leave one
 * part missing, which is why the later methods test for null.
 */
#include "game/interface/BubbleText.h"

#include <algorithm>
#include <new>

#include "engine/3d/AutoLoad.h"
#include "engine/3d/Engine3D.h"
#include "engine/3d/Font.h"
#include "engine/3d/NineSliceFrame.h"
#include "engine/3d/Object.h"
#include "engine/core/Param.h"
#include "engine/core/SharedInfos.h"
#include "engine/frame/ManagedWorld.h"
#include "game/interface/UiHostB.h"
#include "game/interface/UiMeshB.h"

namespace {

constexpr u32 kArrowCreation = 0x28010, kArrowRender = 0x20C09;

// The frame's nine pictures in the frame's subset order, with their defaults.
struct FramePicture {
  const char16_t* key;
  const char16_t* def;
};
constexpr FramePicture kFramePictures[kNineSliceSubsets] = {
    {u"DLG_UPPER_LEFT_TEXTURE_FILE_NAME", u"bubble_up_left.png"},
    {u"DLG_UPPER_TEXTURE_FILE_NAME", u"bubble_up.png"},
    {u"DLG_UPPER_RIGHT_TEXTURE_FILE_NAME", u"bubble_up_right.png"},
    {u"DLG_LEFT_TEXTURE_FILE_NAME", u"bubble_left.png"},
    {u"DLG_BODY_TEXTURE_FILE_NAME", u"bubble_body.png"},
    {u"DLG_RIGHT_TEXTURE_FILE_NAME", u"bubble_right.png"},
    {u"DLG_LOWER_LEFT_TEXTURE_FILE_NAME", u"bubble_bottom_left.png"},
    {u"DLG_LOWER_TEXTURE_FILE_NAME", u"bubble_bottom.png"},
    {u"DLG_LOWER_RIGHT_TEXTURE_FILE_NAME", u"bubble_bottom_right.png"},
};

}  // namespace

CBubbleText::CBubbleText(SharedInfos* shared) : CComponentBase(shared) {}

// Deletes only the frame; the arrow mesh goes back to the engine through Unload, which must run
// earlier.
CBubbleText::~CBubbleText() { delete m_pFrame; }

Result CBubbleText::Load() {
  Unload();  // a second load replaces what the first made
  SharedInfos* s = m_pSharedInfos;
  const CParam& main = MainParamOf(s);
  m_Border = main.ReadFloat(u"BUBBLE_TEXT", u"BUUBLE_BORDER", 32.0f);
  m_ArrowWidth = main.ReadFloat(u"BUBBLE_TEXT", u"BUBBLE_ARROW_WIDTH", 50.0f);
  m_ArrowHeight = main.ReadFloat(u"BUBBLE_TEXT", u"BUBBLE_ARROW_HEIGHT", 50.0f);
  m_MinWidth = main.ReadFloat(u"BUBBLE_TEXT", u"BUBBLE_MIN_WIDTH", 50.0f);
  m_MinHeight = main.ReadFloat(u"BUBBLE_TEXT", u"BUBBLE_MIN_HEIGHT", 50.0f);

  C3DEngine* engine = Get3DEngine(s);
  if (!engine) return eFailed;
  const CManagedWorld* world = ManagedWorldOf(s);
  // Only the low four bits of the world's flags pass as the source, so 0x25 gives 5; without a
  // world it is 0.
  const u32 source = (world ? world->m_AppFlags : 0) & 0xF;
  C3DTexture* textures[kNineSliceSubsets] = {};
  bool loaded = true;
  // Stops at the first picture that fails. The remaining entries stay null, and the release loop
  // below skips them.
  for (u32 i = 0; i < kNineSliceSubsets && loaded; ++i) {
    textures[i] = AutoLoadTextureFromParamEx(source, 1, 82, u"BUBBLE_TEXT", kFramePictures[i].key,
                                             kFramePictures[i].def, &main, s);
    loaded = textures[i] != nullptr;
  }
  if (loaded) {
    // The non-throwing new returns null when memory runs out, so the textures are still released
    // below.
    m_pFrame = new (std::nothrow) CNineSliceFrame(s);
    loaded = m_pFrame && Succeeded(m_pFrame->Create(textures));
  }
  // The frame's mesh holds references of its own: the loader's go back.
  for (C3DTexture* texture : textures)
    if (texture) engine->ReleaseTexture(texture);
  if (!loaded) return eFailed;

  // The quad starts with no extent; Layout gives it its corners.
  m_pArrowMesh = CreateQuadMesh(s, kArrowCreation, kArrowRender, 0, 0, 0, 0, 0xFFFFFFFFu, kQuadUVStraight);
  if (!m_pArrowMesh) return eFailed;
  return AutoLoad3DObjectTextureFromParam(eResPacker, m_pArrowMesh, 1, 82, 0, u"BUBBLE_TEXT",
                                          u"BUBBLE_ARROW_TEXTURE_FILE_NAME", u"bubble_arrow.png", &main, s);
}

Result CBubbleText::Unload() {
  if (m_pArrowMesh) m_pArrowMesh->ReleaseTextures(0);
  ReleaseUiMesh(m_pSharedInfos, m_pArrowMesh);
  if (m_pFrame) {
    m_pFrame->Release();
    delete m_pFrame;
    m_pFrame = nullptr;
  }
  return eOK;
}

void CBubbleText::Layout(f32 textWidth, f32 textHeight, bool arrowLeft) {
  if (!m_pFrame) return;
  // One and a half borders are added to the text, then the minimum applies. With the defaults a
  // text 100 wide gives 48 + 100 = 148, and an empty one gives 48, raised to 50.
  const f32 width = std::max(m_Border * 1.5f + textWidth, m_MinWidth);
  const f32 height = std::max(m_Border * 1.5f + textHeight, m_MinHeight);
  const CVector4 rect = m_pFrame->Layout(width, height, m_Border, 0xFFFFFFFFu);  // left, top, right, bottom
  if (!m_pArrowMesh) return;
  // The arrow hangs from the middle of the lower edge. With side 1 it runs from c - 50 to c at the
  // default width; with -1 it runs from c + 50 back to c, and the reversed corners mirror its
  // picture.
  const f32 c = (rect.x + rect.z) / 2, y = rect.w, side = arrowLeft ? 1.0f : -1.0f;
  m_pArrowMesh->Lock();
  PutQuad(m_pArrowMesh, 0, c - side * m_ArrowWidth, y, c, y + m_ArrowHeight, 0xFFFFFFFFu, kQuadUVStraight);
  m_pArrowMesh->Unlock(0);
}

void CBubbleText::SetPosition(f32 x, f32 y) {
  if (!m_pFrame) return;
  // The arguments are offsets from the middle of the virtual screen: at a width of 800, an x of
  // 100 becomes 500.
  const CVector3 position{m_pSharedInfos->m_VirtualWidth / 2.0f + x, m_pSharedInfos->m_VirtualHeight / 2.0f + y, 0.0f};
  m_pFrame->UseOwnMatrix();
  m_pFrame->SetIdentity();
  m_pFrame->SetPosition(&position);
  // The matrix belongs to the frame, so Unload releases the arrow before it deletes the frame.
  if (m_pArrowMesh) m_pArrowMesh->SetMatrixPointer(m_pFrame->GetMatrix());
}

// The arrow is drawn first, so the frame covers it wherever the two overlap.
void CBubbleText::RenderAlpha(u32 alpha) {
  if (m_pArrowMesh) {
    m_pArrowMesh->SetAlpha(alpha);
    m_pArrowMesh->Render();
  }
  if (m_pFrame) {
    m_pFrame->SetAlpha(alpha);
    m_pFrame->Render();
  }
}
