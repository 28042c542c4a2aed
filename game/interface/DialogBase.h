// CDialogBase: the abstract base of the game's menu screens. One object
// shows one dialog at a time: the derived class lists, for a dialog id, its
// items (labels, buttons, text lines, sliders, one text-entry line) with
// their texts and icons; the base lays them out in the virtual screen
// inside two nine-slice frames, builds a container tree for them, drives
// the 10-step sliders and the entry line, and owns the four navigation
// buttons (previous 996, next 997, next-ex 998, close 999) that other
// screens use too. The game world owns the one derived object.
#pragma once

#include "engine/3d/TextContainer.h"
#include "engine/core/ComponentBase.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Types.h"

class C3DContainer;
class C3DObject;
class C3DObjectContainer;
class CDataStream;
class CNineSliceFrame;

// What the derived class gives for each item of a dialog; 32 bytes.
struct DialogItem {
  i32 m_ItemId;    // 0 to 100; also the index of its text in the string-index table
  i32 m_IconId;    // id of its container and icons; -1: the item id
  i32 m_Kind;      // EDialogItemKind
  i32 m_State;     // EDialogItemState
  i32 m_Shadow;    // 0 none; 1 to 3: shadow copies at GetShadowOffset
  i32 m_Columns;   // 0 or 1: one item a row; 2 or 3 columns
  u32 m_Flags;     // icon bits (EDialogIconFlags)
  f32 m_OffsetY;   // added to the item's row position
};

enum EDialogItemKind : i32 {
  eItemLabel = 0,
  eItemButton = 1,
  eItemWideButton = 2,  // a button drawn in the label frame
  eItemTextLine = 3,    // word-wrapped
  eItemSlider = 4,
};

enum EDialogItemState : i32 {
  eItemNormal = 0,
  eItemDimmed = 1,    // still clickable
  eItemDisabled = 2,  // drawn, never clicked
};

// One group of four bits per icon place: shown, clickable, dimmed. The
// shown bit is also the side bit combined into the icon's container id.
enum EDialogIconFlags : u32 {
  eIconLeft = 0x10000,
  eIconRight = 0x20000,
  eIconUpperLeft = 0x40000,
  eIconUpperRight = 0x80000,
  eIconShownMask = 0xF0000,
  eIconClickableShift = 4,   // shown bit << 4: clickable
  eIconDimmedShift = 8,      // shown bit << 8: dimmed
};

// The navigation buttons and what GetClickedNavButton answers without one.
enum : i32 {
  eNavPrevious = 996,
  eNavNext = 997,
  eNavNextEx = 998,
  eNavClose = 999,
  eNavNone = 4,
};

inline constexpr u32 kDialogItemIds = 101;     // items 0 to 100
inline constexpr u32 kDialogMaxItems = 12;     // the most items one dialog lists
inline constexpr u32 kEntryUnits = 260;        // the entry buffer, with its terminator
inline constexpr u32 kSliderCells = 11;        // cell 0 and the ten steps
inline constexpr ColorARGB kItemDimColor = 0xFF7F7F7Fu;
inline constexpr ColorARGB kItemDisabledColor = 0xAF7F7F7Fu;
inline constexpr ColorARGB kShadowColor = 0x40000000u;

class CDialogBase : public CComponentBase {
 public:
  explicit CDialogBase(SharedInfos* shared);
  ~CDialogBase() override;  // frees what Load and Open made

  // The slider quad and its texture.
  Result Load() override;
  // Both frames, the quads and both container trees; the string indices.
  Result Unload() override;
  // Clears the result; places the item tree.
  void Update() override;
  void Render() override;

  // Builds and lays out the dialog; nothing while a frame is missing.
  virtual void Open(i32 dialog);
  virtual void PlaySound();
  virtual Result LoadSounds();
  // The base part of the dialog file: f32 frame border, i16 click sound.
  virtual Result ReadRaw(CDataStream* stream);
  virtual void OnNavClose() = 0;
  virtual void OnNavNextEx() = 0;
  virtual void OnNavNext() = 0;
  virtual void OnNavPrev() = 0;
  // The items of the current dialog (at most kDialogMaxItems) and their count.
  virtual const DialogItem* BuildItems(u32* count) = 0;
  // Adds the navigation buttons the current dialog shows to the container.
  virtual void SelectNavButtons(C3DContainer* container) = 0;
  // The item's text into out; 0 marks the entry line, eFailed any other item.
  virtual Result GetItemText(const DialogItem& item, char16_t* out, u32 capacity, bool measuring) = 0;
  // Wrap width of a text line: the virtual width less the popup border.
  virtual i32 GetItemMaxWidth(const DialogItem& item);
  // Lines a text line reserves at least.
  virtual i32 GetItemLineCount(const DialogItem& item);
  // Makes the button quads (quad count, each one subset) and the navigation buttons.
  virtual Result CreateNavButtons(u32 quadCount);
  virtual void SetTextDrawFunction(TextDrawFunction draw, void* userData);
  // The fraction of the virtual height the dialog is centred at.
  virtual f32 GetVerticalCentre() = 0;
  virtual CVector3 GetShadowOffset(i32 shadow) = 0;
  // 0 to 1, or -1 when the value is not available.
  virtual f32 GetSliderValue(const DialogItem& item) = 0;
  virtual void SetItemIcon(u32 side, const DialogItem& item, C3DObjectContainer* icon) = 0;
  virtual void SetNavButtonIcon(i32 id, C3DObjectContainer* button) = 0;
  virtual f32 GetFrameBorderSize() { return m_FrameBorder; }
  // count copies of the widest character of set at the game text size, at
  // most as many as fit maxWidth (when not 0); terminated within capacity.
  virtual void MakeWidestText(char16_t* out, u32 capacity, u32 count, const char16_t* set, f32 maxWidth);

