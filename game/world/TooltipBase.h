// CTooltipBase: the panel of a hidden-object level that slides in from the
// menubar side and shows a close-up drawn from its own meshes. It holds the
// slide, the fades of its items, the links between scene objects and its
// items, the close button, a queue of texts for the world and the saved
// progress; the object-list and zone tooltips derive from it. The game world
// owns the tooltips; a tooltip reaches the world through its game host
// (GameHost.h).
#pragma once

#include <vector>

#include "engine/3d/ClickableElement.h"

class CAction;
class CGameHost;
class CLevelBase;
struct GameData;

inline constexpr u32 kTooltipKindBase = 0x2000;
inline constexpr u32 kTooltipKindObjectList = 0x2001;
inline constexpr u32 kTooltipKindZone = 0x2002;

inline constexpr u16 kTooltipNoItem = 0xFFFF;   // an entry without an item
inline constexpr u16 kTooltipNoSound = 0xFFFF;  // a sound field without a sound
inline constexpr i32 kTooltipNoKey = -1;        // no carried object

// Item kinds (ElementItem::m_ObjectKind) the tooltips act on.
inline constexpr u32 kTooltipItemZone = 2;
inline constexpr u32 kTooltipItemButton = 4;
inline constexpr u32 kTooltipItemBackdrop = 11;

// Result of UpdateFrame while the panel slides or an item fades.
inline constexpr u32 kTooltipBusy = 3;

enum TooltipState : u32 {
  eTooltipOpen = 0,
  eTooltipClosed = 1,
  eTooltipOpening = 2,
  eTooltipClosing = 3,
};

// The actions of a completion or of a zone group, in their file order.
enum TooltipActionSlot : u32 {
  eTooltipSetParam,
  eTooltipShowItems,
  eTooltipHideItems,
  eTooltipDisableItems,
  eTooltipEnableItems,
  kTooltipActions
};

// The start of every entry: the link between a scene object and an item.
struct TooltipEntry {
  u16 m_Item;    // item of this tooltip, kTooltipNoItem none
  u16 m_Level;   // index of the scene level
  u16 m_Object;  // index of the object in that level
};

// The start of every class data block.
struct TooltipData {
  u16 m_Sound;  // the tooltip sound (sounds list), kTooltipNoSound none
};

// The five actions of a completion or a group: deleted with their owner.
struct TooltipActions {
  CAction* m_p[kTooltipActions];  // by TooltipActionSlot, null before the file is read
};

class CTooltipBase : public CClickableElement {
 public:
  CTooltipBase(SharedInfos* shared, u16 index, CElementHost* host);
  ~CTooltipBase() override;

  // Operations of CWorldElement and CClickableElement with a body of their own.
  Result Create() override;   // the element's meshes, both at the reference scale
  Result Release() override;  // the class data, entries and text queue, then the element
  Result OnClick(f32 x, f32 y) override;  // the close button
  void Update() override { UpdateFrame(); }  // the element's frame: UpdateFrame without its result
  void Render() override;
  Result SaveProgress(CDataStream* stream) override;
  Result LoadProgress(CDataStream* stream, u32 version) override;
  // The element, the base and the class part of the file, then both meshes.
  Result ReadRaw(CDataStream* stream) override;
  bool UpdateItemFlags(u32 key, u32 skipIndex) override;

  // The operations the tooltips add, in slot order.
  virtual bool IsOpen() const { return m_State == eTooltipOpen || m_State == eTooltipOpening; }
  virtual Result AllocData() { return eFailed; }   // zeroed; the base has no data
  virtual TooltipData* GetData() { return nullptr; }
  virtual Result AllocEntries(u32) { return eFailed; }  // zeroed; the base has no entries
  virtual TooltipEntry* GetEntry(u32) { return nullptr; }
  // The item of the first entry with an item that links the object, or -1.
  virtual i32 FindItem(u32 level, u32 object);
  // The linked item fades (animate) or toggles, and is found; -1 when none.
  virtual i32 OnObjectFound(u32 level, u32 object, bool animate);
  virtual bool CheckComplete() { return false; }
  // Opens this tooltip and closes every other open one; false for key -1.
  virtual bool Open(i32 key);
  virtual void ShowHint() {}
  // Slide and fades of one frame: kTooltipBusy while anything moves, else 0.
  virtual u32 UpdateFrame();
  // The button of a closed panel opens it.
  virtual Result OnOpenClick(f32 x, f32 y);
  virtual void UseKey(u32, u32, u32, u32, i32) {}  // zone tooltip only
  virtual void OnZoneClick(u32, u32) {}            // zone tooltip only

  // The queue of texts for the world, oldest first.
  i32 PeekText() const { return m_TextQueue.empty() ? -1 : m_TextQueue.front(); }
  void PopText();
  void PushText(i32 text);
  u32 GetTextCount() const { return static_cast<u32>(m_TextQueue.size()); }

  void Close();
  void ResetSlide();  // closed, nothing slid in: a level is entered
  void PlaySound();   // the tooltip sound
  // The panel drawn fully open or fully closed, for the help pages.
  void RenderSlid(bool open);

  f32 GetSlideProgress() const { return m_SlideProgress; }
  u8 IsLocked() const { return m_bLocked; }
  void SetLocked(bool locked) { m_bLocked = locked ? 1 : 0; }
  u8 IsDone() const { return m_bDone; }
  u32 GetState() const { return m_State; }
  void SetState(u32 state) { m_State = state; }
  f32 GetSlideDistance() const { return m_SlideDistance; }
  u32 GetEntryCount() const { return m_EntryCount; }

 protected:
  CGameHost& Host() const;
  GameData* Data() const;
  // The current level when it is a hidden-object scene, else null.
  CLevelBase* CurrentScene() const;
  // The class's part of the file, after the base part.
  virtual Result ReadClassRaw(CDataStream*) { return eFailed; }
  // The class's part of the saved progress, after the base part.
  virtual Result SaveClassProgress(CDataStream*) { return eOK; }
  virtual Result LoadClassProgress(CDataStream*) { return eOK; }
  // The class data and entries freed (the actions deleted).
  virtual void FreeClassData() {}
  // The colour of an item's collision subset, drawn over the panel in
  // developer mode.
  virtual ColorARGB CollisionColor(u32) { return 0xFFFFFFFFu; }
  // The visible mesh's transform at the slide s (0 closed, 1 open).
  void PlaceAt(f32 slide);
  // The first active, not found button hit at the press and at (x, y).
  bool HitsButton(f32 x, f32 y);
  // Plays a sound of the sounds list when the game has audio and sound volume.
  void PlayListSound(u16 sound);
  void DrawItems();
  void DrawCollision();

  f32 m_SlideProgress = 0.0f;  // 0 closed .. 1 open
  u8 m_bLocked = 0;            // no input, nothing drawn
  u8 m_bDone = 0;              // the tooltip has completed
  u32 m_State = eTooltipClosed;
  f32 m_SlideDistance = 0.0f;  // extra horizontal distance of the slide
  std::vector<i32> m_TextQueue;
  u32 m_EntryCount = 0;
  f32 m_MeshScale = 1.0f;      // uniform scale of both meshes
  f32 m_Slide = 0.0f;          // s of the last frame
};

// Reads the five actions in file order into actions (made here); what was
// made stays there for the owner to delete.
Result ReadTooltipActions(CDataStream* stream, SharedInfos* shared, TooltipActions* actions);
void DeleteTooltipActions(TooltipActions* actions);
// Runs the actions in the order given by slots, each with ref.
void RunTooltipActions(const TooltipActions& actions, const u32* slots, u32 count, i32 ref);
