/*
 * Loads and frees what the menu dialog draws with, and answers the questions its base class asks
 * about sizes, sliders and icons. Load reads the settings first, because the frames, textures and
 * meshes take their measures from them, and Unload gives the engine's objects back. The button
 * mesh holds one quad for each picture cell, and the icon methods at the end pair a texture with a
 * quad number, so the numbering of the quads must agree in both places. The texts go through a
 * table of string indices read with the dialog file.
 */
#include "game/interface/MenuDialog.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/3d/AutoLoad.h"
#include "engine/3d/Container.h"
#include "engine/3d/Engine3D.h"
#include "engine/3d/Font.h"
#include "engine/3d/NineSliceFrame.h"
#include "engine/3d/Object.h"
#include "engine/3d/ObjectContainer.h"
#include "engine/3d/Texture.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/DataStream.h"
#include "engine/core/Format.h"
#include "engine/core/Packer.h"
#include "engine/core/Param.h"
#include "engine/core/SharedInfos.h"
#include "engine/frame/ManagedWorld.h"
#include "engine/services/ServiceAccess.h"
#include "engine/services/StringsManager.h"
#include "game/interface/DialogPrivate.h"
#include "game/interface/MenuPrivate.h"
#include "game/interface/NineSliceKeys.h"
#include "game/interface/SizeFromFileName.h"
#include "game/interface/UiHostB.h"
#include "game/interface/UiMeshB.h"
#include "game/interface/UiServices.h"

using namespace dialog_detail;
using namespace menu_detail;

namespace {

constexpr u32 kFrameTextures = kNineSliceKeyCount;
// Entry i is the default file for kNineSliceKeys[i], in rows from the upper left to the lower
// right, so the two tables must keep the same order.
constexpr const char16_t* kFrameDefaults[kFrameTextures] = {
    u"dlg_up_left.png",     u"dlg_up.png",     u"dlg_up_right.png",     u"dlg_left.png",        u"dlg_body.png",
    u"dlg_right.png",       u"dlg_bottom_left.png", u"dlg_bottom.png", u"dlg_bottom_right.png"};

// One texture of the dialog's section: the slot it is stored in, the key that names its file, and
// the file used when the key is absent.
struct TextureKey {
  EMenuTexture m_Slot;
  const char16_t* m_Key;
  const char16_t* m_Default;
};
constexpr TextureKey kMenuTextures[] = {
    {eTexNavigation, u"BUTTONS_NAV_TEXTURE_FILE_NAME", u"buttons.nav.png"},
    {eTexCollection, u"COLLECTION_BUTTON_TEXTURE_FILE_NAME", u"buttons.zyk.png"},
    {eTexEdition, u"EXTENDED_EDITION_BUTTON_TEXTURE_FILE_NAME", u"extended.edition.png"},
    {eTexProfiles, u"BUTTONS_PROFILES_TEXTURE_FILE_NAME", u"buttons.profiles.png"},
    {eTexModes, u"BUTTONS_MODES_TEXTURE_FILE_NAME", u"buttons.modes.png"},
    {eTexLanguages, u"BUTTONS_LANGS_TEXTURE_FILE_NAME", u"buttons.langs.png"},
};

// Quad subset of a locked mesh from cell (left, top) to (right, bottom) of
// the texture, half size w x h.
void PutCell(C3DObject* mesh, u32 quad, f32 w, f32 h, f32 u0, f32 v0, f32 u1, f32 v1) {
  // The corners go left before right and upper before lower, in the same order for each quad.
  const QuadUV uv = {{{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}}};
  // Each quad takes four vertices, so quad 3 starts at vertex 12. The corners lie around the
  // origin, which makes the quad's centre the point that its container places.
  PutQuad(mesh, 4 * quad, -w, -h, w, h, kWhite, uv);
}

// Cell k of an n x n grid, numbered row by row.
void PutGridCell(C3DObject* mesh, u32 quad, f32 half, u32 n, u32 k) {
  // Example with n = 4 and k = 10: the step is 0.25, the column 10 % 4 = 2 and the row 10 / 4 = 2,
  // so the cell runs from (0.5, 0.5) to (0.75, 0.75).
  const f32 step = 1.0f / static_cast<f32>(n);
  const f32 u = static_cast<f32>(k % n) * step, v = static_cast<f32>(k / n) * step;
  PutCell(mesh, quad, half, half, u, v, u + step, v + step);
}

}  // namespace

