/*
 * Builds a small game world in memory and takes it down again. The constructor links one shared
 * block, a null engine, a game data block and the world object to each other, so code that starts
 * from any of them reaches the rest. Tests then add levels, tooltips and a timer, which the world
 * owns and the destructor releases before the engine and data they may use. The save and load
 * pairs stand in for hint and toolbar state with one word each.
 */
#include "tests/game/world/WorldFixture.h"

#include "game/world/Action.h"

namespace world_test {

// Old records go first, so a test may call this again with another count. A failed allocation
// returns at the assertion, before the count is raised over records that don't exist.
void CTestLevel::SetParams(u32 n) {
  FreeParamRecords();
  ASSERT_EQ(AllocParams(n), eOK);
  m_ParamCount = n;
  m_CurrentParam = 0;
  for (u32 i = 0; i < n; ++i) {
    LevelParam* p = GetParam(i);
    p->m_pEntryActions[eEntryShowItems] = new CActionShowItems(m_pSharedInfos);
    p->m_pEntryActions[eEntryHideItems] = new CActionHideItems(m_pSharedInfos);
    p->m_pEntryActions[eEntryDisableItems] = new CActionDisableItems(m_pSharedInfos);
    p->m_pEntryActions[eEntryEnableItems] = new CActionEnableItems(m_pSharedInfos);
    p->m_pEntryActions[eEntryDisableTooltips] = new CActionDisableTooltips(m_pSharedInfos);
    p->m_pEntryActions[eEntryEnableTooltips] = new CActionEnableTooltips(m_pSharedInfos);
    p->m_pLeaveActions[eLeaveDisableTooltips] = new CActionDisableTooltips(m_pSharedInfos);
    p->m_pLeaveActions[eLeaveEnableTooltips] = new CActionEnableTooltips(m_pSharedInfos);
    p->m_pLeaveActions[eLeaveSetParam] = new CActionSetParam(m_pSharedInfos);
    p->m_pLeaveActions[eLeaveShowItems] = new CActionShowItems(m_pSharedInfos);
    p->m_pLeaveActions[eLeaveHideItems] = new CActionHideItems(m_pSharedInfos);
    p->m_pLeaveActions[eLeaveDisableItems] = new CActionDisableItems(m_pSharedInfos);
    p->m_pLeaveActions[eLeaveEnableItems] = new CActionEnableItems(m_pSharedInfos);
    // A zeroed record would hold id 0 here, so sounds and texts are set to -1.
    p->m_Ambient[0].m_Sound = p->m_Ambient[1].m_Sound = -1;
    p->m_EntrySound = p->m_TimeOutSound = -1;
    p->m_EntryText.m_Id = p->m_StartText.m_Id = p->m_LeaveText.m_Id = p->m_TimeOutText.m_Id = -1;
  }
}

// Without a data block the count is dropped.
void CTestGameWorld::AddElementItems(u32 count) {
  if (m_pData) m_pData->m_ElementItemTotal += count;
}

Result CTestGameWorld::SaveHintState(CDataStream* s) {
  if (!s->Write(&hintBlock, 4, 1)) return eFailed;
  // A failed write returns before the hook, which therefore runs only once the word is in the
  // stream.
  if (onHintSaved) onHintSaved();
  return eOK;
}

Result CTestGameWorld::LoadHintState(CDataStream* s, u32) {
  // Reading into a local keeps the old block when the stream is short.
  u32 v = 0;
  if (!s->Read(&v, 4, 1)) return eFailed;
  hintBlock = v;
  return eOK;
}

Result CTestGameWorld::SaveToolbarState(CDataStream* s) { return s->Write(&toolbarBlock, 4, 1) ? eOK : eFailed; }

Result CTestGameWorld::LoadToolbarState(CDataStream* s, u32) {
  u32 v = 0;
  if (!s->Read(&v, 4, 1)) return eFailed;
  toolbarBlock = v;
  return eOK;
}

WorldFixture::WorldFixture() {
  shared = std::make_unique<SharedInfos>();
  shared->m_pMath = &math;
  // Virtual and real sizes are equal, so the ratios are 1.
  shared->m_ScreenRatio[0] = shared->m_ScreenRatio[1] = shared->m_ScreenRatio[2] = 1.0f;
  shared->m_VirtualWidth = shared->m_RealWidth = 1024;
  shared->m_VirtualHeight = shared->m_RealHeight = 768;
  shared->m_FrameFactor = 1.0;
  engine = std::make_unique<C3DEngineNull>(shared.get());
  data = NewGameData();
  shared->m_pGameData = data;
  shared->m_pWorld = &world;
  world.m_pSharedInfos = shared.get();
  world.m_pEngine = engine.get();
  world.m_pData = data;
  data->m_ReferenceSize[0] = 1024;
  data->m_ReferenceSize[1] = 768;
  data->m_GameMode = eGameNormal;
  data->m_matScene = data->m_matTimer = data->m_matMenu = data->m_matOverlay = kIdentity;
}

WorldFixture::~WorldFixture() {
  // Release runs on elements while shared block, engine and data still exist; clearing the lists
  // here, not in member destruction, keeps that order.
  for (auto& l : world.levels) l->Release();
  for (auto& t : world.tooltips) t->Release();
  if (world.timer) world.timer->Release();
  world.levels.clear();
  world.tooltips.clear();
  world.timer.reset();
  engine->Release();
  engine.reset();
  DeleteGameData(data);
}

CTestLevel* WorldFixture::AddLevel(u32 items, u32 kind, u32 levelKind) {
  // The index is the list size before the push: the first level gets 0, the second 1.
  auto level = std::make_unique<CTestLevel>(shared.get(), static_cast<u16>(world.levels.size()),
                                            static_cast<CElementHost*>(&world), levelKind);
  // ASSERT_EQ needs a void function, so a failure here is recorded and the level still returned.
  EXPECT_EQ(level->Create(), eOK);
  level->SetItems(items, kind);
  // Taken before the move empties the pointer; the world keeps ownership.
  CTestLevel* raw = level.get();
  world.levels.push_back(std::move(level));
  return raw;
}

CTestTooltip* WorldFixture::AddTooltip(u32 items, u32 flags) {
  auto t = std::make_unique<CTestTooltip>(shared.get(), static_cast<u16>(world.tooltips.size()),
                                          static_cast<CElementHost*>(&world));
  EXPECT_EQ(t->Create(), eOK);
  // Unlike a level's, the second argument sets item flags, not their kind.
  t->SetItems(items, flags);
  CTestTooltip* raw = t.get();
  world.tooltips.push_back(std::move(t));
  return raw;
}

void WorldFixture::AddTimer() {
  world.timer = std::make_unique<CGameTimer>(shared.get(), 0, static_cast<CElementHost*>(&world));
  EXPECT_EQ(world.timer->Create(), eOK);
}

}  // namespace world_test
