// The SHOOT level's drawing: the scene and its idle items, the targets in
// their slots fading in and out, the progress, the score items and the
// buttons; its target texture and help pages, one more per described kind.
#include <cstdlib>

#include "engine/3d/Object.h"
#include "engine/core/Math3D.h"
#include "engine/core/SharedInfos.h"
#include "game/minigames/MiniGameShoot.h"
#include "game/world/GameData.h"
#include "game/world/GameHost.h"

namespace {

constexpr i32 kFirstKindPage = 30;
constexpr i32 kClosingEntry = 1;  // the page after the kinds

}  // namespace

Result CMiniGameShoot::BuildBoard() {
  if (m_CurrentParam >= m_Part.m_Params.size()) return eFailed;
  if (Failed(LoadParamTexture(m_pSharedInfos, m_Part.m_Params[m_CurrentParam].m_TargetTextureName, &m_pTextures[0])))
    return eFailed;
  // With no texture or no mesh the build still succeeds and the subsets are left as they are.
  if (m_pTextures[0] && m_pVisible) {
    for (const ShootTarget& t : m_Part.m_Targets) m_pVisible->SetSubsetTexture(m_pTextures[0], t.m_Item, 0);
  }
  return eOK;
}

Result CMiniGameShoot::UnloadAssets() {
  // The subsets let go of the param texture before the base class unloads, so the mesh is detached
  // from it first.
  if (m_pTextures[0] && m_pVisible) {
    for (const ShootTarget& t : m_Part.m_Targets) m_pVisible->SetSubsetTexture(nullptr, t.m_Item, 0);
  }
  return CMiniGameLevel::UnloadAssets();
}

void CMiniGameShoot::Render() {
  const GameData* data = Data();
  if (!data) return;
  DrawSceneItems({kItemKindBackground, kItemKindIdle}, false);
  const CShootGallery& g = m_Gallery;
  const bool grid = g.Params().m_bGridMode != 0;
  // Without a mesh the targets are skipped, but the progress, the score items and the buttons are
  // still drawn.
  for (u32 s = 0; s < g.m_Slots.size() && m_pVisible; ++s) {
    const ShootSlot& slot = g.m_Slots[s];
    if (slot.m_Target == kFreeSlot) continue;
    CMatrix m = data->m_matScene;
    if (grid) {
      const ShootPoint& at = g.GridPoint(s);
      const ShootPoint& centre = g.Centre(slot.m_Target);
      // The mesh is modelled around the target's own centre, so it is shifted by the difference:
      // centre (300, 200) and grid point (500, 400) give a shift of (200, 200). Click in the
      // gallery undoes the same shift before it tests the mesh, so the two must change together.
      m_pSharedInfos->m_pMath->MatrixSetTranslationXYZ(&m, at.m_X - centre.m_X, at.m_Y - centre.m_Y, 0);
    }
    m_pVisible->SetMatrix(&m);
    m_pVisible->SetColor(kMiniGameWhite);
    m_pVisible->SetAlpha(g.SlotAlpha(s));
    m_pVisible->RenderSubset(g.TargetItem(slot.m_Target));
  }
  DrawProgress(m_Part.m_ProgressX, m_Part.m_ProgressY, g.m_Score, g.Params().m_TargetScore);
  for (const ShootScoreItem& item : g.m_ScoreItems) DrawScoreItem(item.m_X, item.m_Y, item.m_Value, item.m_Life);
  RenderButtonRow();
}

// Counts down over the kinds that have a help text. With text ids 5, -1 and 7, page 30 gives kind
// 0, page 31 gives kind 2 and page 32 gives -1. LastHelpPage counts with the same test, so both
// must agree on which kinds are described.
i32 CMiniGameShoot::HelpKind(i32 page) const {
  if (m_CurrentParam >= m_Part.m_Params.size()) return -1;
  const std::vector<ShootKind>& kinds = m_Part.m_Params[m_CurrentParam].m_Kinds;
  i32 j = page - kFirstKindPage;
  for (u32 k = 0; k < kinds.size(); ++k) {
    if (kinds[k].m_HelpText.m_Id == -1) continue;
    if (j-- == 0) return static_cast<i32>(k);
  }
  return -1;
}