// The host is only stored here; Load refuses to go on without one.
CMenuDialog::CMenuDialog(SharedInfos* shared, CMenuHost* host) : CDialogBase(shared), m_pHost(host) {}

CMenuDialog::~CMenuDialog() = default;

// Decides whether texts must be remapped for display and unmapped before they are stored. Without
// a world the answer is no.
bool CMenuDialog::IsCharsetFont() const {
  const CManagedWorld* world = ManagedWorldOf(m_pSharedInfos);
  return world && world->m_FontType == kCharsetFontMode;
}

const char16_t* CMenuDialog::ItemString(i32 itemId) const {
  // A missing string gives kMissingString, so callers copy the result without testing it for null.
  const char16_t* text = ServiceGetString(m_pSharedInfos, StringIndexOf(itemId));
  return text ? text : kMissingString;
}

// --- The dialog file --------------------------------------------------------------------

Result CMenuDialog::ReadRaw(CDataStream* stream) {
  // The base's part comes first in the stream, and the index table follows it.
  if (Failed(CDialogBase::ReadRaw(stream))) return eFailed;
  i32* indices = new (std::nothrow) i32[kDialogItemIds];
  if (!indices) return eOutOfMemory;
  // The table is read completely before the old one is freed, so a short stream leaves the dialog
  // with the indices it had.
  if (!stream->Read(indices, 4, kDialogItemIds)) {
    delete[] indices;
    return eFailed;
  }
  FreeStringIndices();
  m_pStringIndices = indices;
  return eOK;
}

// --- Loading ------------------------------------------------------------------------------

Result CMenuDialog::ReadSettings() {
  // Widths and heights are stored as halves, because the quads are laid around their centres: the
  // default normal button of 64 gives 32.
  const CParam& p = MainParamOf(m_pSharedInfos);
  const char16_t* s = kMenuDialogSection;
  m_WidthBorderRatio = p.ReadFloat(s, u"DLG_WIDTH_EXTRA_BORDER_RATIO", 3.0f);
  m_HeightFontRatio = p.ReadFloat(s, u"DLG_HEIGHT_EXTRA_FONT_RATIO", 1.8f);
  m_NormalHalfWidth = p.ReadFloat(s, u"NORMAL_BUTTON_WIDTH", 64.0f) / 2;
  m_SmallHalfWidth = p.ReadFloat(s, u"SMALL_BUTTON_WIDTH", 32.0f) / 2;
  m_BigHalfWidth = p.ReadFloat(s, u"BIG_BUTTON_WIDTH", 128.0f) / 2;
  m_SmallBorderRatioX = p.ReadFloat(s, u"SMALL_BUTTON_BORDER_RATIO_X", 0.25f);
  m_SmallBorderRatioY = p.ReadFloat(s, u"SMALL_BUTTON_BORDER_RATIO_Y", 0.15f);
  m_RowSpacing = p.ReadFloat(s, u"SPACING_BUTTONS", 0.04f);
  // The order fixes the indices of m_Nav: 0 close, 1 next-ex, 2 next, 3 previous. GetItemMaxWidth
  // and GetItemText use these numbers directly, so a row must not be moved.
  const char16_t* const navKeys[4][2] = {{u"NAV_CLOSE_BUTTON_POS_X", u"NAV_CLOSE_BUTTON_POS_Y"},
                                         {u"NAV_NEXT_EX_BUTTON_POS_X", u"NAV_NEXT_EX_BUTTON_POS_Y"},
                                         {u"NAV_NEXT_BUTTON_POS_X", u"NAV_NEXT_BUTTON_POS_Y"},
                                         {u"NAV_PREV_BUTTON_POS_X", u"NAV_PREV_BUTTON_POS_Y"}};
  for (u32 i = 0; i < 4; ++i) {
    m_Nav[i].m_X = p.ReadFloat(s, navKeys[i][0], 1.0f);
    m_Nav[i].m_Y = p.ReadFloat(s, navKeys[i][1], 1.0f);
  }
  m_SliderHalfWidth = p.ReadFloat(s, u"BUTTONS_SLIDER_WIDTH", 1.0f) / 2;
  m_SliderHalfHeight = p.ReadFloat(s, u"BUTTONS_SLIDER_HEIGHT", 1.0f) / 2;
  m_CollectionHalf[0] = p.ReadFloat(s, u"COLLECTION_BUTTON_SIZE_WIDTH", 1.0f) / 2;
  m_CollectionHalf[1] = p.ReadFloat(s, u"COLLECTION_BUTTON_SIZE_HEIGHT", 1.0f) / 2;
  m_EditionHalf[0] = p.ReadFloat(s, u"EXTENDED_EDITION_BUTTON_SIZE_WIDTH", 1.0f) / 2;
  m_EditionHalf[1] = p.ReadFloat(s, u"EXTENDED_EDITION_BUTTON_SIZE_HEIGHT", 1.0f) / 2;
  m_CreditsHalfSize = p.ReadFloat(u"LOGOS_CREDITS", u"CREDITS_BUTTON_SIZE", 1.0f) / 2;
  return eOK;
}

