// CShootGallery: the rules of the SHOOT shooting gallery. Targets (items
// of the level's mesh) appear for a few seconds at their own place or on
// grid slots; a hit or an escape sends its kind's value flying to the
// score; the param is won when the score reaches the target and restarts
// with the failure text when it falls to the failure limit. The level
// class owns the gallery, tells it the targets' item centres and radii,
// the grid points, the scene translation and where the SOLVE bonus starts,
// answers its picking questions (CShootHitTest), draws and carries out
// its effects. Points are screen points, as the level receives them.
#pragma once

#include <vector>

#include "game/minigames/MiniGameModel.h"
#include "game/minigames/ShootParams.h"

inline constexpr u32 kShootButtons = 6;
inline constexpr u8 kFreeSlot = 255;

enum ShootSlotState : i32 {
  eTargetAppearing = 0,  // fading in
  eTargetShown = 1,
  eTargetEscaping = 2,   // fading out unhit
  eTargetHit = 3,        // fading out after a hit
};

struct ShootSlot {
  u8 m_Target = kFreeSlot;  // index of the target shown here, kFreeSlot none
  u8 m_Reserved1[3] = {};
  f32 m_Phase = 0;
  u8 m_Seconds = 0;         // seconds to stay shown
  u8 m_Reserved2[3] = {};
  i32 m_State = eTargetAppearing;
};

struct ShootScoreItem {
  f32 m_Life = 1.0f;   // 1 down to 0, then the value lands
  f32 m_FlightTime = 0;  // seconds
  f32 m_X = 0, m_Y = 0;  // screen position
  i32 m_Value = 0;
};

// The mesh picking of the level class: whether item is hit at a screen point.
class CShootHitTest {
 public:
  virtual ~CShootHitTest() = default;
  virtual bool IsItemHit(u32 item, f32 x, f32 y) = 0;
};

class CShootGallery : public CMiniGameModel {
 public:
  explicit CShootGallery(CMiniGameRandom* random);

  // The level's targets and their centres (validated), then the param.
  Result SetTargets(const std::vector<ShootTarget>& targets, const std::vector<ShootPoint>& centres);
  Result SetParams(const ShootParams& params, u32 paramCount);
  const ShootParams& Params() const { return m_Params; }
  // The centre and radius of a target's item, from the mesh.
  void SetTargetShape(u32 target, const ShootPoint& centre, f32 radius);
  // The grid points from the screen: reference size, the two fill zooms and
  // the menubar width (0 when hidden).
  void BuildGridPoints(f32 referenceWidth, f32 referenceHeight, f32 zoomX, f32 zoomY, f32 menubarWidth);
  void SetSceneTranslation(f32 x, f32 y);
  void SetBonusStart(f32 x, f32 y);  // where the SOLVE bonus flies from

  void StartParam();  // empty slots, score 0, first spawn in 30 ticks, reset charges
  void Restart(bool resetCharges);
  // Every frame in the completion step after the completion flow: spawns,
  // the slots' timeline and the score items.
  void Step(f32 factor);
  void SpawnTargets();
  // A click: button is the game button under it; then the shots at (x, y).
  // eOK for a hit.
  Result Click(u32 button, f32 x, f32 y, CShootHitTest* hits);
  Result CheckResult();  // eOK decided (won before, won now or failed), eFailed playing
  void AddTargetScoreItem(u32 slot);
  void AddScoreItem();  // the SOLVE bonus

  const ShootPoint& GridPoint(u32 slot) const { return m_GridPoints[slot]; }
  const ShootPoint& Centre(u32 target) const { return m_Centres[target]; }
  u32 TargetItem(u32 target) const { return m_Targets[target].m_Item; }
  u8 SlotAlpha(u32 slot) const;  // 0 to 255

  Result SaveState(CByteWriter* out) const;
  Result LoadState(CDataStream* stream);

  bool IsDone() const override { return m_bDone != 0; }
  i32 NextLevel() const override { return m_Params.m_NextLevel; }
  i32 NextParam() const override { return m_Params.m_NextParam; }
  bool WaitsForPreview() const override { return false; }

  std::vector<ShootSlot> m_Slots;  // one per place
  i32 m_Score = 0;
  u8 m_bDone = 0;           // done flag
  f32 m_SpawnTicks = 30.0f; // ticks until the next spawn
  std::vector<ShootScoreItem> m_ScoreItems;

 private:
  const ShootKind& KindOf(u32 target) const { return m_Params.m_Kinds[m_Params.m_KindMap[target]]; }
  bool PlaceOne();
  bool DrawTarget(u32* target);
  bool DrawFreeSlot(u32* slot);
  void AddItem(const ShootScoreItem& item);
  u32 PlaceCount() const { return m_Params.PlaceCount(static_cast<u32>(m_Targets.size())); }

  std::vector<ShootTarget> m_Targets;
  std::vector<ShootPoint> m_Centres;      // from the level file
  std::vector<ShootPoint> m_ItemCentres;  // from the mesh
  std::vector<f32> m_ItemRadii;
  std::vector<ShootPoint> m_GridPoints;   // one per slot in grid mode
  ShootParams m_Params;
  f32 m_SceneX = 0, m_SceneY = 0;
  f32 m_BonusX = 0, m_BonusY = 0;
  bool m_bHasParams = false;
};
