// The menu dialog's game and link buttons (the mini-games' buttons, the
// collection, edition, countdown, platform and social links) and the
// credits screen with its three logos and the version line.
#include <initializer_list>

#include "engine/3d/AutoLoad.h"
#include "engine/3d/Container.h"
#include "engine/3d/Engine3D.h"
#include "engine/3d/Font.h"
#include "engine/3d/ObjectContainer.h"
#include "engine/3d/TextContainer.h"
#include "engine/3d/Texture.h"
#include "engine/core/Format.h"
#include "engine/core/Packer.h"
#include "engine/core/SharedInfos.h"
#include "engine/frame/ManagedWorld.h"
#include "engine/frame/ModuleRegistry.h"
#include "game/interface/DialogPrivate.h"
#include "game/interface/MenuDialog.h"
#include "game/interface/MenuPrivate.h"
#include "game/interface/UiHostB.h"
#include "game/interface/UiServices.h"
#include "platform/os/Locale.h"

using namespace dialog_detail;
using namespace menu_detail;

namespace {

// Id of the two root containers and the version line, which no lookup here asks for.
constexpr u32 kNoId = 0xFFFFFF;
// ShowGameButtons accepts the ids 0 to this one.
constexpr i32 kLastGameButton = 20;

// One button of the game-button container.
struct GameButton {
  // Id of the button's container: FindById looks it up and a click returns it.
  i32 m_Id;
  EMenuTexture m_Texture;
  // Subset of the shared button mesh.
  i32 m_Quad;
  f32 m_X, m_Y;  // position
  f32 m_MarginX, m_MarginY;  // 0: not clickable
};

}  // namespace

namespace menu_detail {

const char16_t* PlatformKeyOf(const SharedInfos* shared) {
  const CManagedWorld* world = ManagedWorldOf(shared);
  // No world, or an index outside the table, falls back to the first platform.
  const i32 index = world ? world->m_PlatformIndex : 0;
  return kPlatforms[index >= 0 && index < kPlatformCount ? index : 0].m_Key;
}

}  // namespace menu_detail

