/*
 * Draws a text through the user's routine before the base container renders; a flag records
 * whether the text is an owned copy.
 */
#include "engine/3d/TextContainer.h"

#include "engine/core/StoredName.h"
#include "engine/core/Math3D.h"
#include "engine/core/SharedInfos.h"

C3DTextContainer::~C3DTextContainer() { FreeText(); }

void C3DTextContainer::FreeText() {
  // A borrowed text is only forgotten, not deleted.
  if (m_bOwnedText) delete[] m_pText;
  m_pText = nullptr;
  m_bOwnedText = 0;
}

void C3DTextContainer::SetTextRef(const char16_t* text) {
  FreeText();
  m_pText = text;
}

void C3DTextContainer::SetText(const char16_t* text) {
  FreeText();
  // The former copy is already gone here, so the argument must not point into it.
  m_pText = DuplicateWide(text);
  m_bOwnedText = m_pText ? 1 : 0;
}

// A container without a draw routine or without a text draws nothing.
void C3DTextContainer::Draw(const CVector3& position) {
  if (!m_pfDraw || !m_pText) return;
  CVector3 s;
  m_pSharedInfos->m_pMath->MatrixGetScale(&s, &m_matWorld);
  const f32 pos[3] = {position.x, position.y, position.z};
  // The container's own scale starts at 0, so the text has no size until SetScale is called.
  const f32 scale[2] = {s.x * m_ScaleX, s.y * m_ScaleY};
  m_pfDraw(pos, m_Color, scale, m_Style, m_pText, m_pUserData);
}

void C3DTextContainer::Render(u32 value) {
  Draw(m_Position);
  C3DContainer::Render(value);
}

void C3DTextContainer::RenderWithMatrix(CMatrix* m) {
  CVector3 p;
  m_pSharedInfos->m_pMath->MatrixGetTranslation(&p, m);
  Draw(p);
  C3DContainer::RenderWithMatrix(m);
}
