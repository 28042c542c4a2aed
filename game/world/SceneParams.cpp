// The scene's life and its part of the level file: creation with the
// silhouette mesh, the assets, the release, and the scene part of every
// param after the common part, then the level's picture sizes, sweep and
// click masks. Every list grows only as far as the stream backs it, and
// every object, param and level the file names is checked against what
// exists before anything indexes with it.
#include <new>

#include "engine/3d/ElementHost.h"
#include "engine/3d/Engine3D.h"
#include "engine/3d/Object.h"
#include "engine/core/Allocate.h"
#include "engine/core/DataStream.h"
#include "engine/core/SharedInfos.h"
#include "game/world/ElementAssets.h"
#include "game/world/FieldStream.h"
#include "game/world/GameHost.h"
#include "game/world/HiddenObjectsScene.h"

namespace {

constexpr u32 kSilhouetteCreation = 0x8010;
constexpr u32 kSilhouetteRender = 0xC29;

// An action of class T read into out.
template <typename T>
Result ReadAction(CDataStream* s, SharedInfos* shared, std::unique_ptr<T>* out) {
  // The action is stored before it is read, so out owns it even when Read fails. The nothrow form
  // turns a failed allocation into a null pointer that can be reported as eOutOfMemory.
  out->reset(new (std::nothrow) T(shared));
  if (!*out) return eOutOfMemory;
  return (*out)->Read(s);
}

// What the file's indexes are checked against.
struct SceneLimits {
  u32 m_Objects;  // items of the element
  u32 m_Params;
  u32 m_Levels;   // of the construction; the count itself ends the game
};

// -1 stands for no param. Other negative values are refused before the cast, which would turn them
// into huge unsigned numbers. With 3 params, -1 and 0 to 2 pass.
bool IsParamRef(i32 v, const SceneLimits& l) { return v == -1 || (v >= 0 && static_cast<u32>(v) < l.m_Params); }
// The comparison is <= because the level count is itself a valid value. With 5 levels, 5 passes
// and 6 is refused.
bool IsLevelRef(i32 v, const SceneLimits& l) { return v == -1 || (v >= 0 && static_cast<u32>(v) <= l.m_Levels); }

// u16 count, then that many u32 object indexes, each an object of the scene.
bool ReadObjects(CDataStream* s, const SceneLimits& l, std::vector<u32>* out) {
  u16 count = 0;
  if (!GetField(s, &count, 2)) return false;
  std::vector<u32> list;
  for (u32 i = 0; i < count; ++i) {
    u32 object = 0;
    // Each index is checked before it is kept, and the list stays local until it is complete, so a
    // failure leaves out unchanged. Running out of memory also returns false here, which callers
    // report as eFailed.
    if (!GetField(s, &object, 4) || object >= l.m_Objects || Failed(VectorAppend(list, object))) return false;
  }
  *out = std::move(list);
  return true;
}

Result ReadBlock(CDataStream* s, SharedInfos* shared, const SceneLimits& l, SceneModeBlock* b) {
  // The reads are chained in file order and the first failure stops the chain, so reordering the
  // terms changes the format. m_NextMode is stored as read, because SetMode refuses a mode that
  // has no block.
  if (!GetField(s, &b->m_BurstEffect, 1) || !GetField(s, &b->m_SparkleEffect, 1) || !ReadTextRef(s, &b->m_IntroText) ||
      !ReadTextRef(s, &b->m_LeaveText) || !GetField(s, &b->m_bRandomSubset, 1) || !GetField(s, &b->m_ExtraSeconds, 4) ||
      !GetField(s, &b->m_bFlashlight, 1) || !GetField(s, &b->m_KeptByte, 1) || !GetField(s, &b->m_bGhostsClickable, 1) ||
      !GetField(s, &b->m_OtherParam, 4) || !GetField(s, &b->m_NextLevel, 4) || !GetField(s, &b->m_NextMode, 4)) {
    return eFailed;
  }
  if (!IsParamRef(b->m_OtherParam, l) || !IsLevelRef(b->m_NextLevel, l)) return eFailed;
  Result r = ReadAction(s, shared, &b->m_pDisableTooltips);
  if (Succeeded(r)) r = ReadAction(s, shared, &b->m_pEnableTooltips);
  if (Failed(r)) return r;
  return ReadObjects(s, l, &b->m_Objects) ? eOK : eFailed;
}

// n bytes, one per object.
bool ReadBytes(CDataStream* s, u32 n, std::vector<u8>* out) {
  // The file holds no count here: n comes from the element. The read is skipped for n = 0, where
  // data() may be null and there is nothing to fetch.
  return Succeeded(VectorAssign(*out, n, u8{0})) && (n == 0 || s->Read(out->data(), 1, n));
}

// The six actions of a branch, in file order.
Result ReadBranchActions(CDataStream* s, SharedInfos* shared, QuizBranch* b) {
  // The file order comes from the sequence of make calls, while the enum value picks the slot.
  // Changing the enum moves the slots but not the bytes expected from the stream.
  std::unique_ptr<CAction>* a = b->m_pActions;
  auto make = [&](CAction* action, u32 slot) -> Result {
    // The branch takes ownership before the null test and before Read, so an action that fails to
    // read is still deleted with its branch.
    a[slot].reset(action);
    if (!action) return eOutOfMemory;
    return action->Read(s);
  };
  Result r = make(new (std::nothrow) CActionNotifyTooltip(shared), eBranchNotifyTooltip);
  if (Succeeded(r)) r = make(new (std::nothrow) CActionShowItems(shared), eBranchShowItems);
  if (Succeeded(r)) r = make(new (std::nothrow) CActionHideItems(shared), eBranchHideItems);
  if (Succeeded(r)) r = make(new (std::nothrow) CActionDisableItems(shared), eBranchDisableItems);
  if (Succeeded(r)) r = make(new (std::nothrow) CActionEnableItems(shared), eBranchEnableItems);
  if (Succeeded(r)) r = make(new (std::nothrow) CActionSetParam(shared), eBranchSetParam);
  return r;
}

// The branch after its text: other param, next level, sound.
bool ReadBranchEnd(CDataStream* s, const SceneLimits& l, QuizBranch* b) {
  // Both references are checked only after all three fields are read, since the terms run from
  // left to right.
  return GetField(s, &b->m_OtherParam, 4) && GetField(s, &b->m_NextLevel, 4) && GetField(s, &b->m_Sound, 2) &&
         IsParamRef(b->m_OtherParam, l) && IsLevelRef(b->m_NextLevel, l);
}

Result ReadQuiz(CDataStream* s, SharedInfos* shared, const SceneLimits& l, SceneParam* p) {
  if (!GetField(s, &p->m_QuizQuestion, 4) || !GetField(s, &p->m_QuizLayout, 4)) return eFailed;
  for (QuizAnswer& a : p->m_Answers) {
    if (!GetField(s, &a.m_Text, 4) || !GetField(s, &a.m_bRight, 1) || !GetField(s, &a.m_Right.m_Text, 4)) return eFailed;
    // Only a right answer has actions stored for its right branch, while the wrong branch always
    // has its six. A right answer thus reads twelve actions and a wrong one six. QuizOnAnswer uses
    // the right branch only when m_bRight is set, so the slots left empty are not needed.
    if (a.m_bRight) {
      const Result r = ReadBranchActions(s, shared, &a.m_Right);
      if (Failed(r)) return r;
    }
    if (!ReadBranchEnd(s, l, &a.m_Right) || !GetField(s, &a.m_Wrong.m_Text, 4)) return eFailed;
    const Result r = ReadBranchActions(s, shared, &a.m_Wrong);
    if (Failed(r)) return r;
    if (!ReadBranchEnd(s, l, &a.m_Wrong)) return eFailed;
  }
  return eOK;
}

Result ReadAliases(CDataStream* s, const SceneLimits& l, SceneParam* p) {
  // Both tables get one entry per object and the file gives no count for them. All alias lists
  // come first, then all reveal lists, so the two loops below cannot be merged.
  if (Failed(VectorResize(p->m_Aliases, l.m_Objects)) || Failed(VectorResize(p->m_Reveals, l.m_Objects))) {
    return eOutOfMemory;
  }
  for (AliasList& a : p->m_Aliases) {
    if (!GetField(s, &a.m_bUnlisted, 1) || !ReadObjects(s, l, &a.m_Objects)) return eFailed;
  }
  for (RevealList& r : p->m_Reveals) {
    if (!GetField(s, &r.m_Kept, 2) || !ReadObjects(s, l, &r.m_Objects)) return eFailed;
  }
  return eOK;
}

// One param's scene part, in file order.
Result ReadSceneParam(CDataStream* s, SharedInfos* shared, const SceneLimits& l, SceneParam* p) {
  if (!GetField(s, &p->m_ToolbarLimit, 4) || !GetField(s, &p->m_SubsetSize, 4) || !GetField(s, &p->m_StartMode, 4)) return eFailed;
  Result r = ReadAction(s, shared, &p->m_pClickableActions);
  if (Failed(r)) return r;
  if (!GetField(s, &p->m_FollowUpParam, 4) || !GetField(s, &p->m_FollowUpLevel, 4) || !GetField(s, &p->m_FollowUpMode, 4) ||
      !ReadTextRef(s, &p->m_FollowUpText) || !IsParamRef(p->m_FollowUpParam, l) ||
      !IsLevelRef(p->m_FollowUpLevel, l)) {
    return eFailed;
  }
  // This field has no place in the stream, so it is set here instead of read.
  p->m_FollowUpBurst = 0;
  r = ReadAction(s, shared, &p->m_pNoDrawActions);
  // The loop condition carries the result of the action read above, so no block is read after a
  // failure, and the first block that fails ends the loop with its own error.
  for (u32 k = 0; Succeeded(r) && k < kSceneSearchModes; ++k) r = ReadBlock(s, shared, l, &p->m_Blocks[k]);
  if (Failed(r)) return r;
  const u32 n = l.m_Objects;
  if (!ReadBytes(s, n, &p->m_NoBurst) || !ReadBytes(s, n, &p->m_Sparkling)) return eFailed;
  r = ReadAliases(s, l, p);
  if (Failed(r)) return r;
  if (!GetField(s, &p->m_GhostSound, 2) || !GetField(s, &p->m_GhostSparkle, 1) || !GetField(s, &p->m_GhostBurst, 1)) return eFailed;
  r = ReadQuiz(s, shared, l, p);
  if (Failed(r)) return r;
  for (u16& sound : p->m_FoundSounds) {
    if (!GetField(s, &sound, 2)) return eFailed;
  }
  for (u16& sound : p->m_ListCompleteSounds) {
    if (!GetField(s, &sound, 2)) return eFailed;
  }
  // These three arrays hold running state and take nothing from the stream. They are sized here to
  // one entry per object, so SetMode and ForgetSparkles can refill them without allocating.
  if (Failed(VectorAssign(p->m_SparkleRemoved, n, u8{0})) ||
      Failed(VectorAssign(p->m_Sparkles, n, static_cast<CParticule*>(nullptr))) ||
      Failed(VectorAssign(p->m_RevealCounters, n, u16{0}))) {
    return eOutOfMemory;
  }
  return eOK;
}

}  // namespace

