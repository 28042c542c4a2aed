// The toolbar's menubar: the bar along the left edge and its five buttons,
// held in one container tree that places, shows, hit-tests and draws them.
#include <cstddef>

#include "engine/3d/AutoLoad.h"
#include "engine/3d/Container.h"
#include "engine/3d/Engine3D.h"
#include "engine/3d/Font.h"
#include "engine/3d/Object.h"
#include "engine/3d/ObjectContainer.h"
#include "engine/core/Log.h"
#include "engine/core/Packer.h"
#include "engine/core/Param.h"
#include "engine/core/SharedInfos.h"
#include "game/interface/SizeFromFileName.h"
#include "game/interface/Toolbar.h"
#include "game/interface/ToolbarHost.h"
#include "game/interface/ToolbarPrivate.h"

using namespace toolbar_detail;

namespace {

constexpr const char16_t* kMenubarKey = u"MENUBAR_TEXTURE_FILE_NAME";
constexpr u32 kWholeMesh = 0xFFFFFFFFu;  // container id of the bar itself

// Texture quarter of each button: u0, v0, u1, v1.
constexpr f32 kButtonUv[kMenubarButtons][4] = {
    {0, 0, 0.5f, 0.5f}, {0, 0.5f, 0.5f, 1}, {0.5f, 0, 1, 0.5f}, {0.5f, 0.5f, 1, 1}, {0.5f, 0.5f, 1, 1}};

}  // namespace

// The bar's texture, and its drawn size from the texture's file name.
Result CToolbar::LoadMenubar() {
  SharedInfos* s = m_pSharedInfos;
  const CParam* param = s->m_pMainParam;
  m_pMenubar = CreateQuadMesh(s, kTexturedRender, 1);
  if (!m_pMenubar) return eFailed;
  if (Failed(AutoLoad3DObjectTextureFromParam(eResPacker, m_pMenubar, kTextureFlags, kSamplerFlags, 0,
                                              kMenubarSection, kMenubarKey, u"menubar.png", param, s))) {
    return eFailed;
  }
  char16_t name[kMaxPath];
  param->ReadString(kMenubarSection, kMenubarKey, u"menubar.png", name, kMaxPath);
  i32 width = -1, height = -1;
  GetSizeFromFileName(name, &width, &height);
  if (width < 0 || height < 0) {
    WriteLog(s->m_LogPath, 1, u"# CToolbar::Load \"%s\" invalid file format, must be \"name.WidthxHeight.ext\"\n",
             name);
    return eFailed;
  }
  m_MenubarWidth = static_cast<f32>(width);
  m_pMenubar->Lock();
  SetQuad(m_pMenubar, 0, 0, 0, static_cast<f32>(width), static_cast<f32>(height), 0, 0, 1, 1, 0xFFFFFFFFu);
  m_pMenubar->Unlock(1);
  return eOK;
}

