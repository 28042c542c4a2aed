/*
 * Builds, sizes and draws a toolbar band at the bottom of the virtual screen, right of the menubar
 * column, and tests whether a point lies on either. Load reads the settings first, then makes the
 * meshes, frame and inertia object and ends by applying mode 0. SetMode gives the band and frame
 * their size and place from the mode's record, and the render methods draw what it last laid out.
 * Unload gives the parts back and also runs at the start of each Load.
 */
#include "game/interface/Toolbar.h"

#include <new>

#include "engine/3d/AutoLoad.h"
#include "engine/3d/Engine3D.h"
#include "engine/3d/Font.h"
#include "engine/3d/NineSliceFrame.h"
#include "engine/3d/Object.h"
#include "engine/3d/Texture.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Param.h"
#include "engine/core/SharedInfos.h"
#include "game/interface/ToolbarHost.h"
#include "game/interface/ToolbarPrivate.h"
#include "game/interface/InertiaPosition.h"
#include "game/interface/NineSliceKeys.h"

using namespace toolbar_detail;

namespace toolbar_detail {

void SetQuad(C3DObject* mesh, u32 subset, f32 left, f32 top, f32 right, f32 bottom, f32 u0, f32 v0, f32 u1, f32 v1,
             ColorARGB color) {
  // Each quad owns four consecutive vertices, so subset 2 writes vertices 8 to 11. Their order,
  // upper pair then lower pair, each left to right, is what the triangle strip of CreateQuadMesh
  // expects.
  const u32 v = 4 * subset;
  mesh->SetVertex(v + 0, left, top, 0, color, u0, v0, 0, 0, 0, 0);
  mesh->SetVertex(v + 1, right, top, 0, color, u1, v0, 0, 0, 0, 0);
  mesh->SetVertex(v + 2, left, bottom, 0, color, u0, v1, 0, 0, 0, 0);
  mesh->SetVertex(v + 3, right, bottom, 0, color, u1, v1, 0, 0, 0, 0);
}

C3DObject* CreateQuadMesh(SharedInfos* shared, u32 renderFlags, u32 count) {
  C3DEngine* engine = Get3DEngine(shared);
  C3DObject* mesh = engine ? engine->CreateObject(kQuadCreation, renderFlags) : nullptr;
  if (!mesh) return nullptr;
  // A mesh whose buffers can't be made goes straight back to the engine, so the caller gets either
  // null or a mesh with all its subsets set up.
  if (Failed(mesh->Create(count, 4 * count, 4 * count))) {
    engine->ReleaseObject(mesh);
    return nullptr;
  }
  mesh->Lock();
  mesh->FillIndicesIdentity();
  for (u32 s = 0; s < count; ++s) {
    // Every quad is a strip of its own with 4 vertices, 4 indices and 2 triangles, so it can have
    // its own texture and isn't joined to its neighbour. Positions and colours are left to
    // SetQuad.
    mesh->SetSubset(s, 4 * s, 4, 4 * s, 4, 2, ePrimTriangleStrip, 0, kNoSubset);
    mesh->SetIndexRun(4 * s, 4);
  }
  mesh->Unlock(1);
  return mesh;
}

ColorARGB ReadColor(const CParam* param, const char16_t* section, const char16_t* name, i32 r, i32 g, i32 b) {
  char16_t key[96];
  const i32 defaults[3] = {r, g, b};
  const char16_t* suffixes[3] = {u"R", u"G", u"B"};
  i32 channels[3];
  for (int c = 0; c < 3; ++c) {
    // One colour is spread over three integer keys, the name followed by _R, _G and _B; each
    // missing key falls back to its own default. The alpha is fixed at 0xFF.
    Format(key, u"%s_%s", name, suffixes[c]);
    channels[c] = param->ReadInt(section, key, defaults[c]);
  }
  return MakeARGB(0xFF, channels[0], channels[1], channels[2]);
}

}  // namespace toolbar_detail

