// C3DTextContainer: a container that draws a 16-bit string through a text
// routine its user supplies (the world's text drawing). The text is either
// borrowed (SetTextRef) or an owned copy (SetText).
#pragma once

#include "engine/3d/Container.h"

using TextDrawFunction = void (*)(const f32 position[3], ColorARGB color, const f32 scale[2],
                                  u16 style, const char16_t* text, void* userData);

class C3DTextContainer : public C3DContainer {
 public:
  using C3DContainer::C3DContainer;
  ~C3DTextContainer() override;

  void Render(u32 value) override;
  void RenderWithMatrix(CMatrix* m) override;

  virtual void SetDrawCallback(TextDrawFunction draw) { m_pfDraw = draw; }
  virtual void SetUserData(void* userData) { m_pUserData = userData; }
  virtual void SetScale(f32 x, f32 y) {
    m_ScaleX = x;
    m_ScaleY = y;
  }
  virtual void SetTextStyle(u16 style) { m_Style = style; }
  virtual void SetTextTag(u16 tag) { m_Tag = tag; }
  virtual void SetTextRef(const char16_t* text);
  virtual void SetText(const char16_t* text);
  virtual u16 GetTextTag() const { return m_Tag; }
  virtual const char16_t* GetText() const { return m_pText; }

 private:
  void Draw(const CVector3& position);
  void FreeText();

  TextDrawFunction m_pfDraw = nullptr;
  void* m_pUserData = nullptr;
  f32 m_ScaleX = 0.0f;
  f32 m_ScaleY = 0.0f;
  u16 m_Style = 0;
  u16 m_Tag = 0;                     // kept for the user
  u8 m_bOwnedText = 0;
  const char16_t* m_pText = nullptr;
};
