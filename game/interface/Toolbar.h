// CToolbar: the in-game interface around a scene. A vertical menubar on the
// left with the objective, zoom and pause buttons, and a band along the
// bottom listing the objects still to find, one item per kind: items fade
// in, change colour and shrink away when found, close the gap, and a list
// too long for the band scrolls by itself or under the pointer with
// inertia. The band shows names only (mode 0) or pictures with counts
// (mode 1). The game world creates it, feeds it pointer input, draws it and
// saves its state with the profile; the scene fills its list.
#pragma once

#include "engine/core/ComponentBase.h"
#include "engine/core/List.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Types.h"

class C3DContainer;
class C3DObject;
class CDataStream;
class CNineSliceFrame;
class CToolbarHost;
class CInertiaPosition;

enum EToolbarFade : u32 {
  eItemFadeIn = 0,
  eItemShown = 1,
  eItemFoundColour = 2,  // found: the colour turns to the fade colour
  eItemFoundClosing = 3, // found: the item shrinks away, then goes
  eItemHighlighted = 4,  // hint
};

struct ToolbarItem {
  u32 m_Count;           // objects of this kind still to find
  u32 m_Visible;         // low byte set once laid out on the strip
  u32 m_Key;             // string index of the name
  u16 m_SceneIndex;      // the level that holds the object
  u16 m_ObjectIndex;     // the object's item there (its picture)
  f32 m_TextWidth, m_TextHeight;
  f32 m_PictureWidth, m_PictureHeight;  // the largest among the objects of the key
  u32 m_FadeType;        // EToolbarFade
  f32 m_FadeValue;       // 0 to 1
  f32 m_Shift;           // horizontal offset from the packed place
  f32 m_WidthChange;     // width the shown state animates away after the text changed
};
inline constexpr u32 kToolbarItemSize = 44;  // bytes of an item in the saved block

struct ToolbarMode {
  f32 m_Height;
  ColorARGB m_BandColor;
  ColorARGB m_TextColor;
};

inline constexpr u32 kMenubarButtons = 5;  // objective, objective inactive, zoom, zoom inactive, pause

class CToolbar : public CComponentBase {
 public:
  CToolbar(SharedInfos* shared, CToolbarHost* host);
  ~CToolbar() override;  // frees the items

  Result Load() override;
  Result Unload() override;
  void Update() override;

  // 0 simple texts, 1 images and texts; the current mode again fails.
  Result SetMode(u32 mode);
  void AddItem(u32 key, u16 sceneIndex, u16 objectIndex, const CVector2& pictureSize, bool fadeIn);
  // True when the list became empty or its last item is fading out. Items
  // are matched by key alone.
  bool RemoveItem(u32 key, u16 sceneIndex, u16 objectIndex, bool fade);
  void HighlightItem(u32 key, u16 sceneIndex, u16 objectIndex);
  u8 IsItemListed(u32 key, u16 sceneIndex, u16 objectIndex);  // the item's visible byte; 0 when none
  u32 GetItemTotal();
  void ClearItems();
  void MeasureItems();  // after a language change
  void MeasureItem(ToolbarItem* item, bool animate);
  void ResetScroll();
  void SetSpeedFactor(f32 factor) { m_SpeedFactor = factor; }  // of the fades; set by the scene

  // Drawing, in this order.
  void RenderBand();
  void RenderItems();
  void RenderFrame();
  void RenderMenubarButtons();
  void UpdateMenubarButtons();

  // Help pages: button k's icon at a point, and a text centred on the band.
  void DrawMenubarIcon0(const CVector3& point) { DrawMenubarIcon(0, point); }
  void DrawMenubarIcon1(const CVector3& point) { DrawMenubarIcon(1, point); }
  void DrawMenubarIcon2(const CVector3& point) { DrawMenubarIcon(2, point); }
  void DrawMenubarIcon3(const CVector3& point) { DrawMenubarIcon(3, point); }
  void DrawMenubarIcon4(const CVector3& point) { DrawMenubarIcon(4, point); }
  void DrawBarText(i32 stringIndex);

