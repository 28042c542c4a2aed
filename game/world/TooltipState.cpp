// The saved progress of the tooltips: the element's item flags, then done,
// lock, slide and the queued texts, then the class's part (the object
// list's completion text; the zones' carried key, uses left and pending
// groups). A load reads each part whole before it changes anything of it.
#include "engine/core/Allocate.h"
#include "engine/core/DataStream.h"
#include "game/world/ObjectListTooltip.h"
#include "game/world/TooltipBase.h"
#include "game/world/ZoneTooltip.h"

namespace {

bool Get(CDataStream* s, void* p, u32 size) { return s->Read(p, size, 1); }
bool Put(CDataStream* s, const void* p, u32 size) { return s->Write(p, size, 1); }

}  // namespace

Result CTooltipBase::SaveProgress(CDataStream* stream) {
  if (!stream || Failed(CClickableElement::SaveProgress(stream))) return eFailed;
  const u32 count = GetTextCount();
  if (!Put(stream, &m_bDone, 1) || !Put(stream, &m_bLocked, 1) || !Put(stream, &m_SlideProgress, 4) ||
      !Put(stream, &m_State, 4) || !Put(stream, &count, 4))
    return eFailed;
  for (const i32 text : m_TextQueue) {
    if (!Put(stream, &text, 4)) return eFailed;
  }
  return SaveClassProgress(stream);
}

// The queue is read one id at a time, so a count the block does not back
// ends at the first short read.
Result CTooltipBase::LoadProgress(CDataStream* stream, u32 version) {
  if (!stream || Failed(CClickableElement::LoadProgress(stream, version))) return eFailed;
  u8 done = 0, locked = 0;
  f32 progress = 0.0f;
  u32 state = 0, count = 0;
  if (!Get(stream, &done, 1) || !Get(stream, &locked, 1) || !Get(stream, &progress, 4) || !Get(stream, &state, 4) ||
      !Get(stream, &count, 4))
    return eFailed;
  if (state > eTooltipClosing || !(progress >= 0.0f && progress <= 1.0f)) return eFailed;
  std::vector<i32> texts;
  for (u32 i = 0; i < count; ++i) {
    i32 text = 0;
    if (!Get(stream, &text, 4) || Failed(VectorAppend(texts, text))) return eFailed;
  }
  if (Failed(LoadClassProgress(stream))) return eFailed;
  m_bDone = done ? 1 : 0;
  m_bLocked = locked ? 1 : 0;
  m_SlideProgress = progress;
  m_State = state;
  m_TextQueue = std::move(texts);
  return eOK;
}

Result CObjectListTooltip::SaveClassProgress(CDataStream* stream) {
  return Put(stream, &m_Data.m_CompletionText, 4) ? eOK : eFailed;
}

Result CObjectListTooltip::LoadClassProgress(CDataStream* stream) {
  i32 text = 0;
  if (!Get(stream, &text, 4)) return eFailed;
  m_Data.m_CompletionText = text;
  return eOK;
}

Result CZoneTooltip::SaveClassProgress(CDataStream* stream) {
  if (!Put(stream, &m_CarriedKey, 4)) return eFailed;
  for (const ZoneEntry& e : m_Entries) {
    if (!Put(stream, &e.m_UsesLeft, 2)) return eFailed;
  }
  for (const ZoneGroup& g : m_Groups) {
    if (!Put(stream, &g.m_bPending, 2)) return eFailed;
  }
  return eOK;
}

Result CZoneTooltip::LoadClassProgress(CDataStream* stream) {
  i32 key = 0;
  if (!Get(stream, &key, 4)) return eFailed;
  std::vector<u16> uses, pending;
  if (Failed(VectorResize(uses, m_Entries.size())) || Failed(VectorResize(pending, m_Groups.size()))) return eFailed;
  for (u16& u : uses) {
    if (!Get(stream, &u, 2)) return eFailed;
  }
  for (u16& p : pending) {
    if (!Get(stream, &p, 2)) return eFailed;
  }
  m_CarriedKey = key;
  for (size_t i = 0; i < uses.size(); ++i) m_Entries[i].m_UsesLeft = uses[i];
  for (size_t i = 0; i < pending.size(); ++i) m_Groups[i].m_bPending = pending[i];
  return eOK;
}
