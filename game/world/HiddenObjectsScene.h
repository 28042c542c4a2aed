// CHiddenObjectsScene: the hidden-object scene, level kind 0x4001. A painted
// scene whose params run through modes: four search modes that list objects
// of one kind in the toolbar to be found by clicking, the arrows mode that
// leads to other levels, and the quiz. Each search mode has a block of
// settings that says what it lists and what follows it. Found objects play
// sounds and bursts, may fly into a tooltip, be carried to a zone tooltip,
// find their aliases with them and reveal others. The game world owns the
// scene and drives it through the level protocol; the scene reaches the
// world and its components through its game host.
#pragma once

#include <memory>
#include <vector>

#include "game/world/Action.h"
#include "game/world/LevelBase.h"
#include "game/world/SearchModes.h"

class C3DObject;
class CParticule;
class CTooltipBase;
class CZoneTooltip;

inline constexpr u16 kNoSceneSound = 0xFFFF;  // sound fields of the scene: none
inline constexpr u8 kNoQuizChoice = 255;
inline constexpr u32 kQuizAnswers = 4;
inline constexpr u32 kSceneSearchModes = 4;  // extra, hidden, collection, bonus
inline constexpr u32 kObjectKindBackground = 11;
inline constexpr u32 kObjectKindFx = 5;
inline constexpr u32 kObjectKindSo = 10;
inline constexpr u16 kNoSourceObject = 0xFFFF;  // OnObjectFound: not found as an alias
inline constexpr u32 kSceneBusy = 3;            // StepCompletion while fades run

// A one-bit picture of a blocking object: bit k is bit k mod 32 of word k / 32.
struct ClickMask {
  std::vector<u32> m_Words;
};

// Objects found together with this one.
struct AliasList {
  u8 m_bUnlisted;              // the object itself is never listed nor removed from the toolbar
  std::vector<u32> m_Objects;  // object indexes
};

// Objects toggled when this one is found again after a restore.
struct RevealList {
  u16 m_Kept;                  // read and kept
  std::vector<u32> m_Objects;
};

// The settings of one search mode of a param.
struct SceneModeBlock {
  u8 m_SparkleEffect;           // particle picture of the sparkles (quad effect + 16)
  u8 m_BurstEffect;             // particle picture of the found burst (quad effect + 4)
  TextRef m_ObjectiveMessage;   // not in the level file
  TextRef m_IntroText;          // queued when the mode starts
  TextRef m_LeaveText;          // queued when the mode is left
  u8 m_bRandomSubset;           // list only a random subset of the keys
  i32 m_ExtraSeconds;           // time attack: seconds when the mode starts
  u8 m_bFlashlight;             // played in the dark with the flashlight
  u8 m_KeptByte;                // read and kept
  u8 m_bGhostsClickable;        // ghosts (kind 8) can be found in this mode
  i32 m_OtherParam;             // param to go to when done, -1 none
  i32 m_NextLevel;              // level to go to when done, -1 none; the level count ends the game
  i32 m_NextMode;               // mode entered when done and neither of the above is set
  std::unique_ptr<CActionDisableTooltips> m_pDisableTooltips;  // run when the mode is left
  std::unique_ptr<CActionEnableTooltips> m_pEnableTooltips;
  std::vector<u32> m_Objects;   // listed objects in order; empty: all of the mode's kind
};

// The actions of a quiz branch, in file order.
enum : u32 {
  eBranchNotifyTooltip, eBranchShowItems, eBranchHideItems, eBranchDisableItems, eBranchEnableItems,
  eBranchSetParam, kBranchActions
};

// What one answer's right or wrong branch does when applied.
struct QuizBranch {
  i32 m_Text;                   // queued, -1 none
  std::unique_ptr<CAction> m_pActions[kBranchActions];  // null where the file has none
  i32 m_OtherParam;             // -1 none
  i32 m_NextLevel;              // -1 none; the level count completes the game
  u16 m_Sound;                  // 0xFFFF none
};

