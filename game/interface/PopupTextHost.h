// What a popup text reads of and asks from the game world that owns it: the
// main font and its mode, the text settings, the on-screen labels a page
// can be anchored to, the speech bubble, the menu dialog's navigation
// buttons and click sound, and the background drawn behind the text. The
// game world implements it; the popup never owns it.
#pragma once

#include "engine/3d/TextContainer.h"
#include "engine/core/Types.h"

class CVellFont;

// One label of the labels element as a popup page sees it.
struct PopupLabel {
  u16 m_Width;       // slide distance; the wrap width gives it up
  f32 m_Anchor[3];   // the point the page's text and bubble are placed around
  i32 m_Side;        // 1 slides in from the left, 3 from the right; 1 and 3 get a bubble
};

class CPopupTextHost {
 public:
  virtual ~CPopupTextHost() = default;

  virtual CVellFont* GetMainFont() = 0;
  virtual i32 GetFontType() = 0;           // 2: charset font, texts in the symbol space
  virtual u16 GetPopupTextBorder() = 0;    // margin taken off the virtual width for wrapping
  virtual u16 GetPopupTextStyle() = 0;     // text style of an unanchored page
  virtual TextDrawFunction GetTextDrawFunction() = 0;  // the world's text routine
  virtual void* GetTextUserData() = 0;

  // The labels element: pages anchor to labels only while it is loaded.
  virtual bool AreLabelsLoaded() = 0;
  virtual u32 GetLabelCount() = 0;
  virtual bool GetLabel(u32 index, PopupLabel* out) = 0;  // false past the count
  virtual void RenderLabel(i32 index, f32 progress) = 0;

  // The menu dialog: the navigation buttons' x positions and the button
  // width, and the click its buttons make.
  virtual void GetNavigationButtons(f32* nextX, f32* previousX, f32* buttonWidth) = 0;
  virtual void PlayClickSound() = 0;

  // The speech bubble beside an anchored label.
  virtual void LayoutBubble(f32 textWidth, f32 textHeight, bool arrowLeft) = 0;
  virtual void SetBubblePosition(f32 x, f32 y) = 0;  // relative to the screen centre
  virtual void RenderBubble(u32 alpha) = 0;

  // The background: whether its picture layer has a picture, its picture
  // layer alone, and the darkening veil.
  virtual bool HasBackgroundPicture() = 0;
  virtual void RenderBackgroundPicture() = 0;
  virtual void RenderBackgroundDarken(u32 alpha) = 0;
};