namespace {

constexpr u32 kFrameTextures = kNineSliceKeyCount;
constexpr const char16_t* kFrameDefaults[kFrameTextures] = {
    u"toolbar_up_left.png",     u"toolbar_up.png",     u"toolbar_up_right.png",
    u"toolbar_left.png",        u"toolbar_body.png",   u"toolbar_right.png",
    u"toolbar_bottom_left.png", u"toolbar_bottom.png", u"toolbar_bottom_right.png"};

}  // namespace

CToolbar::CToolbar(SharedInfos* shared, CToolbarHost* host) : CComponentBase(shared), m_pHost(host) {}

CToolbar::~CToolbar() { FreeItems(); }

// --- Loading ------------------------------------------------------------------------

Result CToolbar::LoadSettings() {
  const CParam* p = m_pSharedInfos->m_pMainParam;
  const char16_t* s = kToolbarSection;
  m_TextFadeColor = ReadColor(p, s, u"TOOLBAR_TEXT_FADE_COLOR", 255, 0, 0);
  m_FadeInSpeed = p->ReadFloat(s, u"TOOLBAR_FADE_IN_SPEED", 0.1f);
  m_RenderSpeed = p->ReadFloat(s, u"TOOLBAR_RENDER_SPEED", 0.1f);
  m_HighlightSpeed = p->ReadFloat(s, u"TOOLBAR_HIGHLIGHT_SPEED", 0.1f);
  m_FadeOutSpeed = p->ReadFloat(s, u"TOOLBAR_FADE_OUT_SPEED", 0.1f);
  m_Modes[0] = {p->ReadFloat(s, u"TOOLBAR_HEIGHT_SIMPLE_TEXTS_SIZE", 45.0f),
                ReadColor(p, s, u"TOOLBAR_HEIGHT_SIMPLE_TEXTS_COLOR", 0, 0, 0),
                ReadColor(p, s, u"TOOLBAR_HEIGHT_SIMPLE_TEXTS_TEXT_COLOR", 0, 0, 0)};
  m_Modes[1] = {p->ReadFloat(s, u"TOOLBAR_HEIGHT_IMAGES_AND_TEXTS_SIZE", 90.0f),
                ReadColor(p, s, u"TOOLBAR_HEIGHT_IMAGES_AND_TEXTS_COLOR", 255, 255, 255),
                ReadColor(p, s, u"TOOLBAR_HEIGHT_IMAGES_AND_TEXTS_TEXT_COLOR", 255, 255, 255)};
  m_BorderHeight = p->ReadFloat(s, u"TOOLBAR_BORDER_HEIGHT_REF", 22.0f);
  m_StartX = p->ReadFloat(s, u"TOOLBAR_TEXT_SIZE_START_X", 1.0f);
  m_Separator = p->ReadFloat(s, u"TOOLBAR_TEXT_SIZE_SEPARATOR_X", 1.0f);
  return eOK;
}

// The band's vertices come with the mode; the frame is made from the nine
// textures, each of which it holds a reference of its own on.
Result CToolbar::LoadBand() {
  m_pBand = CreateQuadMesh(m_pSharedInfos, kColouredRender, 1);
  if (!m_pBand) return eFailed;
  C3DEngine* engine = Get3DEngine(m_pSharedInfos);
  // Starts as all null so that the release loop below can skip the textures that failed to load.
  C3DTexture* textures[kFrameTextures] = {};
  bool loaded = true;
  for (u32 i = 0; i < kFrameTextures; ++i) {
    textures[i] = AutoLoadTextureFromParamEx(m_pHost->GetTextureSource() & 0xF, kTextureFlags, kSamplerFlags,
                                             kToolbarSection, kNineSliceKeys[i], kFrameDefaults[i],
                                             m_pSharedInfos->m_pMainParam, m_pSharedInfos);
    loaded = loaded && textures[i];
  }
  // The frame needs all nine textures; a single missing one leaves it null and makes the load
  // fail.
  m_pFrame = loaded ? new (std::nothrow) CNineSliceFrame(m_pSharedInfos) : nullptr;
  const Result r = m_pFrame ? m_pFrame->Create(textures) : eFailed;
  // Runs on success and failure alike, dropping the references taken by the loading loop.
  for (C3DTexture* t : textures) {
    if (t) engine->ReleaseTexture(t);
  }
  return Failed(r) ? eFailed : eOK;
}

