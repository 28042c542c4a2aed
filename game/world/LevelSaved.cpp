// The level's two saved blocks of a profile: the progress block (mode,
// current param, texts, the params' text records) and the state block
// (ambient clocks and stars). Each block is read whole and checked before
// the level changes, so a refused block leaves the level as it was.
#include "engine/core/DataStream.h"
#include "game/world/LevelBase.h"

namespace {

bool Get(CDataStream* s, void* p, u32 size) { return s->Read(p, size, 1); }
bool Put(CDataStream* s, const void* p, u32 size) { return s->Write(p, size, 1); }

// The fields go one by one, 4 + 1 + 4 + 1 = 10 bytes, so the padding inside TextRef stays out of
// the profile. WriteText must keep the same order and sizes.
bool ReadText(CDataStream* s, TextRef* t) {
  return Get(s, &t->m_Id, 4) && Get(s, &t->m_bRepeat, 1) && Get(s, &t->m_Spare, 4) && Get(s, &t->m_bShown, 1);
}

bool WriteText(CDataStream* s, const TextRef& t) {
  return Put(s, &t.m_Id, 4) && Put(s, &t.m_bRepeat, 1) && Put(s, &t.m_Spare, 4) && Put(s, &t.m_bShown, 1);
}

// The five saved text records of a param, in block order.
struct ParamTexts {
  TextRef m_Texts[5];
};

// The array order is the order of the texts in the block, shared by saving and loading. Reordering
// it would put old profiles' texts in the wrong fields. p must not be null and k must be below 5.
TextRef* SavedText(LevelParam* p, u32 k) {
  TextRef* texts[5] = {&p->m_EntryText, &p->m_StartText, &p->m_ObjectiveMessage, &p->m_LeaveText,
                       &p->m_LeaveMessage};
  return texts[k];
}

bool WriteStar(CDataStream* s, const StarRecord& r) {
  return Put(s, &r.m_Position[0], 4) && Put(s, &r.m_Position[1], 4) && Put(s, &r.m_Position[2], 4) &&
         Put(s, &r.m_Flags, 4) && Put(s, &r.m_Alpha, 4);
}

bool ReadStar(CDataStream* s, StarRecord* r) {
  return Get(s, &r->m_Position[0], 4) && Get(s, &r->m_Position[1], 4) && Get(s, &r->m_Position[2], 4) &&
         Get(s, &r->m_Flags, 4) && Get(s, &r->m_Alpha, 4);
}

}  // namespace

Result CLevelBase::SaveProgress(CDataStream* stream) {
  // The base element's part comes first in the stream, and LoadProgress reads it first too.
  if (!stream || Failed(CClickableElement::SaveProgress(stream))) return eFailed;
  const u32 mode = static_cast<u32>(m_Mode), texts = GetTextCount();
  bool ok = Put(stream, &mode, 4) && Put(stream, &m_CurrentParam, 4) && Put(stream, &m_EntryText, 4) &&
            Put(stream, &texts, 4);
  for (i32 id : m_TextQueue) ok = ok && Put(stream, &id, 4);
  ok = ok && Put(stream, &m_bFinished, 1) && Put(stream, &m_bHeld, 1) && Put(stream, &m_ParamCount, 4);
  for (u32 i = 0; ok && i < m_ParamCount; ++i) {
    LevelParam* p = GetParam(i);
    // A null param makes ok false before SavedText can use it, which ends both loops and fails the
    // save.
    for (u32 k = 0; ok && k < 5; ++k) ok = p && WriteText(stream, *SavedText(p, k));
  }
  return ok ? eOK : eFailed;
}