// The five icons, each a quarter of the first button texture (the pause
// button's from the second), and the container tree: the bar, then the
// buttons by id at their places with margins a little taller than wide.
Result CToolbar::LoadButtons() {
  SharedInfos* s = m_pSharedInfos;
  const CParam* param = s->m_pMainParam;
  const f32 h = param->ReadFloat(kMenubarSection, u"BUTTON_WIDTH", 32.0f) / 2;
  m_pIcons = CreateQuadMesh(s, kTexturedRender, kMenubarButtons);
  if (!m_pIcons) return eFailed;
  m_pIcons->Lock();
  for (u32 k = 0; k < kMenubarButtons; ++k) {
    const f32* uv = kButtonUv[k];
    SetQuad(m_pIcons, k, -h, -h, h, h, uv[0], uv[1], uv[2], uv[3], 0xFFFFFFFFu);
  }
  m_pIcons->Unlock(1);
  if (Failed(AutoLoad3DObjectTextureFromParam(eResPacker, m_pIcons, kTextureFlags, kSamplerFlags, 0, kMenubarSection,
                                              u"BUTTONS_MENU_TEXTURE_1_FILE_NAME", u"buttons.ingame.png", param, s)) ||
      Failed(AutoLoad3DObjectOneTextureFromParam(eResPacker, m_pIcons, kTextureFlags, kSamplerFlags, 4, 0,
                                                 kMenubarSection, u"BUTTONS_MENU_TEXTURE_2_FILE_NAME",
                                                 u"buttons.modes.png", param, s))) {
    return eFailed;
  }

  C3DEngine* engine = Get3DEngine(s);
  m_pButtons = engine->CreateContainer(0xFFFFFFFFu, 0);
  if (!m_pButtons) return eFailed;
  C3DObjectContainer* bar = engine->CreateObjectContainer(kWholeMesh, 0);
  if (!bar || Failed(m_pButtons->AddChild(bar, 1))) return eFailed;
  bar->SetObject(m_pMenubar);
  const CVector3 places[3] = {
      {param->ReadFloat(kMenubarSection, u"OBJCTIF_BUTTON_POS_X", 0), param->ReadFloat(kMenubarSection, u"OBJCTIF_BUTTON_POS_Y", 0), 0},
      {param->ReadFloat(kMenubarSection, u"ZOOM_BUTTON_POS_X", 0), param->ReadFloat(kMenubarSection, u"ZOOM_BUTTON_POS_Y", 0), 0},
      {param->ReadFloat(kMenubarSection, u"PAUSE_BUTTON_POS_X", 0), param->ReadFloat(kMenubarSection, u"PAUSE_BUTTON_POS_Y", 0), 0}};
  const f32 margins[4] = {h, 1.1f * h, h, 1.1f * h};
  for (u32 k = 0; k < kMenubarButtons; ++k) {
    C3DObjectContainer* button = engine->CreateObjectContainer(k, 0);
    if (!button || Failed(m_pButtons->AddChild(button, 1))) return eFailed;
    button->SetObject(m_pIcons);
    button->SetSubset(static_cast<i32>(k));
    button->SetPosition(&places[k / 2]);
    button->SetMargins(margins);
  }
  m_pButtons->UpdateWorldMatrix();
  return eOK;
}

void CToolbar::RenderMenubarButtons() {
  if (m_pButtons) m_pButtons->Render(0);
}

// Children that are hidden take no matrix, so the tree is placed again
// once their visibility is set.
void CToolbar::UpdateMenubarButtons() {
  if (!m_pButtons) return;
  const bool objective = m_pHost->HasObjectiveMessage(), fixed = m_pHost->IsZoomFixed();
  const bool shown[kMenubarButtons] = {objective, !objective, !fixed, fixed, true};
  for (u32 k = 0; k < kMenubarButtons; ++k) {
    if (C3DContainer* button = m_pButtons->FindById(k)) button->SetVisible(shown[k] ? 1 : 0);
  }
  m_pButtons->UpdateWorldMatrix();
}

void CToolbar::DrawMenubarIcon(u32 button, const CVector3& point) {
  if (!m_pIcons) return;
  m_pIcons->UseOwnMatrix();
  m_pIcons->SetPosition(&point);
  m_pIcons->RenderSubset(button);
}

// A click counts only when the press and the release are on the same button.
Result CToolbar::OnMenubarClick() {
  if (!m_pButtons) return eFailed;
  C3DContainer* pressed = m_pButtons->HitTestChildren(m_pSharedInfos->m_MouseDownPos);
  C3DContainer* released = m_pButtons->HitTestChildren(m_pSharedInfos->m_MousePos);
  if (!pressed || pressed != released) return eFailed;
  const bool developer = m_pHost->IsDeveloperMode();
  switch (pressed->GetId()) {
    case 0:
      m_pHost->ShowObjective();
      return eOK;
    case 1:
      return eOK;
    case 2:
      if (developer) {
        m_pHost->Skip();
      } else {
        m_pHost->RequestZoomToggle();
      }
      return eOK;
    case 3:
      if (developer) m_pHost->Skip();
      return eOK;
    case 4:
      m_pHost->OpenPauseMenu();
      return eOK;
    default:
      return eFailed;
  }
}