  void HideNavButtons();
  void ShowNavButtons(bool previous, bool next, bool close);
  void UpdateNavButtons();
  void RenderNavButtons();
  // 996 for Backspace, 997 for Space or Return pressed this frame; else the
  // navigation button released on where it was pressed; else 4.
  i32 GetClickedNavButton();
  // Sets the slider's cells from the pointer; the value 0 to 1.
  f32 SetSliderFromPointer(C3DContainer* slider);
  // Sets the slider's cells from the value; the value clamped to 0 to 1.
  f32 SetSliderValue(C3DContainer* slider, f32 value);
  // The last character typed into the entry line: 0 only for Enter.
  Result EditText(u32 maxLength, const char16_t* set);

  i32 GetCurrentDialog() const { return m_CurrentDialog; }
  i32 GetResult() const { return m_nResult; }
  const char16_t* GetEntryBuffer() const { return m_EntryBuffer; }
  C3DTextContainer* GetEntryText() const { return m_pEntryText; }
  C3DContainer* GetItemContainer() const { return m_pItems; }
  C3DContainer* GetNavContainer() const { return m_pNavContainer; }
  C3DContainer* GetNavButton(i32 id) const;
  const i32* GetStringIndices() const { return m_pStringIndices; }
  i32 GetClickSound() const { return m_ClickSound; }
  f32 GetNormalButtonWidth() const { return 2.0f * m_NormalHalfWidth; }

 protected:
  // The stored string index of an item id; -1 outside the table.
  i32 StringIndexOf(i32 itemId) const;
  // The text shown by the entry line: the buffer, wrapped when its
  // container carries a wrap width, and the cursor.
  void ShowEntryBuffer();
  void FreeStringIndices();
  // Replaces the strings manager's line-break symbol with a line feed.
  void BreakLines(char16_t* text) const;

  f32 m_FrameBorder = 0;                   // border of both frames (the dialog file)
  CNineSliceFrame* m_pButtonFrame = nullptr;  // behind kind-1 items
  CNineSliceFrame* m_pLabelFrame = nullptr;   // behind the other kinds
  f32 m_WidthBorderRatio = 1.0f;           // DLG_WIDTH_EXTRA_BORDER_RATIO
  f32 m_HeightFontRatio = 1.0f;            // DLG_HEIGHT_EXTRA_FONT_RATIO
  f32 m_SliderHalfWidth = 1.0f, m_SliderHalfHeight = 1.0f;  // of one slider cell
  f32 m_NormalHalfWidth = 1.0f;            // NORMAL_BUTTON_WIDTH / 2
  f32 m_SmallHalfWidth = 1.0f;             // SMALL_BUTTON_WIDTH / 2
  f32 m_SmallBorderRatioX = 1.0f, m_SmallBorderRatioY = 1.0f;
  f32 m_RowSpacing = 1.0f;                 // SPACING_BUTTONS, of the virtual height
  i32 m_CurrentDialog = -1;
  i32* m_pStringIndices = nullptr;         // kDialogItemIds, owned
  i32 m_nResult = -1;                      // the item whose action is the owner's; -1 after Update
  C3DObject* m_pButtonQuads = nullptr;     // icon and navigation sprites, one quad a subset
  C3DObject* m_pSliderQuad = nullptr;
  C3DContainer* m_pItems = nullptr;        // root of the dialog's tree
  C3DTextContainer* m_pEntryText = nullptr;  // the entry line of the current dialog, or null
  char16_t m_EntryBuffer[kEntryUnits] = {};
  struct NavButton {
    f32 m_X, m_Y;
    C3DObjectContainer* m_pButton;
  } m_Nav[4] = {};                         // close, next-ex, next, previous
  C3DContainer* m_pNavContainer = nullptr;
  TextDrawFunction m_pfTextDraw = nullptr;
  void* m_pTextUserData = nullptr;         // the world
  i16 m_ClickSound = -1;                   // index in the sounds list; -1 none
};