struct QuizAnswer {
  u8 m_bRight;                  // choosing it takes the right branch
  i32 m_Text;                   // string id, -1: no answer at this index
  QuizBranch m_Right;           // its actions exist only when m_bRight is set
  QuizBranch m_Wrong;
};

// A scene's param: the common part, then the scene's own fields.
struct SceneParam : LevelParam {
  u32 m_ToolbarLimit;           // toolbar's visible limit; 1 also centres the strip
  u32 m_SubsetSize;             // keys listed by a random-subset block
  i32 m_StartMode;              // mode entered when the param starts
  std::unique_ptr<CActionClickableItems> m_pClickableActions;  // run when the param starts
  i32 m_FollowUpParam;          // after a follow-up object: param, -1 none
  i32 m_FollowUpLevel;          // level, -1 none
  i32 m_FollowUpMode;           // mode; 14 restarts the current mode
  TextRef m_FollowUpText;
  u8 m_FollowUpBurst;           // not in the level file; saved with the progress
  std::unique_ptr<CActionNoDrawItems> m_pNoDrawActions;  // run when the param starts
  SceneModeBlock m_Blocks[kSceneSearchModes];
  std::vector<u8> m_NoBurst;          // per object: no particles when found
  std::vector<u8> m_SparkleRemoved;   // per object, run time: the sparkle was taken off; saved
  std::vector<u8> m_Sparkling;        // per object: carries a sparkle while searchable
  std::vector<CParticule*> m_Sparkles;  // per object, run time: its sparkle particle or null; not owned
  std::vector<AliasList> m_Aliases;   // per object
  std::vector<RevealList> m_Reveals;  // per object
  std::vector<u16> m_RevealCounters;  // per object, run time: restores still to undo; saved
  u16 m_GhostSound;             // 0xFFFF none
  u8 m_GhostSparkle, m_GhostBurst;
  i32 m_QuizQuestion;           // string id, -1: no quiz
  u32 m_QuizLayout;             // 1: one column, else two
  QuizAnswer m_Answers[kQuizAnswers];
  u16 m_FoundSounds[kSceneSearchModes];         // by object kind 0 to 3, 0xFFFF none
  u16 m_ListCompleteSounds[kSceneSearchModes];  // played when the toolbar list becomes empty
};

class CHiddenObjectsScene : public CLevelWithParams<SceneParam>, public CSearchModeBlocks {
 public:
  CHiddenObjectsScene(SharedInfos* shared, u16 index, CElementHost* host);
  ~CHiddenObjectsScene() override;

  // The level protocol, in slot order.
  Result Create() override;
  Result Release() override;
  void Update() override;
  void Render() override;
  Result OnPointerDown(f32 x, f32 y) override;
  Result OnPointerMove(f32 x, f32 y, f32 dx) override;
  Result OnPointerUp(f32 x, f32 y) override;
  Result OnClick(f32 x, f32 y) override;  // 0 taken, eFailed a wrong click
  Result LoadAssets() override;
  Result UnloadAssets() override;
  Result SaveProgress(CDataStream* stream) override;
  Result SaveState(CDataStream* stream) override;
  Result LoadProgress(CDataStream* stream, u32 version) override;
  Result LoadState(CDataStream* stream, u32 version) override;
  Result ReadRaw(CDataStream* stream) override;
  bool IsZoomLocked() override { return m_Mode == eModeQuizz; }
  bool IsHintRechargePaused() override;
  bool IsHintDisabled() override;
  void LoadSounds() override;
  Result SetMode(u32 mode) override;
  void LeaveParam() override;
  bool UpdateItemFlags(u32 key, u32 skipIndex) override;
  bool IsCameraYKept() override;
  u32 GetTutorialIndex() override;
  bool AreStarsDisabled() override { return m_Mode == eModeArrows; }
  bool IsStarHintOnly() override { return false; }
  void StartTimer(i32 seconds) override;
  bool OnTimeOut() override;
  i32 StepCompletion() override;  // 3 while the scene is busy, else 0
  void OnLeave() override;
  void OnHint() override;
  i32 FirstHelpPage() override;
  i32 LastHelpPage() override;
  bool IsHelpPageSkipped(i32 page) override;
  void ShowHelpPage() override;
  void DrawHelpPage() override;
  bool IsPannable() override;