// Both frames share the nine textures; each frame's mesh holds references
// of its own, so the loader's are given back at once.
Result CMenuDialog::LoadFrames() {
  SharedInfos* s = m_pSharedInfos;
  const CManagedWorld* world = ManagedWorldOf(s);
  // The low four bits of the world's flags name the source of the frame textures; without a world
  // they come from the packer.
  const u32 source = world ? (world->m_AppFlags & 0xF) : static_cast<u32>(eResPacker);
  C3DTexture* textures[kFrameTextures] = {};
  bool loaded = true;
  for (u32 i = 0; i < kFrameTextures; ++i) {
    textures[i] = AutoLoadTextureFromParamEx(source, kTextureFlags, kSamplerFlags, kMenuDialogSection, kNineSliceKeys[i],
                                             kFrameDefaults[i], &MainParamOf(s), s);
    // The loop goes on after a failure, and the release at the end skips the entries that stayed
    // null.
    loaded = loaded && textures[i];
  }
  m_FrameBorder = GetFrameBorderSize();
  Result r = eFailed;
  // The old frames are deleted only when all nine textures are there; a failed load leaves them in
  // place.
  if (loaded) {
    delete m_pLabelFrame;
    delete m_pButtonFrame;
    m_pLabelFrame = new (std::nothrow) CNineSliceFrame(s);
    m_pButtonFrame = new (std::nothrow) CNineSliceFrame(s);
    r = m_pLabelFrame && m_pButtonFrame && Succeeded(m_pLabelFrame->Create(textures)) &&
                Succeeded(m_pButtonFrame->Create(textures))
            ? eOK
            : eFailed;
  }
  C3DEngine* engine = Get3DEngine(s);
  // Runs after success and failure alike, so the loader's references do not outlive this method.
  for (C3DTexture* t : textures)
    if (t && engine) engine->ReleaseTexture(t);
  return r;
}

Result CMenuDialog::LoadTextures() {
  SharedInfos* s = m_pSharedInfos;
  const CParam* param = &MainParamOf(s);
  // A failure returns at once and leaves the textures loaded so far in their slots, where Unload
  // finds and releases them.
  for (const TextureKey& t : kMenuTextures) {
    m_pTextures[t.m_Slot] = AutoLoadTextureFromParamEx(eResPacker, kTextureFlags, kSamplerFlags, kMenuDialogSection,
                                                       t.m_Key, t.m_Default, param, s);
    if (!m_pTextures[t.m_Slot]) return eFailed;
  }
  char16_t key[64], name[kMaxPath];
  Format(key, u"PLATFORM_TEXTURE_FILE_NAME_%s", PlatformKeyOf(s));
  m_pTextures[eTexPlatform] =
      AutoLoadTextureFromParamEx(eResPacker, kTextureFlags, kSamplerFlags, kMoreGamesSection, key, u"logo_platform.png",
                                 param, s);
  if (!m_pTextures[eTexPlatform]) return eFailed;
  // The name is read a second time because the size of the platform logo is taken from its file
  // name and not from the texture.
  param->ReadString(kMoreGamesSection, key, u"logo_platform.png", name, kMaxPath);
  i32 width = -1, height = -1;
  GetSizeFromFileName(name, &width, &height);
  m_PlatformHalf[0] = static_cast<f32>(width) / 2;
  m_PlatformHalf[1] = static_cast<f32>(height) / 2;
  // A name without a size leaves -1, which would halve to -0.5; zero makes the platform quad empty
  // instead.
  if (width < 0 || height < 0) m_PlatformHalf[0] = m_PlatformHalf[1] = 0;
  // The social texture is needed only if one of the two flags is set; otherwise its slot stays as
  // it was and a missing file does no harm.
  if (m_pHost->GetFlag(eMenuFacebook) || m_pHost->GetFlag(eMenuTwitter)) {
    m_pTextures[eTexSocial] = AutoLoadTextureFromParamEx(eResPacker, kTextureFlags, kSamplerFlags, kMenuDialogSection,
                                                         u"BUTTONS_SOCIAL_TEXTURE_FILE_NAME", u"buttons.social.png",
                                                         param, s);
    if (!m_pTextures[eTexSocial]) return eFailed;
  }
  C3DEngine* engine = Get3DEngine(s);
  // This slot gets a texture made by the engine instead of one loaded from a file.
  m_pTextures[eTexGames] = engine ? engine->CreateTexture(kTextureFlags, kSamplerFlags) : nullptr;
  return m_pTextures[eTexGames] ? eOK : eFailed;
}

