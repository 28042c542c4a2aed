/*
 * Match3Params records are read from and written to the level stream field by field, and each one
 * read is validated before the part is handed over. ReadParams and WriteMatch3Part list the same
 * fields in the same order, so a field added to one must be added at the same place in the other.
 * The number of params is not in this part; the caller passes it in, and it also bounds the
 * next-param links.
 */
#include "game/minigames/Match3Params.h"

#include <cmath>
#include <utility>

#include "game/minigames/MiniGameFields.h"
#include "game/minigames/MiniGameModel.h"

// Sums of byte fields are taken as u32 so they cannot wrap. With a 4 x 4 atlas of 16 frames, a
// first kind of 10 allows 6 kinds (10 to 15), while 7 are refused.
Result ValidateMatch3Params(const Match3Params& p, u32 paramCount) {
  const u32 columns = p.m_BoardColumns, rows = p.m_BoardRows;
  // A board on which no line of three fits, or without a way to move a
  // gem, never has a move: it would be dealt again for ever.
  if (columns == 0 || rows == 0 || (columns < 3 && rows < 3)) return eFailed;
  // Bits above the three known options are refused, and so is one-cell (2) alone, which limits a
  // shift but permits no move by itself.
  if ((p.m_Options & ~7u) != 0 || (p.m_Options & (eMatch3OptionShift | eMatch3OptionSwap)) == 0) return eFailed;
  // Every gem kind is a frame of the atlas.
  if (p.m_GemKindCount == 0 || u32{p.m_FirstGemKind} + p.m_GemKindCount > p.AtlasFrames()) return eFailed;
  // The hint delay only has to be finite, so a negative one passes; the flight time must also not
  // be below zero.
  if (!std::isfinite(p.m_HintDelay) || !IsFiniteNonNegative(p.m_ScoreFlightTime)) return eFailed;
  // Removed gems score: a score that never grows, or shrinks, is refused.
  if (p.m_TargetScore < 0 || p.m_PointsPerGem <= 0) return eFailed;
  return NextFieldsValid(p.m_NextParam, p.m_NextLevel, paramCount) ? eOK : eFailed;
}

namespace {

// Results of the single reads are not tested, as a failure stays with the reader and shows in the
// last one.
bool ReadParams(CFieldReader& in, Match3Params* p) {
  in.U8(&p->m_AtlasColumns);
  in.U8(&p->m_AtlasRows);
  in.U8(&p->m_BoardColumns);
  in.U8(&p->m_BoardRows);
  in.U8(&p->m_GemKindCount);
  in.U8(&p->m_FirstGemKind);
  in.U8(&p->m_Options);
  in.U32(&p->m_SelectedColor);
  in.Name(p->m_AtlasName);
  in.U8(&p->m_bDrawBoard);
  in.U8(&p->m_HintParticule);
  in.F32(&p->m_HintDelay);
  // The stream order is not the struct order: this field comes before m_NextParam here but after
  // m_ScoreFlightTime in Match3Params.
  in.F32(&p->m_Reserved2);
  in.I32(&p->m_NextParam);
  in.I32(&p->m_NextLevel);
  in.I32(&p->m_Reserved1);
  in.I32(&p->m_PointsPerGem);
  in.I32(&p->m_TargetScore);
  in.I32(&p->m_HelpValue);
  in.F32(&p->m_ScoreFlightTime);
  in.U16(&p->m_ClickSound);
  in.U16(&p->m_WinSound);
  in.U16(&p->m_RemoveSound);
  return in.U16(&p->m_HintReward);
}

}  // namespace

Result ReadMatch3Part(CDataStream* stream, u32 paramCount, Match3LevelPart* out) {
  CFieldReader in(stream);
  // Fields collect in a local part, and out is reached only through Finish.
  Match3LevelPart part;
  in.U32(&part.m_PictureItem);
  in.U32(&part.m_BoardItem);
  in.F32(&part.m_ProgressX);
  in.F32(&part.m_ProgressY);
  in.Params(&part.m_Params, paramCount, ReadParams, [paramCount](const Match3Params& p) {
    return ValidateMatch3Params(p, paramCount);
  });
  return in.Finish(std::move(part), out);
}

void WriteMatch3Part(CByteWriter* out, const Match3LevelPart& part) {
  PutU32(out, part.m_PictureItem);
  PutU32(out, part.m_BoardItem);
  PutF32(out, part.m_ProgressX);
  PutF32(out, part.m_ProgressY);
  for (const Match3Params& p : part.m_Params) {
    // The seven leading byte fields go out as one block, in the order in which ReadParams takes
    // them one by one.
    const u8 head[7] = {p.m_AtlasColumns, p.m_AtlasRows,    p.m_BoardColumns, p.m_BoardRows,
                        p.m_GemKindCount, p.m_FirstGemKind, p.m_Options};
    out->Bytes(head, sizeof head);
    PutU32(out, p.m_SelectedColor);
    PutName(out, p.m_AtlasName);
    PutU8(out, p.m_bDrawBoard);
    PutU8(out, p.m_HintParticule);
    PutF32(out, p.m_HintDelay);
    PutF32(out, p.m_Reserved2);
    PutI32(out, p.m_NextParam);
    PutI32(out, p.m_NextLevel);
    PutI32(out, p.m_Reserved1);
    PutI32(out, p.m_PointsPerGem);
    PutI32(out, p.m_TargetScore);
    PutI32(out, p.m_HelpValue);
    PutF32(out, p.m_ScoreFlightTime);
    PutU16(out, p.m_ClickSound);
    PutU16(out, p.m_WinSound);
    PutU16(out, p.m_RemoveSound);
    PutU16(out, p.m_HintReward);
  }
}