// The mode and current param are checked like the level file's: a block
// that names a mode the level protocol lacks or a param beyond the level's
// is refused.
Result CLevelBase::LoadProgress(CDataStream* stream, u32 version) {
  if (!stream || Failed(CClickableElement::LoadProgress(stream, version))) return eFailed;
  u32 mode = 0, current = 0, textCount = 0, paramCount = 0;
  i32 entryText = -1;
  u8 finished = 0, held = 0;
  if (!Get(stream, &mode, 4) || !Get(stream, &current, 4) || !Get(stream, &entryText, 4) ||
      !Get(stream, &textCount, 4)) {
    return eFailed;
  }
  std::vector<i32> texts;
  // The ids are appended as they are read, with no room reserved from textCount. A damaged count
  // therefore ends at the first failed read instead of asking for a huge allocation.
  for (u32 i = 0; i < textCount; ++i) {
    i32 id = 0;
    if (!Get(stream, &id, 4)) return eFailed;
    if (Failed(VectorAppend(texts, id))) return eOutOfMemory;
  }
  if (!Get(stream, &finished, 1) || !Get(stream, &held, 1) || !Get(stream, &paramCount, 4)) return eFailed;
  if (paramCount != m_ParamCount || !IsLevelMode(static_cast<i32>(mode))) return eFailed;
  // With 3 params, 0 to 2 pass and 3 is refused. A level without params accepts just 0.
  if (current >= paramCount && !(paramCount == 0 && current == 0)) return eFailed;
  std::vector<ParamTexts> records;
  // paramCount already equals the level's own count here, so the block cannot choose the size of
  // this allocation.
  if (Failed(VectorResize(records, paramCount))) return eOutOfMemory;
  for (ParamTexts& r : records) {
    for (TextRef& t : r.m_Texts) {
      if (!ReadText(stream, &t)) return eFailed;
    }
  }
  // All reads and allocations are done, so no step from here on returns a failure with the level
  // half changed.
  for (u32 i = 0; i < paramCount; ++i) {
    LevelParam* p = GetParam(i);
    for (u32 k = 0; p && k < 5; ++k) *SavedText(p, k) = records[i].m_Texts[k];
  }
  m_Mode = static_cast<i32>(mode);
  m_CurrentParam = current;
  m_EntryText = entryText;
  m_TextQueue = std::move(texts);
  m_bFinished = finished;
  m_bHeld = held;
  // The progress block carries no star, so the current one is dropped. LoadState has to run after
  // this to bring it back.
  m_CurrentStar = kNoStar;
  return eOK;
}

Result CLevelBase::SaveState(CDataStream* stream) {
  if (!stream || Failed(CClickableElement::SaveState(stream))) return eFailed;
  const LevelParam* p = CurrentParam();
  bool ok = true;
  for (u32 k = 0; k < 2; ++k) {
    // The clocks belong to the level but the played flags to its current param. Without a param a
    // 0 is written, which keeps the block's layout the same.
    const u8 played = p ? p->m_Ambient[k].m_bPlayed : 0;
    ok = ok && Put(stream, &m_Ambient[k].m_Timer, 4) && Put(stream, &m_Ambient[k].m_Delay, 4) &&
         Put(stream, &played, 1);
  }
  const u16 count = static_cast<u16>(m_Stars.size());
  ok = ok && Put(stream, &count, 2) && Put(stream, &m_CurrentStar, 2);
  // The loop runs to the 16-bit count just written, so the count and the records agree.
  for (u32 i = 0; ok && i < count; ++i) ok = WriteStar(stream, m_Stars[i]);
  return ok ? eOK : eFailed;
}

Result CLevelBase::LoadState(CDataStream* stream, u32 version) {
  if (!stream || Failed(CClickableElement::LoadState(stream, version))) return eFailed;
  AmbientClock clocks[2];
  u8 played[2];
  for (u32 k = 0; k < 2; ++k) {
    if (!Get(stream, &clocks[k].m_Timer, 4) || !Get(stream, &clocks[k].m_Delay, 4) || !Get(stream, &played[k], 1))
      return eFailed;
  }
  // With 5 stars, a current star of 0 to 4 or kNoStar passes and 5 is refused. With an empty table
  // kNoStar alone passes.
  u16 count = 0, current = kNoStar;
  if (!Get(stream, &count, 2) || !Get(stream, &current, 2)) return eFailed;
  // The current star indexes the table that follows.
  if (current != kNoStar && current >= count) return eFailed;
  std::vector<StarRecord> stars;
  for (u32 i = 0; i < count; ++i) {
    StarRecord r;
    if (!ReadStar(stream, &r)) return eFailed;
    if (Failed(VectorAppend(stars, r))) return eOutOfMemory;
  }
  m_Ambient[0] = clocks[0];
  m_Ambient[1] = clocks[1];
  // The flags go to the param that is current now, so the progress has to be loaded first. Without
  // one they are dropped.
  if (LevelParam* p = CurrentParam()) {
    p->m_Ambient[0].m_bPlayed = played[0];
    p->m_Ambient[1].m_bPlayed = played[1];
  }
  m_Stars = std::move(stars);
  m_CurrentStar = current;
  return eOK;
}