Result CMenuDialog::Load() {
  // The order matters: the settings give the sizes used later, and BuildButtonMeshes must follow
  // LoadTextures, which works out the size of the platform quad.
  if (!m_pHost || !Get3DEngine(m_pSharedInfos)) return eFailed;
  ReadSettings();
  if (Failed(LoadFrames()) || Failed(CDialogBase::Load())) return eFailed;
  SetTextDrawFunction(m_pHost->GetTextDrawFunction(), m_pHost->GetTextUserData());
  if (Failed(LoadTextures()) || Failed(CreateNavButtons(eMenuQuads))) return eFailed;
  BuildButtonMeshes();
  return BuildGameButtons();
}

Result CMenuDialog::Unload() {
  C3DEngine* engine = Get3DEngine(m_pSharedInfos);
  // The loop takes the slots by reference, so each is cleared as it is released and a second
  // Unload releases nothing twice.
  for (C3DTexture*& t : m_pTextures) {
    if (t && engine) engine->ReleaseTexture(t);
    t = nullptr;
  }
  if (engine) {
    if (m_pGameButtons) engine->ReleaseContainer(m_pGameButtons);
    if (m_pCredits) engine->ReleaseContainer(m_pCredits);
  }
  m_pGameButtons = m_pCredits = nullptr;
  return CDialogBase::Unload();
}

// Every quad is a subset of its own, half size w x h, over a cell of the
// texture that the container showing it lends.
void CMenuDialog::BuildButtonMeshes() {
  C3DObject* mesh = m_pButtonQuads;
  if (!mesh) return;
  const f32 n = m_NormalHalfWidth, big = m_BigHalfWidth, small = m_SmallHalfWidth;
  mesh->Lock();
  PutCell(mesh, eQuadWhole, n, n, 0, 0, 1, 1);
  for (u32 k = 0; k < 4; ++k) PutGridCell(mesh, eQuadGrid2 + k, n, 2, k);
  // The same sixteen cells are laid down twice, here at the normal size and next at the big one,
  // so a container picks the size through the quad number alone.
  for (u32 k = 0; k < 16; ++k) PutGridCell(mesh, eQuadGrid4 + k, n, 4, k);
  for (u32 k = 0; k < 16; ++k) PutGridCell(mesh, eQuadBig + k, big, 4, k);
  // The small quads show cells 10 and 15 of a 4 x 4 grid, that is column 2 of row 2 and column 3
  // of row 3, counted from 0.
  PutGridCell(mesh, eQuadSmallCorner, small, 4, 10);
  PutGridCell(mesh, eQuadSmallClose, small, 4, 15);
  PutCell(mesh, eQuadCollection, m_CollectionHalf[0], m_CollectionHalf[1], 0, 0, 1, 1);
  PutCell(mesh, eQuadEdition, m_EditionHalf[0], m_EditionHalf[1], 0, 0, 1, 1);
  PutCell(mesh, eQuadCredits, m_CreditsHalfSize, m_CreditsHalfSize, 0, 0, 1, 1);
  PutCell(mesh, eQuadPlatform, m_PlatformHalf[0], m_PlatformHalf[1], 0, 0, 1, 1);
  mesh->Unlock(1);
}

// --- Overrides of the base's measures -------------------------------------------------------

i32 CMenuDialog::GetItemMaxWidth(const DialogItem& item) {
  // Only narrow text lines are measured here; they must fit between the previous and the close
  // button.
  if (!IsNarrowTextLine(item.m_ItemId)) return CDialogBase::GetItemMaxWidth(item);
  const f32 half = static_cast<f32>(m_pSharedInfos->m_VirtualWidth) / 2;
  const i32 left = static_cast<i32>(half - m_Nav[3].m_X), right = static_cast<i32>(m_Nav[0].m_X - half);
  // The smaller side is doubled so that a centred line clears both buttons. With a width of 1024,
  // buttons at 100 and 900 and a half width of 32: left 412, right 388, so 2 * 388 - 192 = 584.
  return 2 * std::min(left, right) - static_cast<i32>(6 * m_NormalHalfWidth);
}