  // What the start-up's time-attack settings reach: the start mode, and the
  // next mode and extra seconds of a param's search-mode blocks.
  i32 GetStartMode(u32 param) override;
  i32 GetNextMode(u32 param, i32 mode) override;
  void SetExtraSeconds(u32 param, i32 mode, i32 seconds) override;

  // The scene's own operations. source: the clicked object when this one
  // is found as its alias, 0xFFFF otherwise (also the zone tooltip's call).
  void OnObjectFound(u32 object, u8 asAlias, u16 source);
  i32 UpdateFades();  // 3 while something fades with the toolbar shown
  Result OnModeDone(u8 start, const SceneModeBlock* block);
  void ObjectFollowUp(u32 object);
  i32 NextMode();
  void AttachSparkles();
  void DrawObjects();

  // The quiz.
  void QuizPrepare();
  i32 QuizFadeIn();      // 0: the quiz never makes the level busy
  Result QuizRender();   // 0 when it took an input
  Result QuizOnAnswer(); // eFailed without a choice

  // What the world, the tooltips and the tests read.
  SceneParam* CurrentSceneParam() { return GetRecord(m_CurrentParam); }
  CZoneTooltip* GetOpenZone() const { return m_pOpenZone; }
  void ClearOpenZone() { m_pOpenZone = nullptr; }  // the developer skip used the carried object
  i32 GetCarriedObject() const { return m_CarriedObject; }
  i32 GetFollowUpObject() const { return m_FollowUpObject; }
  u8 IsBusy() const { return m_bBusy; }
  u8 GetQuizChoice() const { return m_QuizChoice; }
  const u8* GetQuizOrder() const { return m_QuizOrder; }
  f32 GetQuizFade() const;
  f32 GetSweepClock() const { return m_SweepClock; }
  u8 HasSweep() const { return m_bSweep; }
  u8 IsSweepPlayed() const { return m_bSweepPlayed; }
  void RestartSweep();  // the developer key: the intro sweep runs again
  C3DObject* GetSilhouetteMesh() const { return m_pSilhouetteMesh; }
  const std::vector<CVector2>& GetPictureSizes() const { return m_PictureSizes; }
  const std::vector<ClickMask>& GetMasks() const { return m_Masks; }

  // The bit of a click mask for texture coordinates (u, v) of a picture of
  // width x height texels, rows counted from v = 1; coordinates on the far
  // edges (1.0) take the last texel, a mask too short for the picture
  // reads as clear.
  static bool MaskBit(const ClickMask& mask, u32 width, u32 height, f32 u, f32 v);

 protected:
  // The block of a search mode of the current param (null for other modes).
  SceneModeBlock* ModeBlock(i32 mode);
  static bool IsSearchMode(i32 mode) { return mode >= eModeExtra && mode <= eModeBonus; }
  bool IsFlashlightMode();
  // Active and not found; for listing and counting also without flag 0x20.
  static bool IsSearchable(const ElementItem& it, bool forListing);
  // A visible object starts fading out, an invisible one fading in.
  void StartFade(ElementItem* it);
  // Queued unless shown already, -1 or (unlessFinished) the param is over;
  // shown := not repeat.
  void QueueText(TextRef* text, bool unlessFinished);
  CVector3 ParallaxCentre(const ElementItem& it) const;
  // Class words 1 to 3 as a point, class word n as a float.
  static CVector3 SparklePoint(const ElementItem& it);
  static f32 ClassWordFloat(const ElementItem& it, u32 word);
  void SetQuizFade(f32 fade);
  // The sparkle handles of the current param dropped without touching the
  // particles (they were cleared).
  void ForgetSparkles();

