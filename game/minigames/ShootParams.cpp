/*
 * Reads, checks and writes the shooting game's part of a level as a plain run of fields without
 * tags, so the order of the calls is the format itself. ReadShootPart takes the target count, the
 * targets and their centres first and checks the targets before any param, because a param's kind
 * map has its length from that count and its check needs the target list. The writers repeat the
 * same order, so a field added, moved or resized on one side has to change the same way on the
 * other.
 */
#include "game/minigames/ShootParams.h"

#include <cmath>
#include <utility>

#include "game/minigames/MiniGameFields.h"

// Only the last read's result is returned. A caller that reads more fields around it asks the
// reader itself afterwards, as the gallery's LoadState does with Ok.
bool ReadShootText(CFieldReader& in, MiniGameText* text) {
  in.I32(&text->m_Id);
  in.U8(&text->m_bRepeat);
  in.I32(&text->m_Spare);
  return in.U8(&text->m_bShown);
}

void WriteShootText(CByteWriter* out, const MiniGameText& text) {
  PutI32(out, text.m_Id);
  PutU8(out, text.m_bRepeat);
  PutI32(out, text.m_Spare);
  PutU8(out, text.m_bShown);
}

namespace {

bool ReadKind(CFieldReader& in, ShootKind* k) {
  in.I32(&k->m_EscapeValue);
  in.I32(&k->m_HitValue);
  in.U8(&k->m_Burst);
  in.U16(&k->m_HitSound);
  in.F32(&k->m_FadeInSeconds);
  in.F32(&k->m_FadeOutSeconds);
  ReadShootText(in, &k->m_HelpText);
  return in.U8(&k->m_SampleTarget);
}

// The target count comes in as an argument because the param does not store it, yet the kind map
// cannot be read without it. The read order is not the order of the struct's members.
bool ReadParams(CFieldReader& in, u32 targets, ShootParams* p) {
  in.U8(&p->m_bGridMode);
  in.U8(&p->m_GridColumns);
  in.U8(&p->m_GridRows);
  in.F32(&p->m_GridTop);
  in.Name(p->m_TargetTextureName);
  in.U8(&p->m_SpawnDelayMin);
  in.U8(&p->m_SpawnDelayMax);
  in.U8(&p->m_SpawnCountBound);
  in.U8(&p->m_ShowTimeMin);
  in.U8(&p->m_ShowTimeMax);
  in.U32(&p->m_Reserved2);
  in.I32(&p->m_NextParam);
  in.I32(&p->m_NextLevel);
  in.I32(&p->m_Reserved1);
  in.I32(&p->m_TargetScore);
  in.I32(&p->m_SolveBonus);
  in.I32(&p->m_FailLimit);
  in.F32(&p->m_SolveFlightTime);
  in.U16(&p->m_ClickSound);
  in.U16(&p->m_MissSound);
  in.U16(&p->m_WinSound);
  u8 kinds = 0;
  in.U8(&kinds);
  // The count is one byte, so a param has at most 255 kinds and a one-byte entry of the kind map
  // can name each of them.
  in.Array(&p->m_Kinds, kinds, ReadKind);
  in.Array(&p->m_KindMap, targets, [](CFieldReader& r, u8* v) { return r.U8(v); });
  ReadShootText(in, &p->m_FailText);
  return in.U16(&p->m_HintReward);
}

bool ReadTarget(CFieldReader& in, ShootTarget* t) {
  in.U32(&t->m_Item);
  in.U8(&t->m_bMayAppear);
  // The reserved bytes are kept rather than skipped, so that WriteShootPart can put the same ones
  // back.
  return in.Bytes(t->m_Reserved, 3);
}

bool ReadPoint(CFieldReader& in, ShootPoint* c) {
  in.F32(&c->m_X);
  in.F32(&c->m_Y);
  return in.F32(&c->m_Z);
}

}  // namespace

// At most 254 targets pass, with indexes 0 to 253.
Result ValidateShootTargets(const std::vector<ShootTarget>& targets) {
  // A slot names its target in a byte whose last value means free.
  if (targets.size() >= 255) return eFailed;
  // A spawn draws targets until one may appear: without one it never ends.
  for (const ShootTarget& t : targets)
    if (t.m_bMayAppear) return eOK;
  // An empty list ends here too.
  return eFailed;
}

