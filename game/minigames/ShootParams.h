// The SHOOT part of a level file: the targets of the level (items of its
// own mesh) with their centres, the progress position, then one
// ShootParams per param with its kinds of target and its kind map, read
// and written field by field. A level without a target that may appear,
// and a param whose timings run backwards or whose kind map points past
// its kinds, are refused.
#pragma once

#include <vector>

#include "engine/3d/ByteWriter.h"
#include "engine/core/Result.h"
#include "engine/core/Types.h"
#include "game/minigames/MiniGameModel.h"

class CDataStream;

struct ShootTarget {
  u32 m_Item = 0;       // item of the level's visible mesh, also its subset
  u8 m_bMayAppear = 0;  // 0: never spawned
  u8 m_Reserved[3] = {};
};

struct ShootPoint {
  f32 m_X = 0, m_Y = 0, m_Z = 0;
};

struct ShootKind {
  i32 m_EscapeValue = 0;      // when the target escapes (often negative)
  i32 m_HitValue = 0;         // when it is hit
  u8 m_Burst = 0;             // particle kind of the hit burst, less 4
  u16 m_HitSound = 0xFFFF;
  f32 m_FadeInSeconds = 0;
  f32 m_FadeOutSeconds = 0;   // also the flight of the kind's score items
  u8 m_SampleTarget = 0;      // target shown on the kind's help page
  MiniGameText m_HelpText;    // id -1: no help page
};

struct ShootParams {
  u8 m_bGridMode = 0;     // targets appear on grid slots, not at their own place
  u8 m_GridColumns = 0;
  u8 m_GridRows = 0;
  f32 m_GridTop = 0;      // reference units before the fill zoom
  char m_TargetTextureName[kMaxPath] = {};
  i32 m_NextParam = -1;
  i32 m_NextLevel = -1;
  i32 m_Reserved1 = 0;
  i32 m_TargetScore = 0;
  i32 m_SolveBonus = 0;
  i32 m_FailLimit = 0;    // a score at or below it restarts the param
  f32 m_SolveFlightTime = 0;  // seconds
  MiniGameText m_FailText;
  u16 m_ClickSound = 0xFFFF;
  u16 m_MissSound = 0xFFFF;
  u16 m_WinSound = 0xFFFF;
  u8 m_SpawnDelayMin = 0;     // seconds between spawns
  u8 m_SpawnDelayMax = 0;
  u8 m_SpawnCountBound = 0;   // a spawn places 0 to this less one targets
  u8 m_ShowTimeMin = 0;       // seconds a target stays shown
  u8 m_ShowTimeMax = 0;       // exclusive
  u32 m_Reserved2 = 0;
  std::vector<ShootKind> m_Kinds;
  std::vector<u8> m_KindMap;  // one kind index per target
  u16 m_HintReward = 0;

  // Grid slots in grid mode, else one place per target.
  u32 PlaceCount(u32 targets) const { return m_bGridMode ? u32{m_GridColumns} * m_GridRows : targets; }
};

struct ShootLevelPart {
  std::vector<ShootTarget> m_Targets;
  std::vector<ShootPoint> m_Centres;  // one per target, scene units
  f32 m_ProgressX = 0;
  f32 m_ProgressY = 0;
  std::vector<ShootParams> m_Params;
};

// The level's targets: fewer than 255, and one that may appear.
Result ValidateShootTargets(const std::vector<ShootTarget>& targets);
Result ValidateShootParams(const ShootParams& p, const std::vector<ShootTarget>& targets, u32 paramCount);
Result ReadShootPart(CDataStream* stream, u32 paramCount, ShootLevelPart* out);
void WriteShootPart(CByteWriter* out, const ShootLevelPart& part);

class CFieldReader;
bool ReadShootText(CFieldReader& in, MiniGameText* text);
void WriteShootText(CByteWriter* out, const MiniGameText& text);