CHiddenObjectsScene::CHiddenObjectsScene(SharedInfos* shared, u16 index, CElementHost* host)
    : CLevelWithParams<SceneParam>(shared, index, host) {
  m_Kind = eLevelScene;
}

// The records own their actions and lists; the mesh goes back in Release.
CHiddenObjectsScene::~CHiddenObjectsScene() = default;

Result CHiddenObjectsScene::Create() {
  if (Failed(CLevelBase::Create())) return eFailed;
  C3DEngine* engine = m_pHost ? m_pHost->GetEngine() : nullptr;
  // Only the mesh object is made here; LoadAssets fills it from the level's file. Create must
  // therefore succeed first, as LoadAssets fails on a null mesh.
  m_pSilhouetteMesh = engine ? engine->CreateObject(kSilhouetteCreation, kSilhouetteRender) : nullptr;
  return m_pSilhouetteMesh ? eOK : eFailed;
}

Result CHiddenObjectsScene::Release() {
  // The result of the base class is kept but not acted on, so the mesh and lists are given up even
  // when the base release fails.
  const Result r = CLevelBase::Release();
  C3DEngine* engine = m_pHost ? m_pHost->GetEngine() : nullptr;
  if (engine && m_pSilhouetteMesh) engine->ReleaseObject(m_pSilhouetteMesh);
  // Cleared so that a second Release does not hand the same mesh back to the engine again.
  m_pSilhouetteMesh = nullptr;
  m_PictureSizes = {};
  m_Masks = {};
  return r;
}