  // Clicks and tooltips.
  bool IsHitAtBoth(u32 object);  // at the pointer and at the press
  bool IsKeyListed(u32 object);  // the toolbar has laid out the object's key
  bool IsObjectListed(SceneParam* p, u32 object);  // its key or an alias's
  bool IsBlockedByMask(u32 object);
  bool IsHintCandidate(u32 object);
  void RemoveSparkle(SceneParam* p, u32 object);
  // effect: the sparkle of a carried object without one, -1 none.
  void Carry(u32 object, i32 effect);
  // The zone tooltip of the object's link when unlocked and it accepts the object (it opens), or null.
  CZoneTooltip* AcceptingZone(u32 object);
  void CloseZoneTooltips();
  void CloseAllTooltips();
  // The flying star of a collection object to the item of the tooltip that took it.
  void LaunchToTooltip(const ElementItem& found, u32 source, CTooltipBase* tooltip, u32 item, u32 effect);

  // Completion.
  // A sound of the sounds list kept loaded through the next sweep, played
  // when the sounds are not muted; -1 and 0xFFFF none.
  void PlayHeldSound(i32 sound);
  // The arrow sound of the first arrow that leads to level.
  void PlayArrowSoundTo(i32 level);
  // The level count completes the game; any other level is requested.
  void EndLevelOrRequest(i32 level);
  // The keys of the mode's objects into the toolbar.
  Result ListModeKeys(SceneParam* p, SceneModeBlock* block);
  // SetMode (mode), then along the NextMode chain while it fails; a chain
  // that comes back to a mode that could not start ends in mode 6.
  void EnterModeChain(i32 mode);
  void QuizPrepareText(i32 id, char16_t* destination, f32 width);

  u8 m_QuizOrder[kQuizAnswers] = {0, 0, 0, 0};  // the answer shown at each position
  u8 m_QuizChoice = kNoQuizChoice;              // the answer chosen, 255 none
  i32 m_FollowUpObject = -1;      // found object with flag 0x20 whose blink runs
  u8 m_bBusy = 0;                 // a follow-up restarted the mode: clicks wait for the fades
  u8 m_bFollowUpVisible = 1;      // the follow-up object was visible when found
  C3DObject* m_pSilhouetteMesh = nullptr;  // "%s_level_%d.sil.3dx", one subset per object; the engine's
  std::vector<CVector2> m_PictureSizes;    // per object, the toolbar picture size
  f32 m_SweepClock = 0.0f;        // intro sweep, 1 down to 0
  u8 m_bSweep = 0;                // the level has the intro sweep
  u8 m_bSweepPlayed = 0;
  std::vector<ClickMask> m_Masks; // click masks of the blocking pictures
  CZoneTooltip* m_pOpenZone = nullptr;  // zone tooltip opened for the carried object
  i32 m_CarriedObject = -1;

 private:
  // Drawing state
  // The horizontal and vertical parallax factors: the intro sweep's swing
  // while it runs, else the game's parallax.
  CVector2 ParallaxFactors() const;
  void DrawOverlayObjects();
  void DrawCollisionDisplay();
  ColorARGB CollisionColor(u32 object);
  void DrawCollisionLabel(u32 object, ColorARGB color);
  // Each sparkle follows its object's sparkle point with the parallax.
  void MoveSparkles(const CVector2& factors);
  // A sparkle: a pulse at the object's sparkle point in the scene, null
  // when none is made.
  CParticule* AddSparkle(u32 object, u8 effect, bool randomPhase);
  void DrawMenubarLegend();
  // The current profile's help flag of a tutorial index (clear without a profile).
  bool IsTutorialSeen(u32 index) const;
};

// A LevelCreator of the level-kind table.
CLevelBase* CreateHiddenObjectsScene(SharedInfos* shared, u16 index, CElementHost* host);
