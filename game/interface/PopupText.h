// CPopupText: a longer text shown one page at a time, in the middle of the
// screen or in a speech bubble beside an on-screen label, where it is typed
// out character by character. Pages are separated by '#', '|' breaks a line
// and a page may open with a tag block that anchors it to a label. The
// player pages with the dialogs' navigation messages (996 back, 997 and 998
// on, 999 close). The game world owns its popups and drives them each frame.
#pragma once

#include "engine/core/ComponentBase.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Types.h"

class C3DTextContainer;
class CPopupTextHost;
struct PopupLabel;

inline constexpr u32 kPopupTextSize = 4096;  // units of each buffer; texts keep 4,095 characters

// Navigation messages and what Update gives back.
enum : i32 {
  ePopupConsumed = 4,
  ePopupPrevious = 996,
  ePopupNext = 997,
  ePopupNextAlt = 998,
  ePopupClose = 999,
};

enum EPopupState : i32 {
  ePopupFadeIn = 0,   // the bubble fades in
  ePopupTyping = 1,   // the page is typed out
  ePopupShown = 2,    // the whole page is shown
  ePopupFadeOut = 3,  // the previous bubble fades out
};

// A table of texts a popup fetches again by index (the string tables of the
// icon-grid pages).
class CPopupTextSource {
 public:
  virtual ~CPopupTextSource() = default;
  virtual const char16_t* Get(u32 index) = 0;
};

class CPopupText : public CComponentBase {
 public:
  CPopupText(SharedInfos* shared, CPopupTextHost* host);
  ~CPopupText() override;  // gives back what Load made

  using CComponentBase::Load;
  using CComponentBase::Update;
  Result Unload() override;

  // Buffers and the text container; the text is drawn at this scale.
  virtual Result Load(f32 scaleX, f32 scaleY);
  // The whole text, cut to the buffer; the next LayoutPage shows page 1.
  void SetText(i32 stringIndex, const char16_t* text);
  // The same with the format's placeholders filled from the arguments in
  // order; placeholders beyond the arguments stay as they are written.
  template <typename... Args>
  void Printf(i32 stringIndex, const char16_t* format, Args... args) {
    const i32 values[] = {static_cast<i32>(args)..., 0};
    PrintfValues(stringIndex, format, values, sizeof...(args));
  }
  void PrintfValues(i32 stringIndex, const char16_t* format, const i32* values, u32 count);
  // Lays out the page at the next page start; true when there was no page
  // before (a first page) or there is no next page (nothing done).
  bool LayoutPage(bool animate);
  // Lays out the page before the current one; false when the current page
  // was the first (it is laid out again).
  bool PreviousPage();
  void Clear();
  // Fetches the stored string again (from the table, else the strings
  // manager) and lays it out; false when no string index is stored.
  bool ReloadString(CPopupTextSource* table);
  // The frame's step with its navigation message and, for an unanchored
  // page, the height of its anchor point: 4 consumed, 997 the last page
  // was closed, 996 paging back from the first page, 999 closed, else the
  // message.
  i32 Update(i32 message, f32 y);
  void RenderBackdrop(bool screenshot, bool darken, bool picture);
  void RenderText();

  EPopupState GetState() const { return m_State; }
  bool IsOnFirstPage() const { return m_PreviousPageStart <= 0; }
  f32 GetProgress() const { return m_Progress; }
  i32 GetAnchor() const { return m_Anchor; }
  i32 GetPreviousAnchor() const { return m_PreviousAnchor; }
  i32 GetStringIndex() const { return m_StringIndex; }
  const char16_t* GetSource() const { return m_pSource; }
  const char16_t* GetPage() const { return m_pPage; }
  const char16_t* GetRevealed() const { return m_pRevealed; }
  u32 GetPageLength() const { return m_PageLength; }
  u32 GetRevealedCount() const { return m_RevealedCount; }
  const CVector3& GetOffset() const { return m_Offset; }
  C3DTextContainer* GetTextContainer() const { return m_pContainer; }

 private:
  char16_t Symbol(char16_t c) const;
  bool IsSymbol(char16_t unit, char16_t c) const { return unit == Symbol(c); }
  // '|' becomes a line feed, the page starts go back to the start.
  void StartText(i32 stringIndex);
  // The anchor the tag block at start names, and where the page's text
  // begins after it.
  i32 ReadTagBlock(i32 start, i32* anchor) const;
  i32 WrapWidth(i32 anchor) const;
  bool GetLabel(i32 index, PopupLabel* out) const;
  i32 LabelSide(i32 index) const;
  bool HasBubble() const;  // anchored to a label of side 1 or 3
  void RevealAll();
  void RevealNext();
  void FreeBuffers();

  CPopupTextHost* m_pHost;              // the game world; not owned
  i32 m_PreviousPageStart = -1;         // start of the page shown; -1 none
  i32 m_NextPageStart = -1;             // -1 after the last page
  i32 m_Anchor = -1;                    // label of the current page; -1 none
  i32 m_PreviousAnchor = -1;            // label of the page shown before; -1 none
  char16_t* m_pSource = nullptr;        // the whole text
  char16_t* m_pPage = nullptr;          // the current page, wrapped
  char16_t* m_pRevealed = nullptr;      // what the container draws
  u32 m_PageLength = 0;
  u32 m_RevealedCount = 0;
  i32 m_StringIndex = -1;               // -1 none
  f32 m_ScaleX = 0, m_ScaleY = 0;
  C3DTextContainer* m_pContainer = nullptr;
  EPopupState m_State = ePopupShown;
  f32 m_Progress = 0;                   // fades: 0 to 1; typing: the accumulator
  CVector3 m_Offset = {0, 0, 0};        // text position relative to the anchor point
};