// Lays the buttons out from one table and leaves them hidden. The containers take the texture
// pointers as they are now, so the texture objects must exist before this call; the games texture
// may get its picture later, through LoadGamesButtonsTexture.
Result CMenuDialog::BuildGameButtons() {
  SharedInfos* s = m_pSharedInfos;
  C3DEngine* engine = Get3DEngine(s);
  if (!engine) return eFailed;
  const f32 W = s->m_VirtualWidth, H = s->m_VirtualHeight;
  const f32 big = m_BigHalfWidth, normal = m_NormalHalfWidth;
  const f32 cw = m_CollectionHalf[0], ch = m_CollectionHalf[1];
  // Without external links the corner collection button gets no margins: it can still be shown but
  // not clicked.
  const bool links = m_pHost->GetFlag(eMenuExternalLinks);
  // Three scaled frame borders in from the edges: a border of 10 with a ratio of 0.5 puts the x at
  // W - 15.
  const f32 cornerX = W - 3 * m_FrameBorder * m_SmallBorderRatioX, cornerY = 3 * m_FrameBorder * m_SmallBorderRatioY;
  // The ids 0 to 13 form pairs that share a place, the odd one using the quad 4 above the even
  // one's, so a caller should show one of a pair. The ids 14 to 20 repeat the quads of 0, 2, 4 and
  // so on up to 12 at one common place, without margins: 15 has quad 32, like 2.
  const GameButton buttons[] = {
      {0, eTexGames, 29, 0.95f * W, 0.65f * H, big, big},
      {1, eTexGames, 33, 0.95f * W, 0.65f * H, big, big},
      {2, eTexGames, 32, 0.95f * W, 0.77f * H, big, big},
      {3, eTexGames, 36, 0.95f * W, 0.77f * H, big, big},
      {4, eTexGames, 30, 0.95f * W, 0.89f * H, big, big},
      {5, eTexGames, 34, 0.95f * W, 0.89f * H, big, big},
      {6, eTexGames, 22, 0.95f * W, 0.10f * H, big, big},
      {7, eTexGames, 26, 0.95f * W, 0.10f * H, big, big},
      {8, eTexGames, 21, 0.95f * W, 0.22f * H, big, big},
      {9, eTexGames, 25, 0.95f * W, 0.22f * H, big, big},
      {10, eTexGames, 23, 0.95f * W, 0.34f * H, big, big},
      {11, eTexGames, 27, 0.95f * W, 0.34f * H, big, big},
      {12, eTexGames, 24, 0.95f * W, 0.46f * H, big, big},
      {13, eTexGames, 28, 0.95f * W, 0.46f * H, big, big},
      {14, eTexGames, 29, 0.5f * W, 0.15f * H, 0, 0},
      {15, eTexGames, 32, 0.5f * W, 0.15f * H, 0, 0},
      {16, eTexGames, 30, 0.5f * W, 0.15f * H, 0, 0},
      {17, eTexGames, 22, 0.5f * W, 0.15f * H, 0, 0},
      {18, eTexGames, 21, 0.5f * W, 0.15f * H, 0, 0},
      {19, eTexGames, 23, 0.5f * W, 0.15f * H, 0, 0},
      {20, eTexGames, 24, 0.5f * W, 0.15f * H, 0, 0},
      {eLinkCollectionCorner, eTexCollection, eQuadCollection, 0.07f * W, 0.93f * H, links ? cw : 0, links ? ch : 0},
      {eLinkCollection, eTexCollection, eQuadCollection, 0.5f * W, 0.93f * H, cw, ch},
      {eLinkEdition, eTexEdition, eQuadEdition, W - m_EditionHalf[0], m_EditionHalf[1], 0, 0},
      {eLinkCountdown, eTexNavigation, eQuadSmallClose, cornerX, cornerY, normal, normal},
      {eLinkPlatform, eTexPlatform, eQuadPlatform, 0.5f * W, H - m_PlatformHalf[1], m_PlatformHalf[0],
       m_PlatformHalf[1]},
      {eLinkTwitter, eTexSocial, 2, 0.07f * W, 0.93f * H - 3 * ch, normal, normal},
      {eLinkFacebook, eTexSocial, 1, 0.07f * W, 0.93f * H - 3 * ch - 3 * normal, normal, normal},
  };
  // Lets the layout be built again, for instance after the sizes it is computed from have changed.
  if (m_pGameButtons) engine->ReleaseContainer(m_pGameButtons);
  m_pGameButtons = engine->CreateContainer(kNoId, 0);
  if (!m_pGameButtons) return eFailed;
  for (const GameButton& b : buttons) {
    C3DObjectContainer* button = engine->CreateObjectContainer(static_cast<u32>(b.m_Id), 0);
    if (!button || Failed(m_pGameButtons->AddChild(button, 1))) return eFailed;
    button->SetObject(m_pButtonQuads);
    button->SetTexture(m_pTextures[b.m_Texture]);
    button->SetSubset(b.m_Quad);
    const CVector3 at = {b.m_X, b.m_Y, 0};
    button->SetPosition(&at);
    if (b.m_MarginX > 0 || b.m_MarginY > 0) {
      const f32 margins[4] = {b.m_MarginX, b.m_MarginY, b.m_MarginX, b.m_MarginY};
      button->SetMargins(margins);
    }
  }
  HideGameButtons();
  return eOK;
}

void CMenuDialog::HideGameButtons() {
  if (m_pGameButtons) m_pGameButtons->SetVisible(0);
}

// Only ever adds buttons, like ShowGameButtons, so a new selection starts with HideGameButtons.
// Flags of 0xB show the corner collection button, which wins over the centred one, and the
// countdown button; while m_pEntryText is set, the countdown button alone.
void CMenuDialog::ShowLinkButtons(u32 flags) {
  if (!m_pGameButtons) return;
  auto show = [this](i32 id) {
    if (C3DContainer* b = m_pGameButtons->FindById(static_cast<u32>(id))) b->SetVisible(1);
  };
  if (!m_pEntryText) {
    if (flags & 0x1) {
      show(eLinkCollectionCorner);
    } else if (flags & 0x2) {
      show(eLinkCollection);
    }
    if (flags & 0x4) show(eLinkEdition);
    // The social links need four things at once: dialog 0, external links allowed, their bit in
    // flags and their own host flag.
    if (m_CurrentDialog == 0 && m_pHost->GetFlag(eMenuExternalLinks)) {
      if ((flags & 0x40) && m_pHost->GetFlag(eMenuFacebook)) show(eLinkFacebook);
      if ((flags & 0x80) && m_pHost->GetFlag(eMenuTwitter)) show(eLinkTwitter);
    }
  }
  if (flags & 0x8) show(eLinkCountdown);
  if (flags & 0x10) show(eLinkPlatform);
}

