// The saved state of the SHOOT gallery: the slots, the score, the done
// flag and the param's failure text, checked before any of it is taken.
#include <utility>

#include "game/minigames/MiniGameFields.h"
#include "game/minigames/ShootGallery.h"

namespace {

bool ReadSlot(CFieldReader& in, u32 targets, ShootSlot* s) {
  in.U8(&s->m_Target);
  in.Bytes(s->m_Reserved1, 3);
  in.F32(&s->m_Phase);
  in.U8(&s->m_Seconds);
  in.Bytes(s->m_Reserved2, 3);
  if (!in.I32(&s->m_State)) return false;
  // A free slot keeps whatever its last target left; an occupied one
  // shows a target of the level in one of its states.
  if (s->m_Target == kFreeSlot) return true;
  if (s->m_Target >= targets || s->m_State < eTargetAppearing || s->m_State > eTargetHit || !(s->m_Phase >= 0) ||
      !(s->m_Phase <= 1))
    return in.Fail();
  return true;
}

}  // namespace

Result CShootGallery::SaveState(CByteWriter* out) const {
  for (const ShootSlot& s : m_Slots) {
    PutU8(out, s.m_Target);
    out->Bytes(s.m_Reserved1, 3);
    PutF32(out, s.m_Phase);
    PutU8(out, s.m_Seconds);
    out->Bytes(s.m_Reserved2, 3);
    PutI32(out, s.m_State);
  }
  PutI32(out, m_Score);
  PutU8(out, m_bDone);
  WriteShootText(out, m_Params.m_FailText);
  WriteStateEnd(out);
  return out->GetResult();
}

Result CShootGallery::LoadState(CDataStream* stream) {
  if (!m_bHasParams) return eFailed;
  CFieldReader in(stream);
  const u32 targets = static_cast<u32>(m_Targets.size());
  std::vector<ShootSlot> slots;
  in.Array(&slots, PlaceCount(), [targets](CFieldReader& r, ShootSlot* s) { return ReadSlot(r, targets, s); });
  i32 score = 0;
  u8 done = 0;
  MiniGameText failText;
  in.I32(&score);
  in.U8(&done);
  ReadShootText(in, &failText);
  MiniGameStateEnd end;
  ReadStateEnd(in, &end, false);
  if (!in.Ok()) return in.GetResult();
  if (score > m_Params.m_TargetScore || done > 1 || failText.m_Id < -1) return eFailed;

  m_Slots = std::move(slots);
  m_Score = score;
  m_bDone = done;
  m_Params.m_FailText = failText;
  CommitStateEnd(end);
  // Neither the spawn clock nor the score items in flight are saved.
  m_SpawnTicks = 30.0f;
  m_ScoreItems.clear();
  return eOK;
}