HelpPage CMiniGameShoot::DescribeHelpPage(i32 page) {
  const ShootParams* p = m_CurrentParam < m_Part.m_Params.size() ? &m_Part.m_Params[m_CurrentParam] : nullptr;
  HelpPage plain;
  plain.m_Entry = 28 + (page - 24);
  switch (page) {
    case 24:
      return RewardPage(plain.m_Entry, p ? p->m_HintReward : 0);
    case 27:
      return ButtonPage(plain.m_Entry, 14);
    case 28: {
      HelpPage solve = PeriodPage(plain.m_Entry, 15, true);
      // The first value moves to second place before the bonus overwrites it; the other order
      // would show the bonus twice.
      solve.m_Values[1] = solve.m_Values[0];
      solve.m_Values[0] = p ? p->m_SolveBonus : 0;
      solve.m_ValueCount = 2;
      return solve;
    }
    case 29:
      return PeriodPage(plain.m_Entry, 16, false);
    default:
      break;
  }
  // Without a valid param there are no kinds to look up, so the plain page is returned and
  // m_HelpKind keeps its value.
  if (page < kFirstKindPage || !p) return plain;
  const i32 kind = HelpKind(page);
  // Kept for DrawOwnHelpPage, which isn't told the page number; a page must therefore be described
  // before it is drawn.
  m_HelpKind = kind;
  if (kind < 0) {
    plain.m_Entry = kClosingEntry;
    return plain;
  }
  // The kind's own text id stands in for a tutorial entry.
  const ShootKind& k = p->m_Kinds[static_cast<u32>(kind)];
  HelpPage own;
  own.m_Entry = -1;
  own.m_Picture = eHelpOwn;
  // The button field carries the text id here, and HelpTextId reads it back when the picture is
  // eHelpOwn.
  own.m_Button = k.m_HelpText.m_Id;
  // The page gets sizes without signs: a hit value of -5 is passed as 5.
  own.m_Values[0] = std::abs(k.m_HitValue);
  own.m_Values[1] = std::abs(k.m_EscapeValue);
  own.m_ValueCount = 2;
  return own;
}

i32 CMiniGameShoot::HelpTextId(const HelpPage& page) const {
  return page.m_Picture == eHelpOwn ? page.m_Button : CMiniGameLevel::HelpTextId(page);
}

void CMiniGameShoot::DrawOwnHelpPage(const HelpPage&) {
  const GameData* data = Data();
  if (!data || m_HelpKind < 0 || m_CurrentParam >= m_Part.m_Params.size() || !m_pVisible) return;
  const ShootKind& k = m_Part.m_Params[m_CurrentParam].m_Kinds[static_cast<u32>(m_HelpKind)];
  const u32 target = k.m_SampleTarget;
  // A sample target outside the list draws no picture, but the text still follows.
  if (target < m_Part.m_Targets.size()) {
    const ShootPoint& c = m_Gallery.Centre(target);
    const f32 vw = m_pSharedInfos->m_VirtualWidth, vh = m_pSharedInfos->m_VirtualHeight;
    CMatrix m = data->m_matScene;
    // Puts the target's centre halfway across and a quarter of the way down: at 1024 by 768 that
    // is (512, 192).
    m_pSharedInfos->m_pMath->MatrixSetTranslationXYZ(&m, 0.5f * vw - c.m_X, 0.25f * vh - c.m_Y, 0);
    m_pVisible->SetMatrix(&m);
    m_pVisible->SetColor(kMiniGameWhite);
    m_pVisible->RenderSubset(m_Part.m_Targets[target].m_Item);
  }
  const f32 vh = m_pSharedInfos->m_VirtualHeight;
  // The first measure is halved for a kind with an escape value: at a height of 768 it is 57.6
  // instead of 115.2.
  Host().DrawHelpPageText(k.m_EscapeValue != 0 ? 0.075f * vh : 0.15f * vh, 0.225f * vh);
}