void CMenuDialog::ShowGameButtons(const i32* ids, u32 count) {
  if (!m_pGameButtons || !ids) return;
  for (u32 i = 0; i < count; ++i) {
    // An id out of range is passed over and the rest still shown: 3, -1, 25, 8 shows 3 and 8.
    if (ids[i] < 0 || ids[i] > kLastGameButton) continue;
    if (C3DContainer* b = m_pGameButtons->FindById(static_cast<u32>(ids[i]))) b->SetVisible(1);
  }
}

// GetClickedGameButton does not refresh the matrices itself, as GetClickedCreditsButton does, so
// this comes before it once positions have changed.
void CMenuDialog::UpdateGameButtons() {
  if (m_pGameButtons) m_pGameButtons->UpdateWorldMatrix();
}

void CMenuDialog::RenderGameButtons() {
  if (m_pGameButtons) m_pGameButtons->Render(0);
}

namespace {

// The id of the button released on where it was pressed; none otherwise.
i32 ClickedIn(C3DContainer* root, const SharedInfos* s, i32 none) {
  if (!root || !s->m_MouseReleased[0]) return none;
  C3DContainer* pressed = root->HitTestChildren(s->m_MouseDownPos);
  C3DContainer* released = root->HitTestChildren(s->m_MousePos);
  // Press and release must hit the same child, so dragging off a button before letting go cancels
  // the click. A hit on the root itself is no button.
  if (!pressed || pressed != released || pressed == root) return none;
  return static_cast<i32>(pressed->GetId());
}

}  // namespace

i32 CMenuDialog::GetClickedGameButton() { return ClickedIn(m_pGameButtons, m_pSharedInfos, eGameButtonNone); }

Result CMenuDialog::LoadGamesButtonsTexture() {
  C3DTexture* texture = m_pTextures[eTexGames];
  if (!texture) return eFailed;
  // Makes repeated calls cheap: the file is read only when the texture has no picture yet.
  if (texture->IsCreated()) return eOK;
  return Failed(AutoLoadTextureFromParam(eResPacker, texture, kMenuDialogSection, u"BUTTONS_GAMES_TEXTURE_FILE_NAME",
                                         u"buttons.games.png", &MainParamOf(m_pSharedInfos), m_pSharedInfos))
             ? eFailed
             : eOK;
}

void CMenuDialog::UnloadGamesButtonsTexture() {
  // The slot keeps its pointer, which the buttons also hold, so a later LoadGamesButtonsTexture
  // can fill the same object again.
  if (m_pTextures[eTexGames]) m_pTextures[eTexGames]->Release();
}

// --- Credits ------------------------------------------------------------------------------------