  // Input: 0 when the point is taken, else eFailed.
  Result HitTest(f32 x, f32 y);
  Result OnPointerDown(f32 x, f32 y);
  Result OnPointerMove(f32 x, f32 y, f32 dx);
  Result OnPointerUp(f32 x, f32 y);
  Result OnMenubarClick();

  // The profile's block: the header values, then every item.
  Result SaveState(CDataStream* stream);
  Result LoadState(CDataStream* stream);

  u32 GetMode() const { return m_Mode; }
  f32 GetMenubarWidth() const { return m_MenubarWidth; }
  f32 GetBandHeight() const { return m_Mode < 2 ? m_Modes[m_Mode].m_Height : 0.0f; }
  const ToolbarMode& GetModeRecord(u32 mode) const { return m_Modes[mode < 2 ? mode : 0]; }
  f32 GetStripWidth() const { return m_StripWidth; }
  f32 GetScroll() const { return m_Scroll; }
  u32 GetAutoScrollState() const { return m_AutoScrollState; }
  u32 GetItemCount() const { return m_ItemCount; }
  bool IsDragging() const { return m_bDragging != 0; }  // the strip is under the pointer
  // The items in list order into out (at most capacity); returns how many
  // there are.
  u32 ListItems(const ToolbarItem** out, u32 capacity);
  C3DContainer* GetButtons() const { return m_pButtons; }
  C3DObject* GetBand() const { return m_pBand; }

  u8 m_bShown = 0;        // set by the scene: the level does not hide the toolbar
  i32 m_VisibleLimit = 0; // set by the scene: the most items laid out at once
  u8 m_bCentred = 0;      // set by the scene: the laid-out items are centred
  u32 m_ActiveCount = 0;  // items fading in, shown or highlighted, counted by Update

 private:
  void DrawMenubarIcon(u32 button, const CVector3& point);
  bool IsOnBand(f32 x, f32 y) const;
  f32 ItemWidth(const ToolbarItem& item) const;
  ToolbarItem* FindItem(u32 key);
  // The name, or "%d x " with the count and, in mode 0, the name.
  void ItemText(const ToolbarItem& item, bool withName, char16_t* out, u32 capacity);
  // Walks one item's fade; false when the item is to go.
  bool StepItem(ToolbarItem* item, f32 w, f32* runningShift);
  void StepScroll();
  void FreeItems();
  Result LoadSettings();
  Result LoadMenubar();
  Result LoadBand();
  Result LoadButtons();
  bool ReadItem(CDataStream* stream, ToolbarItem* item);

  CToolbarHost* m_pHost;                 // the game world; not owned
  ColorARGB m_TextFadeColor = 0;         // the colour found items turn to
  f32 m_FadeInSpeed = 0, m_RenderSpeed = 0, m_HighlightSpeed = 0, m_FadeOutSpeed = 0;
  f32 m_SpeedFactor = 1.0f;              // multiplies the fade steps; saved
  C3DObject* m_pBand = nullptr;          // one quad in the mode's band colour
  CNineSliceFrame* m_pFrame = nullptr;   // around the band
  ToolbarMode m_Modes[2] = {};           // simple texts, images and texts
  u32 m_Mode = 2;                        // 2: not set
  f32 m_BorderHeight = 0;
  C3DObject* m_pMenubar = nullptr;       // one quad
  f32 m_MenubarWidth = 0;                // from the menubar texture's file name
  C3DObject* m_pIcons = nullptr;         // five quads, one per button
  CList m_Items;                         // ToolbarItem records, owned
  u32 m_ItemCount = 0;
  f32 m_StartX = 0, m_Separator = 0;     // left margin of the list, gap between items
  f32 m_StripWidth = 0;                  // virtual width - menubar width - 2 x start x
  u8 m_bDragging = 0;
  f32 m_Scroll = 0;
  CInertiaPosition* m_pInertia = nullptr;  // drag inertia, owned
  f32 m_AutoScrollClock = 0;
  u32 m_AutoScrollState = 0;             // 0 waiting, 1 scrolling, 2 waiting at the end, 3 easing back
  f32 m_Spring = 0;                      // 0 to 1 after a release
  C3DContainer* m_pButtons = nullptr;    // the menubar and the five buttons
};