Result CHiddenObjectsScene::LoadAssets() {
  if (Failed(CLevelBase::LoadAssets())) return eFailed;
  char16_t name[kMaxPath];
  // The order of the terms matters: the mesh must exist and the name must be formatted before the
  // load uses either.
  if (!m_pSilhouetteMesh || Failed(FormatElementFile(m_pSharedInfos, u"level", m_Index, u".sil.3dx", name)) ||
      Failed(LoadObjectFromPacker(m_pSilhouetteMesh, name))) {
    return eFailed;
  }
  return eOK;
}

Result CHiddenObjectsScene::UnloadAssets() {
  const Result r = CLevelBase::UnloadAssets();
  // The mesh's own Release is called and the pointer is kept, because LoadAssets needs it again
  // for the next load. Handing the object back to the engine is left to the scene's Release.
  if (m_pSilhouetteMesh) m_pSilhouetteMesh->Release();
  return r;
}

Result CHiddenObjectsScene::ReadRaw(CDataStream* stream) {
  // Cleared before the first read, so a load that fails halfway does not leave the sizes or masks
  // of an earlier one behind.
  m_PictureSizes = {};
  m_Masks = {};
  m_bSweep = m_bSweepPlayed = 0;
  if (Failed(CLevelBase::ReadRaw(stream))) return eFailed;
  // Taken after the base read, so that the scene part is checked against the counts of the level
  // just read.
  const SceneLimits limits = {GetItemCount(), m_ParamCount, Host().GetLevelCount()};
  // ListModeKeys uses these values to index the alias table, which has exactly one entry per
  // object, so one value out of range fails the whole load.
  for (u16 object : m_ItemIndexes) {
    if (object >= limits.m_Objects) return eFailed;
  }
  for (u32 i = 0; i < m_ParamCount; ++i) {
    const Result r = ReadSceneParam(stream, m_pSharedInfos, limits, GetRecord(i));
    if (Failed(r)) return r;
  }
  std::vector<CVector2> sizes;
  // One size per object, again without a count in the file. ListModeKeys passes them to the
  // toolbar by object index, so their order must match the items.
  for (u32 i = 0; i < limits.m_Objects; ++i) {
    CVector2 size;
    if (!GetField(stream, &size.x, 4) || !GetField(stream, &size.y, 4)) return eFailed;
    if (Failed(VectorAppend(sizes, size))) return eOutOfMemory;
  }
  u8 maskCount = 0;
  // A nonzero m_bSweepPlayed in the file keeps SetMode from starting the sweep, even if m_bSweep
  // is set.
  if (!GetField(stream, &m_bSweep, 1) || !GetField(stream, &m_bSweepPlayed, 1) || !GetField(stream, &maskCount, 1)) return eFailed;
  std::vector<ClickMask> masks;
  // The mask count is one byte, so at most 255 empty masks are made at once.
  if (Failed(VectorResize(masks, maskCount))) return eOutOfMemory;
  for (ClickMask& mask : masks) {
    u32 words = 0;
    if (!GetField(stream, &words, 4)) return eFailed;
    // The word count is 32 bits wide, so words are appended as they arrive. A count of 0xFFFFFFFF
    // then fails at the end of the stream instead of asking for about 16 GB up front.
    for (u32 w = 0; w < words; ++w) {
      u32 word = 0;
      if (!GetField(stream, &word, 4)) return eFailed;
      if (Failed(VectorAppend(mask.m_Words, word))) return eOutOfMemory;
    }
  }
  // The members receive the lists only when everything has been read.
  m_PictureSizes = std::move(sizes);
  m_Masks = std::move(masks);
  return eOK;
}