Result ValidateShootParams(const ShootParams& p, const std::vector<ShootTarget>& targets, u32 paramCount) {
  // A 4 by 3 grid gives 12 places whatever the number of targets; a grid with no columns or no
  // rows gives none and is refused.
  if (p.m_KindMap.size() != targets.size() || p.PlaceCount(static_cast<u32>(targets.size())) == 0) return eFailed;
  for (u8 kind : p.m_KindMap)
    if (kind >= p.m_Kinds.size()) return eFailed;
  // The sample target is checked even for a kind without a help page, so its index must name a
  // target in that case as well.
  for (const ShootKind& k : p.m_Kinds)
    if (!IsFiniteNonNegative(k.m_FadeInSeconds) || !IsFiniteNonNegative(k.m_FadeOutSeconds) ||
        k.m_SampleTarget >= targets.size())
      return eFailed;
  // Equal bounds pass: 3 and 3 is accepted, 4 and 3 is refused.
  if (p.m_SpawnDelayMax < p.m_SpawnDelayMin || p.m_ShowTimeMax < p.m_ShowTimeMin) return eFailed;
  // The score starts at 0 and is never let past the target: a target
  // below 0 would leave it past from the start.
  if (p.m_TargetScore < 0) return eFailed;
  if (!IsFiniteNonNegative(p.m_SolveFlightTime) || !std::isfinite(p.m_GridTop) || p.m_FailText.m_Id < -1)
    return eFailed;
  return NextFieldsValid(p.m_NextParam, p.m_NextLevel, paramCount) ? eOK : eFailed;
}

Result ReadShootPart(CDataStream* stream, u32 paramCount, ShootLevelPart* out) {
  CFieldReader in(stream);
  ShootLevelPart part;
  u32 targets = 0;
  in.U32(&targets);
  in.Array(&part.m_Targets, targets, ReadTarget);
  in.Array(&part.m_Centres, targets, ReadPoint);
  in.F32(&part.m_ProgressX);
  in.F32(&part.m_ProgressY);
  // This has to come before the params, whose check compares against these targets. Ok is asked
  // first because a failed read may have left the list incomplete.
  if (in.Ok() && Failed(ValidateShootTargets(part.m_Targets))) in.Fail();
  in.Params(
      &part.m_Params, paramCount, [targets](CFieldReader& r, ShootParams* p) { return ReadParams(r, targets, p); },
      [&](const ShootParams& p) { return ValidateShootParams(p, part.m_Targets, paramCount); });
  return in.Finish(std::move(part), out);
}

// Checks nothing itself. The one count written here serves the centres and each kind map too, so
// they must be as long as the target list. The number of params is not written, so the reader's
// caller has to know it.
void WriteShootPart(CByteWriter* out, const ShootLevelPart& part) {
  PutU32(out, static_cast<u32>(part.m_Targets.size()));
  for (const ShootTarget& t : part.m_Targets) {
    PutU32(out, t.m_Item);
    PutU8(out, t.m_bMayAppear);
    out->Bytes(t.m_Reserved, 3);
  }
  for (const ShootPoint& c : part.m_Centres) {
    PutF32(out, c.m_X);
    PutF32(out, c.m_Y);
    PutF32(out, c.m_Z);
  }
  PutF32(out, part.m_ProgressX);
  PutF32(out, part.m_ProgressY);
  for (const ShootParams& p : part.m_Params) {
    PutU8(out, p.m_bGridMode);
    PutU8(out, p.m_GridColumns);
    PutU8(out, p.m_GridRows);
    PutF32(out, p.m_GridTop);
    PutName(out, p.m_TargetTextureName);
    // Same order as the five single reads in ReadParams.
    const u8 timings[5] = {p.m_SpawnDelayMin, p.m_SpawnDelayMax, p.m_SpawnCountBound, p.m_ShowTimeMin,
                           p.m_ShowTimeMax};
    out->Bytes(timings, sizeof timings);
    PutU32(out, p.m_Reserved2);
    for (i32 v : {p.m_NextParam, p.m_NextLevel, p.m_Reserved1, p.m_TargetScore, p.m_SolveBonus, p.m_FailLimit})
      PutI32(out, v);
    PutF32(out, p.m_SolveFlightTime);
    PutU16(out, p.m_ClickSound);
    PutU16(out, p.m_MissSound);
    PutU16(out, p.m_WinSound);
    // Holds for up to 255 kinds, the most one byte can count.
    PutU8(out, static_cast<u8>(p.m_Kinds.size()));
    for (const ShootKind& k : p.m_Kinds) {
      PutI32(out, k.m_EscapeValue);
      PutI32(out, k.m_HitValue);
      PutU8(out, k.m_Burst);
      PutU16(out, k.m_HitSound);
      PutF32(out, k.m_FadeInSeconds);
      PutF32(out, k.m_FadeOutSeconds);
      WriteShootText(out, k.m_HelpText);
      PutU8(out, k.m_SampleTarget);
    }
    out->Bytes(p.m_KindMap.data(), p.m_KindMap.size());
    WriteShootText(out, p.m_FailText);
    PutU16(out, p.m_HintReward);
  }
}