i32 CMenuDialog::GetItemLineCount(const DialogItem& item) { return IsNarrowTextLine(item.m_ItemId) ? 2 : 1; }

f32 CMenuDialog::GetVerticalCentre() { return m_CurrentDialog == 0 ? 0.6f : 0.5f; }

CVector3 CMenuDialog::GetShadowOffset(i32 shadow) {
  switch (shadow) {
    case 1: return {0, 8, 0};
    case 2: return {-8, 8, 0};
    case 3: return {8, 8, 0};
    default: return {0, 0, 0};
  }
}

// -1 means that there is no value to show: the audio engine is absent, the brightness is unknown,
// or the item is no slider.
f32 CMenuDialog::GetSliderValue(const DialogItem& item) {
  const bool audio = GetAudioEngine(m_pSharedInfos) != nullptr;
  switch (item.m_ItemId) {
    case kItemMusicSlider: return audio ? ServiceGetMusicVolume(m_pSharedInfos) : -1.0f;
    case kItemSoundSlider: return audio ? ServiceGetSoundVolume(m_pSharedInfos) : -1.0f;
    case kItemBrightnessSlider: {
      const i32 level = ServiceGetBrightness(m_pSharedInfos);
      return level < 0 ? -1.0f : static_cast<f32>(level) / 255.0f;
    }
    default: return -1.0f;
  }
}

// --- Icons --------------------------------------------------------------------------------------

void CMenuDialog::SetItemIcon(u32 side, const DialogItem& item, C3DObjectContainer* icon) {
  // The first matching case wins, so the rules tied to one dialog stand before the two corner
  // icons, which apply in any dialog.
  const i32 dialog = m_CurrentDialog, id = item.m_ItemId;
  const i32 slot = m_pHost->GetProfileSlot();
  C3DTexture* texture = nullptr;
  i32 quad = -1;
  if (side == eIconLeft && dialog == 0 && id == 0) {
    // Profile pictures are quads 1 to 3 for slots 0 to 2; quad 4 of the same texture is the
    // right-hand icon in dialogs 2 and 6.
    texture = m_pTextures[eTexProfiles], quad = slot + 1;
  } else if (side == eIconLeft && dialog == 2 && (id == 8 || id == 9)) {
    texture = m_pTextures[eTexModes], quad = 2;
  } else if (side == eIconLeft && dialog == 2 && (id == 10 || id == 11)) {
    texture = m_pTextures[eTexModes], quad = 1;
  } else if (side == eIconLeft && dialog == 2 && id >= kItemSlot0 && id <= kItemSlot2) {
    texture = m_pTextures[eTexProfiles], quad = slot + 1;
  } else if (side == eIconLeft && dialog == 6 && id >= kItemSlot0 && id <= kItemSlot2) {
    // The picture belongs to the slot listed, not to the current one: item 43 gives quad 1 and
    // item 45 quad 3.
    texture = m_pTextures[eTexProfiles], quad = id - 42;
  } else if ((side == eIconLeft || side == eIconRight) && dialog == 34 && id >= kItemFirstLanguage &&
             id <= kItemLastLanguage) {
    // Item 62, the first language, gives quad 5 and item 73 quad 16, so the quads run on in the
    // order of the language ids.
    texture = m_pTextures[eTexLanguages], quad = id - 57;
  } else if (side == eIconRight && (dialog == 2 || dialog == 6)) {
    texture = m_pTextures[eTexProfiles], quad = 4;
  } else if (side == eIconUpperLeft) {
    texture = m_pTextures[eTexNavigation], quad = eQuadSmallCorner;
  } else if (side == eIconUpperRight) {
    texture = m_pTextures[eTexNavigation], quad = eQuadSmallClose;
  }
  // Any other combination has no picture: the icon stays out of sight.
  icon->SetTexture(texture);
  icon->SetSubset(quad);
  if (!texture) icon->SetVisible(0);
}

void CMenuDialog::SetNavButtonIcon(i32 id, C3DObjectContainer* button) {
  button->SetTexture(m_pTextures[eTexNavigation]);
  // Both kinds of next button share quad 2.
  button->SetSubset(id == eNavClose ? 1 : id == eNavPrevious ? 3 : 2);
}