i32 CHiddenObjectsScene::GetStartMode(u32 param) {
  const SceneParam* p = GetRecord(param);
  return p ? p->m_StartMode : eModeArrows;
}

// Only search modes have a block. Any other mode, or a missing record, gives the arrows mode, the
// same fallback as NextMode.
i32 CHiddenObjectsScene::GetNextMode(u32 param, i32 mode) {
  const SceneParam* p = GetRecord(param);
  return p && IsSearchMode(mode) ? p->m_Blocks[mode].m_NextMode : eModeArrows;
}

// The new value counts the next time the mode is entered: in a timed game SetMode passes it to
// StartTimer, which adds the time per object. With 30 extra seconds and 12 objects at 5 seconds
// each, the timer starts at 90.
void CHiddenObjectsScene::SetExtraSeconds(u32 param, i32 mode, i32 seconds) {
  if (SceneParam* p = GetRecord(param); p && IsSearchMode(mode)) p->m_Blocks[mode].m_ExtraSeconds = seconds;
}

// Returns null when memory runs out. The caller receives a bare object that still needs Create
// before its assets can be loaded.
CLevelBase* CreateHiddenObjectsScene(SharedInfos* shared, u16 index, CElementHost* host) {
  return new (std::nothrow) CHiddenObjectsScene(shared, index, host);
}
