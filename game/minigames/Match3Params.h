// The MATCH3 part of a level file: the board and progress items of the
// level, then one Match3Params per param, read and written field by field.
// A param that could not be played is refused when it is read: no gem
// kind, kinds beyond the gem atlas, no way to move a gem, a board on which
// no line of three fits, a score that does not grow.
#pragma once

#include <vector>

#include "engine/3d/ByteWriter.h"
#include "engine/core/Result.h"
#include "engine/core/Types.h"

class CDataStream;

enum : u8 {
  eMatch3OptionShift = 1,    // rows and columns can be shifted
  eMatch3OptionOneCell = 2,  // a shift moves one cell at most
  eMatch3OptionSwap = 4,     // two neighbouring gems can be swapped
};

struct Match3Params {
  u8 m_AtlasColumns = 0;   // frames across the gem picture
  u8 m_AtlasRows = 0;      // frames down the gem picture
  u8 m_BoardColumns = 0;   // C
  u8 m_BoardRows = 0;      // R
  u8 m_GemKindCount = 0;   // K
  u8 m_FirstGemKind = 0;   // F: gems are F to F + K - 1
  u8 m_Options = 0;        // eMatch3* bits
  u32 m_SelectedColor = 0; // ARGB of the selected gem
  char m_AtlasName[kMaxPath] = {};
  u8 m_bDrawBoard = 0;     // draw the board item under the gems
  u8 m_HintParticule = 0;  // particle kind of the hint star, less 16
  f32 m_HintDelay = 0;     // idle ticks before a hint star
  i32 m_NextParam = -1;
  i32 m_NextLevel = -1;
  i32 m_Reserved1 = 0;
  i32 m_PointsPerGem = 0;
  i32 m_TargetScore = 0;
  i32 m_HelpValue = 0;     // formats a help page that is always skipped
  f32 m_ScoreFlightTime = 0;  // seconds
  f32 m_Reserved2 = 0;
  u16 m_ClickSound = 0xFFFF;
  u16 m_WinSound = 0xFFFF;
  u16 m_RemoveSound = 0xFFFF;
  u16 m_HintReward = 0;

  u32 AtlasFrames() const { return u32{m_AtlasColumns} * m_AtlasRows; }
};

struct Match3LevelPart {
  u32 m_PictureItem = 0;  // item whose texture the frame and board wear
  u32 m_BoardItem = 0;    // item that stands for the board
  f32 m_ProgressX = 0;    // progress text, scene units
  f32 m_ProgressY = 0;
  std::vector<Match3Params> m_Params;
};

// eOK, or eFailed for a refused param (paramCount bounds its next param).
Result ValidateMatch3Params(const Match3Params& p, u32 paramCount);
// The part after the common part of the level file, paramCount params;
// eFailed for a short stream or a refused param.
Result ReadMatch3Part(CDataStream* stream, u32 paramCount, Match3LevelPart* out);
void WriteMatch3Part(CByteWriter* out, const Match3LevelPart& part);