Result CToolbar::Load() {
  Unload();
  if (!m_pSharedInfos->m_pMainParam || !Get3DEngine(m_pSharedInfos)) return eFailed;
  LoadSettings();
  // A failure returns with the parts made so far still held; the next Unload, or the one that
  // opens Load, releases them.
  if (Failed(LoadMenubar()) || Failed(LoadBand()) || Failed(LoadButtons())) return eFailed;
  m_pInertia = new (std::nothrow) CInertiaPosition(m_pSharedInfos);
  if (!m_pInertia || Failed(m_pInertia->Load())) {
    WriteLog(m_pSharedInfos->m_LogPath, 1, u"# CHiddenObjectsWorld::Load failed! CToolbar toolbar error\n");
    return eFailed;
  }
  // The width left beside the menubar with a margin at both ends: a virtual width of 1024, a
  // menubar of 60 and a margin of 1 leave 962.
  m_StripWidth = m_pSharedInfos->m_VirtualWidth - m_MenubarWidth - 2 * m_StartX;
  return SetMode(0);
}

Result CToolbar::Unload() {
  C3DEngine* engine = Get3DEngine(m_pSharedInfos);
  if (engine) {
    for (C3DObject** mesh : {&m_pBand, &m_pMenubar, &m_pIcons}) {
      if (*mesh) engine->ReleaseObject(*mesh);
      *mesh = nullptr;
    }
    if (m_pButtons) engine->ReleaseContainer(m_pButtons);
    m_pButtons = nullptr;
  }
  if (m_pFrame) {
    m_pFrame->Release();
    delete m_pFrame;
    m_pFrame = nullptr;
  }
  if (m_pInertia) {
    m_pInertia->Unload();
    delete m_pInertia;
    m_pInertia = nullptr;
  }
  FreeItems();
  // 2 stands for no mode, so the SetMode(0) at the end of the next Load isn't turned away as a
  // repeat.
  m_Mode = 2;
  return eOK;
}

// --- Mode ---------------------------------------------------------------------------

Result CToolbar::SetMode(u32 mode) {
  // Asking for the current mode also returns eFailed, with nothing changed, so a failure here
  // doesn't mean the layout is broken.
  if (mode == m_Mode || mode >= 2) return eFailed;
  m_Mode = mode;
  const f32 w = m_pSharedInfos->m_VirtualWidth, h = m_pSharedInfos->m_VirtualHeight, m = m_MenubarWidth;
  const ToolbarMode& record = m_Modes[mode];
  const f32 b = record.m_Height;
  // The centre of the band, shared by mesh and frame, whose extents are relative to it. On a 1024
  // x 768 screen with a menubar of 60 and a height of 45 it is (542, 745.5), so the band covers x
  // 60 to 1024 and y 723 to 768.
  const CVector3 position = {(w + m) / 2, h - b / 2, 0};
  if (m_pBand) {
    m_pBand->Lock();
    SetQuad(m_pBand, 0, -(w - m) / 2, -b / 2, (w - m) / 2, b / 2, 0, 0, 1, 1, record.m_BandColor);
    m_pBand->Unlock(1);
    m_pBand->SetPosition(&position);
  }
  if (m_pFrame) {
    m_pFrame->Layout(w - m, b, m_BorderHeight, 0xFFFFFFFFu);
    m_pFrame->SetPosition(&position);
  }
  return eOK;
}

// --- Drawing of the band ------------------------------------------------------------

void CToolbar::RenderBand() {
  if (m_pBand) m_pBand->Render();
}

void CToolbar::RenderFrame() {
  if (m_pFrame) m_pFrame->Render();
}

Result CToolbar::HitTest(f32 x, f32 y) {
  // The menubar column counts over its full height and the band over its full width. With a
  // virtual height of 768 and a band height of 90, any y above 678 hits; points exactly on either
  // edge don't.
  return x < m_MenubarWidth || y > m_pSharedInfos->m_VirtualHeight - GetBandHeight() ? eOK : eFailed;
}