Result CMenuDialog::LoadCredits() {
  // Once built, the credits stay until UnloadCredits; a further call changes nothing.
  if (m_pCredits) return eOK;
  SharedInfos* s = m_pSharedInfos;
  C3DEngine* engine = Get3DEngine(s);
  if (!engine) return eFailed;
  const CParam* param = &MainParamOf(s);
  // The ids 6 to 8 are what GetClickedCreditsButton returns for a logo. The heights are evenly
  // spaced: 105, 300 and 495 on a virtual height of 600.
  const struct {
    EMenuTexture m_Slot;
    const char16_t* m_Key;
    const char16_t* m_Default;
    i32 m_Id;
    f32 m_Y;  // of the virtual height
  } logos[3] = {{eTexLogoEditor, u"LOGO_EDITOR_TEXTURE_FILE_NAME", u"logo_editor.png", 6, 0.175f},
                {eTexLogoGraph, u"LOGO_GRAPH_TEXTURE_FILE_NAME", u"logo_graph.png", 7, 0.825f},
                {eTexLogoDev, u"LOGO_DEV_TEXTURE_FILE_NAME", u"logo_dev.png", 8, 0.5f}};
  for (const auto& l : logos) {
    // A texture already in its slot is used again.
    if (!m_pTextures[l.m_Slot])
      m_pTextures[l.m_Slot] =
          AutoLoadTextureFromParamEx(eResPacker, kTextureFlags, kSamplerFlags, kCreditsSection, l.m_Key, l.m_Default,
                                     param, s);
    if (!m_pTextures[l.m_Slot]) {
      // Gives back the logos loaded before the one that failed.
      UnloadCredits();
      return eFailed;
    }
  }
  m_pCredits = engine->CreateContainer(kNoId, 0);
  if (!m_pCredits) return eFailed;
  const f32 W = s->m_VirtualWidth, H = s->m_VirtualHeight, r = m_CreditsHalfSize;
  const bool links = m_pHost->GetFlag(eMenuExternalLinks);
  for (const auto& l : logos) {
    C3DObjectContainer* logo = engine->CreateObjectContainer(static_cast<u32>(l.m_Id), 0);
    if (!logo || Failed(m_pCredits->AddChild(logo, 1))) return eFailed;
    logo->SetObject(m_pButtonQuads);
    logo->SetTexture(m_pTextures[l.m_Slot]);
    logo->SetSubset(eQuadCredits);
    const CVector3 at = {0.15f * W, l.m_Y * H, 0};
    logo->SetPosition(&at);
    // Without external links the logos are drawn but take no clicks.
    if (links) {
      const f32 margins[4] = {r, r, r, r};
      logo->SetMargins(margins);
    }
  }
  const CManagedWorld* world = ManagedWorldOf(s);
  // Without a world the text scales are 0.
  const f32 menuX = world ? world->m_MenuTextStyle.m_ScaleX : 0, menuY = world ? world->m_MenuTextStyle.m_ScaleY : 0;
  const f32 gameX = world ? world->m_GameTextStyle.m_ScaleX : 0, gameY = world ? world->m_GameTextStyle.m_ScaleY : 0;
  const ModuleDescriptor* renderer = s->m_SelectedModules[0].m_pDescriptor;
  char16_t version[kMaxPath];
  // Build 7 and language id 1036 give "v 2,050 [7] (0x40c)" and then the renderer's name, which is
  // left blank when there is no descriptor or name.
  Format(version, u"v %d,%03d [%d] (0x%x) %s%s", 2, 50, m_pHost->GetBuildNumber(),
         static_cast<u32>(OsDefaultLanguageId()), renderer && renderer->m_LongName ? renderer->m_LongName : u"", u"");
  // Has to come before SetText, so that the line receives the remapped characters.
  if (IsCharsetFont()) ServiceRemap(s, version);
  C3DTextContainer* line = engine->CreateTextContainer(kNoId, 0);
  if (!line || Failed(m_pCredits->AddChild(line, 1))) return eFailed;
  line->SetDrawCallback(m_pfTextDraw);
  line->SetUserData(m_pTextUserData);
  line->SetScale(0.6f * menuX, 0.6f * menuY);
  line->SetTextStyle(0);
  line->SetText(version);
  // Placed by the game text's scale, not the menu's: scales of 20 and 24 on a height of 600 give
  // the point (10, 582).
  const CVector3 at = {gameX / 2, H - 0.75f * gameY, 0};
  line->SetPosition(&at);
  m_pCredits->UpdateWorldMatrix();
  return eOK;
}

// Also cleans up after a failed LoadCredits, so empty slots and a missing container are accepted.
// Clearing the pointers is what lets the next LoadCredits build everything again.
void CMenuDialog::UnloadCredits() {
  C3DEngine* engine = Get3DEngine(m_pSharedInfos);
  for (EMenuTexture slot : {eTexLogoEditor, eTexLogoGraph, eTexLogoDev}) {
    if (m_pTextures[slot] && engine) engine->ReleaseTexture(m_pTextures[slot]);
    m_pTextures[slot] = nullptr;
  }
  if (m_pCredits && engine) engine->ReleaseContainer(m_pCredits);
  m_pCredits = nullptr;
}

i32 CMenuDialog::GetClickedCreditsButton() {
  // Brings the matrices up to date before the hit tests.
  if (m_pCredits) m_pCredits->UpdateWorldMatrix();
  return ClickedIn(m_pCredits, m_pSharedInfos, eCreditsButtonNone);
}

void CMenuDialog::RenderCredits() {
  if (m_pCredits) m_pCredits->Render(0);
}
