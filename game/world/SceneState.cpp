// The scene's saved blocks: the progress after the level's (follow-up,
// texts, sparkle and reveal records of every param) and the state. The
// progress is read whole and checked before the scene changes.
#include "engine/core/Allocate.h"
#include "engine/core/DataStream.h"
#include "game/world/FieldStream.h"
#include "game/world/GameHost.h"
#include "game/world/HiddenObjectsScene.h"

namespace {

// One param's saved records, as read before they replace the param's.
struct SavedSceneParam {
  TextRef m_FollowUpText;
  u8 m_FollowUpBurst;
  TextRef m_Texts[kSceneSearchModes][3];  // objective, intro, leave
  std::vector<u8> m_SparkleRemoved;
  std::vector<u16> m_RevealCounters;
};

// Saving and loading both go through this order, which keeps the texts matched to their fields. k
// must be 0 to 2; it is not checked. The pointer leads into the block itself, so writing through
// it changes the param.
TextRef* BlockText(SceneModeBlock& b, u32 k) {
  TextRef* texts[3] = {&b.m_ObjectiveMessage, &b.m_IntroText, &b.m_LeaveText};
  return texts[k];
}

}  // namespace

// LoadProgress reads the same sequence, so a field added or moved here must change there too. The
// first failed write ends all the loops through ok, which leaves the stream partly written.
Result CHiddenObjectsScene::SaveProgress(CDataStream* stream) {
  if (Failed(CLevelBase::SaveProgress(stream))) return eFailed;
  const u32 objects = GetItemCount();
  bool ok = PutField(stream, &m_FollowUpObject, 4) && PutField(stream, &m_bBusy, 1) && PutField(stream, &m_bFollowUpVisible, 1) &&
            PutField(stream, &m_ParamCount, 4);
  for (u32 i = 0; ok && i < m_ParamCount; ++i) {
    SceneParam* p = GetRecord(i);
    ok = p && WriteTextRef(stream, p->m_FollowUpText) && PutField(stream, &p->m_FollowUpBurst, 1);
    for (u32 b = 0; ok && b < kSceneSearchModes; ++b) {
      for (u32 k = 0; ok && k < 3; ++k) ok = WriteTextRef(stream, *BlockText(p->m_Blocks[b], k));
    }
    for (u32 j = 0; ok && j < objects; ++j) {
      // A vector shorter than the item count is filled up with zeros, because the loader expects
      // one record per item. With 5 items, a param has 5 removal bytes followed by 5 counters of 2
      // bytes.
      const u8 removed = j < p->m_SparkleRemoved.size() ? p->m_SparkleRemoved[j] : 0;
      ok = PutField(stream, &removed, 1);
    }
    for (u32 j = 0; ok && j < objects; ++j) {
      const u16 counter = j < p->m_RevealCounters.size() ? p->m_RevealCounters[j] : 0;
      ok = PutField(stream, &counter, 2);
    }
  }
  return ok ? eOK : eFailed;
}

// The param count must be the level's: the level's block before it has
// checked that already, so a mismatch here is a damaged block.
Result CHiddenObjectsScene::LoadProgress(CDataStream* stream, u32 version) {
  m_QuizChoice = kNoQuizChoice;
  if (Failed(CLevelBase::LoadProgress(stream, version))) return eFailed;
  i32 followUp = -1;
  u8 busy = 0, visible = 1;
  u32 params = 0;
  if (!GetField(stream, &followUp, 4) || !GetField(stream, &busy, 1) || !GetField(stream, &visible, 1) || !GetField(stream, &params, 4)) {
    return eFailed;
  }
  const u32 objects = GetItemCount();
  // -1 stands for no follow-up object and passes. With 12 items, 11 is the highest index accepted
  // and 12 fails.
  if (params != m_ParamCount || (followUp != -1 && (followUp < 0 || static_cast<u32>(followUp) >= objects))) {
    return eFailed;
  }
  std::vector<SavedSceneParam> saved;
  // Sized only after the count has matched the level's, so a damaged count can't ask for a huge
  // allocation.
  if (Failed(VectorResize(saved, params))) return eOutOfMemory;
  for (SavedSceneParam& s : saved) {
    if (!ReadTextRef(stream, &s.m_FollowUpText) || !GetField(stream, &s.m_FollowUpBurst, 1)) return eFailed;
    for (auto& block : s.m_Texts) {
      for (TextRef& t : block) {
        if (!ReadTextRef(stream, &t)) return eFailed;
      }
    }
    // The raw reads below write straight into these buffers, so both need their full size first.
    if (Failed(VectorAssign(s.m_SparkleRemoved, objects, u8{0})) ||
        Failed(VectorAssign(s.m_RevealCounters, objects, u16{0}))) {
      return eOutOfMemory;
    }
    // An empty vector may have no buffer, so with no items nothing is read. Otherwise each call
    // takes in one go the records that SaveProgress wrote one at a time.
    if (objects != 0 && (!stream->Read(s.m_SparkleRemoved.data(), 1, objects) ||
                         !stream->Read(s.m_RevealCounters.data(), 2, objects))) {
      return eFailed;
    }
  }
  // No step from here on returns a failure, so a block rejected above leaves the param records and
  // the three follow-up and busy fields as they were.
  for (u32 i = 0; i < params; ++i) {
    SceneParam* p = GetRecord(i);
    if (!p) continue;
    SavedSceneParam& s = saved[i];
    p->m_FollowUpText = s.m_FollowUpText;
    p->m_FollowUpBurst = s.m_FollowUpBurst;
    for (u32 b = 0; b < kSceneSearchModes; ++b) {
      for (u32 k = 0; k < 3; ++k) *BlockText(p->m_Blocks[b], k) = s.m_Texts[b][k];
    }
    // Both vectors now have exactly one entry per item, even if the param's own were shorter
    // before. The saved copy is not used again, so it can be moved from.
    p->m_SparkleRemoved = std::move(s.m_SparkleRemoved);
    p->m_RevealCounters = std::move(s.m_RevealCounters);
  }
  m_FollowUpObject = followUp;
  m_bBusy = busy;
  m_bFollowUpVisible = visible;
  return eOK;
}

Result CHiddenObjectsScene::SaveState(CDataStream* stream) { return CLevelBase::SaveState(stream); }

Result CHiddenObjectsScene::LoadState(CDataStream* stream, u32 version) {
  if (Failed(CLevelBase::LoadState(stream, version))) return eFailed;
  const SceneParam* p = CurrentSceneParam();
  // The quiz is prepared again here instead of being read from the stream; a question of -1 means
  // there is none to prepare.
  if (m_Mode == eModeQuizz && p && p->m_QuizQuestion != -1) {
    SetQuizFade(0.0f);
    QuizPrepare();
  }
  // The particles go first, because AttachSparkles only overwrites the stored pointers and removes
  // no particle itself. Without this, old pulses would stay beside the new ones.
  Host().ClearParticles();
  ForgetSparkles();
  AttachSparkles();
  return eOK;
}
