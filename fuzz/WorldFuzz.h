// The world stand-in of the game-world harnesses: a shared block with the
// null renderer and a GameData block, and a world of a small construction
// (levels, tooltips, the timer) that answers the element, game and profile
// hosts, so the readers run as the game world runs them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/3d/ClickableElement.h"
#include "engine/3d/ElementHost.h"
#include "engine/3d/NullEngine.h"
#include "engine/core/DataStream.h"
#include "engine/core/Math3D.h"
#include "engine/core/SharedInfos.h"
#include "engine/core/WorldModules.h"
#include "game/world/GameData.h"
#include "game/world/GameHost.h"
#include "game/world/GameTimer.h"
#include "game/world/LevelBase.h"
#include "game/world/ProfileHost.h"

namespace world_fuzz {

inline constexpr CMatrix kIdentity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

// A level class with the common param record only.
class CFuzzLevel : public CLevelWithParams<LevelParam> {
 public:
  CFuzzLevel(SharedInfos* shared, u16 index, CElementHost* host) : CLevelWithParams<LevelParam>(shared, index, host) {
    m_Kind = eLevelScene;
  }
};

class CFuzzWorld : public CWorldModules, public CNeutralGameHost, public CElementHost, public CProfileHost {
 public:
  CFuzzWorld() : m_pEngine(std::make_unique<C3DEngineNull>(&m_Shared)) {
    m_Shared.m_pMath = &m_Math;
    m_Shared.m_VirtualWidth = 1024;
    m_Shared.m_VirtualHeight = 768;
    m_Shared.m_FrameFactor = 1.0;
    m_Shared.m_pWorld = this;
    m_Shared.m_pGameData = m_pData = NewGameData();
    m_pData->m_ReferenceSize[0] = 1024;
    m_pData->m_ReferenceSize[1] = 768;
    m_pData->m_matScene = m_pData->m_matTimer = m_pData->m_matMenu = kIdentity;
    m_pSharedInfos = &m_Shared;
  }
  ~CFuzzWorld() override {
    for (auto& level : m_Levels) level->Release();
    for (auto& tooltip : m_Tooltips) tooltip->Release();
    if (m_pTimer) m_pTimer->Release();
    m_Levels.clear();
    m_Tooltips.clear();
    m_pTimer.reset();
    m_pEngine->Release();
    DeleteGameData(m_pData);
  }

  // levels levels of items items and params params each, tooltips
  // tooltips of items items, and the timer.
  void Build(u32 levels, u32 tooltips, u32 items, u32 params) {
    for (u32 i = 0; i < levels; ++i) {
      auto level = std::make_unique<CFuzzLevel>(&m_Shared, static_cast<u16>(i), this);
      level->Create();
      ReadElement(level.get(), items, params);
      m_Levels.push_back(std::move(level));
    }
    for (u32 i = 0; i < tooltips; ++i) {
      auto tooltip = std::make_unique<CClickableElement>(&m_Shared, static_cast<u16>(i), this);
      tooltip->Create();
      ReadElement(tooltip.get(), items, 0);
      m_Tooltips.push_back(std::move(tooltip));
    }
    m_pTimer = std::make_unique<CGameTimer>(&m_Shared, 0, this);
    m_pTimer->Create();
    ReadElement(m_pTimer.get(), 1, 0);
  }

  // CElementHost
  C3DEngine* GetEngine() override { return m_pEngine.get(); }
  void GetReferenceSize(f32* w, f32* h) override {
    *w = 1024;
    *h = 768;
  }
  void AddElementItems(u32 count) override { m_pData->m_ElementItemTotal += count; }
  void GetParallax(f32* x, f32* y) override { *x = *y = 0; }
  const CMatrix* GetSceneMatrix() override { return &kIdentity; }
  const CMatrix* GetOverlayMatrix() override { return &kIdentity; }
  const char16_t* GetLanguageCode() override { return u"en"; }

  // CGameHost and CProfileHost
  u32 GetLevelCount() override { return static_cast<u32>(m_Levels.size()); }
  CLevelBase* GetLevel(u32 i) override { return i < m_Levels.size() ? m_Levels[i].get() : nullptr; }
  i32 GetCurrentLevel() override { return m_State.m_CurrentLevel; }
  u32 GetTooltipCount() override { return static_cast<u32>(m_Tooltips.size()); }
  CClickableElement* GetTooltip(u32 i) override { return i < m_Tooltips.size() ? m_Tooltips[i].get() : nullptr; }
  CGameTimer* GetGameTimer() override { return m_pTimer.get(); }
  CClickableElement* GetTimerElement() override { return m_pTimer.get(); }
  void GetWorldState(ProfileWorldState* out) override { *out = m_State; }
  void SetWorldState(const ProfileWorldState& s) override { m_State = s; }
  void ClearMessages() override { m_State.m_ObjectiveMessage = -1; }
  void SetLevelPopupString(i32) override {}
  void SetInGamePopupString(i32) override {}
  Result SaveHintState(CDataStream* s) override { return s->Write(&m_Hint, 4, 1) ? eOK : eFailed; }
  Result LoadHintState(CDataStream* s, u32) override { return s->Read(&m_Hint, 4, 1) ? eOK : eFailed; }
  Result SaveToolbarState(CDataStream* s) override { return s->Write(&m_Toolbar, 4, 1) ? eOK : eFailed; }
  Result LoadToolbarState(CDataStream* s, u32) override { return s->Read(&m_Toolbar, 4, 1) ? eOK : eFailed; }

  SharedInfos m_Shared{};
  C3DMath m_Math;
  std::unique_ptr<C3DEngineNull> m_pEngine;
  GameData* m_pData = nullptr;
  std::vector<std::unique_ptr<CFuzzLevel>> m_Levels;
  std::vector<std::unique_ptr<CClickableElement>> m_Tooltips;
  std::unique_ptr<CGameTimer> m_pTimer;
  ProfileWorldState m_State = {-1, -1, -1, 0, 1, -1, {0, 0}, -1, -1, -1};
  u32 m_Hint = 0, m_Toolbar = 0;

 private:
  // An element description of items items, then for a level its params
  // written by the level's own reader's layout (zeroed, no actions).
  void ReadElement(CClickableElement* element, u32 items, u32 params) {
    std::string b;
    auto put = [&b](const void* p, size_t n) { b.append(static_cast<const char*>(p), n); };
    const f32 size[2] = {1024, 768};
    const u32 head[2] = {0, items};
    put(size, 8);
    put(head, 8);
    b.append(static_cast<size_t>(items) * kItemRecordSize, '\0');
    b.append(static_cast<size_t>(items) * 2, '\0');
    if (params) {
      const u32 counts[3] = {params, 0, 0};
      put(counts, 12);
      // One param's common part with thirteen empty actions.
      b.append(static_cast<size_t>(params) * (1 + 4 + 4 + 4 + 4 + 1 + 2 + 10 + 260 + 10 + 6 + 10 + 2 + 10 + 7 + 22 + 1),
               '\0');
    }
    CMemoryStream stream(eStreamRead, b.data(), static_cast<u32>(b.size()));
    stream.Open();
    element->ReadRaw(&stream);
  }
};

}  // namespace world_fuzz
