/*
 * Builds one mesh of four full-screen quads and another of two loading icons, then draws them
 * subset by subset on request. Load creates the meshes and textures first, then finds out which
 * logos exist, then fills the logo texture, and a failure in any step unloads everything. The
 * layers share one mesh and so one colour, which is set anew before each layer is drawn. Unload
 * can run at any time, because it skips what is null and clears the pointers it has dealt with.
 */
#include "game/interface/Background.h"

#include "engine/3d/AutoLoad.h"
#include "engine/3d/Engine3D.h"
#include "engine/3d/Font.h"
#include "engine/3d/Object.h"
#include "engine/3d/Texture.h"
#include "engine/core/Packer.h"
#include "engine/core/Param.h"
#include "engine/core/Random.h"
#include "engine/core/SharedInfos.h"
#include "engine/core/StoredName.h"
#include "engine/core/WideString.h"

namespace {

constexpr u32 kScreenCreation = 0x28010;  // screen-space quads, constant colour
constexpr u32 kScreenRender = 0x20C29;
constexpr u32 kIconCreation = 0x8010;
constexpr u32 kIconRender = 0xC29;
constexpr u32 kCullMode = 1;
constexpr u32 kLayers = 4;
constexpr u32 kIcons = 2;
constexpr ColorARGB kWhite = 0xFFFFFFFFu;
constexpr ColorARGB kBlack = 0xFF000000u;

// Corners of a quad in vertex order: upper left, upper right, lower left, lower right.
constexpr f32 kCorner[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
constexpr CVector2 kUV[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
// The same corners with u swapped, so the upper left corner takes the picture's upper right and
// the icon appears flipped from left to right.
constexpr CVector2 kMirroredUV[4] = {{1, 0}, {0, 0}, {1, 1}, {0, 1}};

// Reads of the main parameter text; without one every key has its default.
struct Keys {
  const CParam* p;
  i32 Int(const char16_t* section, const char16_t* key, i32 def) const {
    return p ? p->ReadInt(section, key, def) : def;
  }
  f32 Float(const char16_t* section, const char16_t* key, f32 def) const {
    return p ? p->ReadFloat(section, key, def) : def;
  }
  bool Bool(const char16_t* section, const char16_t* key, bool def) const {
    return p ? p->ReadBool(section, key, def) : def;
  }
};

// Quad n owns vertices 4n to 4n + 3 and subset n, so quad 2 fills vertices 8 to 11. The sizes are
// half extents around the centre x, y. Callers lock the mesh first and unlock it afterwards.
void Quad(C3DObject* mesh, u32 quad, f32 x, f32 y, f32 halfWidth, f32 halfHeight) {
  for (u32 k = 0; k < 4; ++k)
    mesh->SetVertex(4 * quad + k, x + kCorner[k][0] * halfWidth, y + kCorner[k][1] * halfHeight, 0, kWhite,
                    kUV[k].x, kUV[k].y, 0, 0, 0, 0);
  mesh->SetSubset(quad, 4 * quad, 4, 4 * quad, 4, 2, ePrimTriangleStrip, kCullMode, kNoSubset);
  mesh->SetIndexRun(4 * quad, 4);
}

}  // namespace

CBackground::CBackground(SharedInfos* shared) : CComponentBase(shared) {}

Result CBackground::Load() {
  // A second Load starts from nothing rather than losing the first one's meshes.
  Unload();
  // Index 2 stays current when ShowFirstLogo finds neither a splash screen nor a named logo;
  // otherwise it is replaced there.
  m_CurrentLogo = 2;
  // CheckLogos writes these flags only on platforms with splash screens, so values from an earlier
  // Load must be cleared here.
  m_bSplash1 = m_bSplash2 = 0;
  m_LogoClock = 0.0f;
  // The order matters: LoadLayers creates the texture that ShowFirstLogo fills, and CheckLogos
  // sets the splash flags that it reads.
  if (Succeeded(LoadLayers()) && Succeeded(CheckLogos()) && Succeeded(ShowFirstLogo())) return eOK;
  Unload();
  return eFailed;
}

Result CBackground::LoadLayers() {
  const Keys keys{m_pSharedInfos->m_pMainParam};
  // Each channel keeps only its low 8 bits, so a key of 256 counts as 0. Without keys the colour
  // is opaque red.
  m_AbuseColor = MakeARGB(static_cast<u8>(keys.Int(u"ABUSE", u"ABUSE_COLOR_A", 255)),
                          static_cast<u8>(keys.Int(u"ABUSE", u"ABUSE_COLOR_R", 255)),
                          static_cast<u8>(keys.Int(u"ABUSE", u"ABUSE_COLOR_G", 0)),
                          static_cast<u8>(keys.Int(u"ABUSE", u"ABUSE_COLOR_B", 0)));
  if (Failed(BuildScreenMesh())) return eFailed;
  m_bSmallRandom = keys.Bool(u"LOADING", u"LOADING_SMALL_ENABLE_RANDOM", true) ? 1 : 0;
  m_bBigRandom = keys.Bool(u"LOADING", u"LOADING_BIG_ENABLE_RANDOM", true) ? 1 : 0;
  if (Failed(BuildLoadingIcons())) return eFailed;

  // Not tested for null here, because BuildScreenMesh has already failed if there is no engine;
  // keep that call first.
  C3DEngine* engine = Get3DEngine(m_pSharedInfos);
  m_pBackgroundTexture = engine->CreateTexture(1, 82);
  if (!m_pBackgroundTexture ||
      Failed(AutoLoadTextureFromParam(eResPacker, m_pBackgroundTexture, u"LOADING", u"BACKGROUND_TEXTURE_FILE_NAME",
                                      u"dlg_background.png", keys.p, m_pSharedInfos)))
    return eFailed;
  // Both textures start without a picture: SetPicture fills this one later, and ShowFirstLogo or
  // ShowLogo fills the logo's.
  m_pPictureTexture = engine->CreateTexture(1, 82);
  m_pLogoTexture = engine->CreateTexture(1, 100);
  if (!m_pPictureTexture || !m_pLogoTexture) return eFailed;
  // The abuse and darkening layers use the same texture and differ only in the colour set when
  // they are drawn.
  m_pScreen->SetSubsetTexture(m_pBackgroundTexture, eLayerAbuse, 0);
  m_pScreen->SetSubsetTexture(m_pBackgroundTexture, eLayerDarken, 0);
  m_pScreen->SetSubsetTexture(m_pPictureTexture, eLayerPicture, 0);
  m_pScreen->SetSubsetTexture(m_pLogoTexture, eLayerLogo, 0);
  // Turns seconds into ticks at 30 a second, so the default of 3 seconds gives 90 ticks for
  // UpdateLogoTimer to compare with.
  m_LogoTime = keys.Float(u"LOGOS_INTRO", u"LOGOS_SECONDS_SHOWED", 3.0f) * 30.0f;
  return eOK;
}

Result CBackground::BuildScreenMesh() {
  C3DEngine* engine = Get3DEngine(m_pSharedInfos);
  if (!engine) return eFailed;
  m_pScreen = engine->CreateObject(kScreenCreation, kScreenRender);
  if (!m_pScreen || Failed(m_pScreen->Create(kLayers, 4 * kLayers, 4 * kLayers))) return eFailed;
  const f32 w = m_pSharedInfos->m_VirtualWidth, h = m_pSharedInfos->m_VirtualHeight;
  m_pScreen->Lock();
  // The quads lie around the mesh's origin, and the position set below moves them onto the screen.
  // With a width of 800 they span -400 to 400, and moving by 400 makes that 0 to 800.
  for (u32 layer = 0; layer < kLayers; ++layer) Quad(m_pScreen, layer, 0, 0, w / 2, h / 2);
  m_pScreen->Unlock(1);
  const CVector3 centre{w / 2, h / 2, 0};
  m_pScreen->SetPosition(&centre);
  return eOK;
}

Result CBackground::BuildLoadingIcons() {
  const Keys keys{m_pSharedInfos->m_pMainParam};
  C3DEngine* engine = Get3DEngine(m_pSharedInfos);
  m_pLoadingIcons = engine->CreateObject(kIconCreation, kIconRender);
  if (!m_pLoadingIcons || Failed(m_pLoadingIcons->Create(kIcons, 4 * kIcons, 4 * kIcons))) return eFailed;
  const struct {
    const char16_t *size, *x, *y, *texture, *def;
  } icons[kIcons] = {
      {u"LOADING_SMALL_SIZE", u"LOADING_SMALL_POS_X", u"LOADING_SMALL_POS_Y", u"LOADING_SMALL_TEXTURE_FILE_NAME",
       u"loading_lower_right.png"},
      {u"LOADING_BIG_SIZE", u"LOADING_BIG_POS_X", u"LOADING_BIG_POS_Y", u"LOADING_BIG_TEXTURE_FILE_NAME",
       u"loading_centered.png"},
  };
  m_pLoadingIcons->Lock();
  for (u32 i = 0; i < kIcons; ++i) {
    // Quad wants half the side, so a size key of 64 reaches 32 units each way from the icon's
    // position.
    const f32 s = keys.Float(u"LOADING", icons[i].size, 1.0f) / 2;
    Quad(m_pLoadingIcons, i, keys.Float(u"LOADING", icons[i].x, 1.0f), keys.Float(u"LOADING", icons[i].y, 1.0f), s,
         s);
  }
  m_pLoadingIcons->Unlock(1);
  for (u32 i = 0; i < kIcons; ++i) {
    // A failure leaves the icon mesh in place; Load's own Unload gives it back.
    if (Failed(AutoLoad3DObjectOneTextureFromParam(eResPacker, m_pLoadingIcons, 1, 82, i, 0, u"LOADING",
                                                   icons[i].texture, icons[i].def, keys.p, m_pSharedInfos)))
      return eFailed;
  }
  return eOK;
}

void CBackground::RenderLayer(u32 subset, ColorARGB color) {
  if (!m_pScreen) return;
  m_pScreen->SetColor(color);
  m_pScreen->RenderSubset(subset);
}

void CBackground::RenderLogo() { RenderLayer(eLayerLogo, kWhite); }

void CBackground::RenderAbuse() { RenderLayer(eLayerAbuse, m_AbuseColor); }

void CBackground::RenderDarken(u32 alpha) {
  if (!m_pScreen) return;
  m_pScreen->SetColor(kBlack);
  // The alpha comes after the colour because kBlack carries full alpha itself. Only the low byte
  // counts, so 256 would give 0, not full darkness.
  m_pScreen->SetAlpha(alpha & 0xFF);
  m_pScreen->RenderSubset(eLayerDarken);
}

// Covers the screen in opaque black and puts only the big icon, subset 1, on top.
void CBackground::RenderLoading() {
  RenderLayer(eLayerDarken, kBlack);
  if (m_pLoadingIcons) m_pLoadingIcons->RenderSubset(1);
}

// Draws from back to front: the picture, the darkening over it, then the icons, which therefore
// stay undimmed.
void CBackground::RenderLayers(bool small, bool big, bool darken, bool picture) {
  // A texture without a name has not been given a picture yet, so the layer is left out.
  if (picture && m_pPictureTexture && m_pPictureTexture->GetName()) RenderLayer(eLayerPicture, kWhite);
  if (darken) RenderLayer(eLayerDarken, kBlack);
  if (!m_pLoadingIcons) return;
  if (small) m_pLoadingIcons->RenderSubset(0);
  if (big) m_pLoadingIcons->RenderSubset(1);
}

Result CBackground::SetPicture(const char16_t* path) {
  if (!path || !m_pPictureTexture) return eFailed;
  const char16_t* held = m_pPictureTexture->GetName();
  // The texture's name is compared with the stored form of the path, not with the path as passed.
  // A match skips the load, so asking for the same picture again is cheap.
  if (held && WStrCmp(held, StoredNameOf(m_pSharedInfos, path)) == 0) return eOK;
  return Failed(AutoLoadTexture(eResPacker, m_pPictureTexture, path, m_pSharedInfos)) ? eFailed : eOK;
}

// Changes texture coordinates only, leaving position and size alone. The caller has to check the
// mesh for null and hold its lock.
void CBackground::SetIconUV(u32 icon, bool mirrored) {
  for (u32 k = 0; k < 4; ++k) m_pLoadingIcons->SetVertexUV0(4 * icon + k, mirrored ? &kMirroredUV[k] : &kUV[k]);
}

void CBackground::RandomizeLoadingIcons() {
  if (!m_pLoadingIcons) return;
  m_pLoadingIcons->Lock();
  const u8 random[kIcons] = {m_bSmallRandom, m_bBigRandom};
  // The top bit of a random number decides: 0x90000000 mirrors the icon, 0x7FFFFFFF sets it
  // straight. An icon whose flag is off uses up no random number and keeps its coordinates.
  for (u32 icon = 0; icon < kIcons; ++icon)
    if (random[icon]) SetIconUV(icon, (RandomNext(m_pSharedInfos) & 0x80000000u) != 0);
  m_pLoadingIcons->Unlock(1);
}

// Without an engine nothing can be given back, and the pointers are merely cleared. Load relies on
// this both before it starts and after a failure.
Result CBackground::Unload() {
  C3DEngine* engine = Get3DEngine(m_pSharedInfos);
  if (m_pScreen) {
    // The layers only borrow the textures, which are given back below.
    m_pScreen->SetTexture(nullptr, 0);
    if (engine) engine->ReleaseObject(m_pScreen);
    m_pScreen = nullptr;
  }
  if (m_pLoadingIcons && engine) engine->ReleaseObject(m_pLoadingIcons);
  m_pLoadingIcons = nullptr;
  for (C3DTexture** texture : {&m_pBackgroundTexture, &m_pPictureTexture, &m_pLogoTexture}) {
    // The logo texture may be null already, since FreeLogo gives it back on its own.
    if (*texture && engine) engine->ReleaseTexture(*texture);
    *texture = nullptr;
  }
  return eOK;
}
