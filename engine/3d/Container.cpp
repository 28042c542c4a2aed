/*
 * Passes placement, colour, visibility, drawing and hit tests down a tree of interface nodes.
 * UpdateWorldMatrix starts at the top of a tree and SetParentMatrix carries the combined matrix
 * downwards, refreshing the cached position that HitTest and GetBounds work from, so matrices must
 * be updated before either is asked. AddChild and RemoveChild keep the root, group head and
 * counters in step with the child lists.
 */
#include "engine/3d/Container.h"

#include <algorithm>

#include "engine/core/Allocate.h"
#include "engine/core/Math3D.h"
#include "engine/core/SharedInfos.h"

// A new node is its own root and its own group head until it is attached.
C3DContainer::C3DContainer(SharedInfos* shared, u32 idWord, u8 groupHead)
    : C3DTransform(shared),
      m_IdWord(idWord),
      m_bGroupHead(groupHead),
      m_pRoot(this),
      m_pGroupHead(this),
      m_matWorld(m_matOwn) {}

void C3DContainer::UpdateWorldMatrix() {
  m_matWorld = *m_pMatrix;
  m_pSharedInfos->m_pMath->MatrixGetTranslation(&m_Position, &m_matWorld);
  for (C3DContainer* c : m_Children) {
    // Hidden children are skipped and keep their old world matrix, so a node shown again needs
    // another update before its position is right.
    if (c->IsVisible()) c->SetParentMatrix(&m_matWorld);
  }
}

void C3DContainer::SetParentMatrix(const CMatrix* m) {
  C3DMath* math = m_pSharedInfos->m_pMath;
  // Own matrix first, then the parent's: a child moved by (10, 0) under a parent at (100, 50)
  // lands at (110, 50).
  math->MatrixMultiply(&m_matWorld, m_pMatrix, m);
  math->MatrixGetTranslation(&m_Position, &m_matWorld);
  for (C3DContainer* c : m_Children) {
    if (c->IsVisible()) c->SetParentMatrix(&m_matWorld);
  }
}

void C3DContainer::Render(u32 value) {
  for (C3DContainer* c : m_Children) {
    if (c->IsVisible()) c->Render(value);
  }
}

void C3DContainer::RenderWithMatrix(CMatrix* m) {
  for (C3DContainer* c : m_Children) {
    if (c->IsVisible()) c->RenderWithMatrix(m);
  }
}

// With position x 100, left margin 10 and right margin 20, x hits between 90 and 120. The edges
// themselves miss, so a node with zero margins is never hit.
u8 C3DContainer::HitTest(const f32 point[2]) {
  return m_Position.x - m_Margins[0] < point[0] && point[0] < m_Position.x + m_Margins[2] &&
                 m_Position.y - m_Margins[1] < point[1] && point[1] < m_Position.y + m_Margins[3]
             ? 1
             : 0;
}

CVector3* C3DContainer::GetPosition(CVector3* out) {
  *out = m_Position;
  return out;
}

void C3DContainer::SetAlpha(u32 alpha) {
  m_Color = (alpha << 24) | (m_Color & 0x00FFFFFFu);
  for (C3DContainer* c : m_Children) {
    // Visible descendants take the whole new colour, but only those still opaque white; one with
    // another colour keeps it, alpha included.
    if (c->IsVisible()) c->SetColor(m_Color, 1, 0xFFFFFFFFu);
  }
}

void C3DContainer::SetColor(ColorARGB color, u8 conditional, ColorARGB match) {
  if (!conditional || m_Color == match) m_Color = color;
  // Each node makes the match test for itself, so a node that keeps its colour still passes the
  // call on.
  for (C3DContainer* c : m_Children) {
    if (c->IsVisible()) c->SetColor(color, conditional, match);
  }
}

f32* C3DContainer::GetMargins(f32 out[4]) {
  std::copy(m_Margins, m_Margins + 4, out);
  return out;
}

void C3DContainer::SetMargins(const f32 margins[4]) { std::copy(margins, margins + 4, m_Margins); }

Result C3DContainer::ClearMargins() {
  std::fill(m_Margins, m_Margins + 4, 0.0f);
  return eOK;
}

void C3DContainer::SetVisible(u8 visible) {
  m_bVisible = visible;
  for (C3DContainer* c : m_Children) c->SetVisible(visible);
}

namespace {

// Looks below root only; AddChild compares the child with itself separately.
bool IsInSubtree(C3DContainer* root, const C3DContainer* wanted) {
  for (C3DContainer* c : root->Children()) {
    if (c == wanted || IsInSubtree(c, wanted)) return true;
  }
  return false;
}

}  // namespace

// A container below one of its own descendants would make every walk of the
// tree endless: such an attachment is refused.
Result C3DContainer::AddChild(C3DContainer* child, u8 visible) {
  if (!child || child == this || IsInSubtree(child, this)) return eFailed;
  // Appended before any link changes, so a failed allocation leaves both nodes as they were.
  if (Failed(VectorAppend(m_Children, child))) return eFailed;
  child->SetRoot(m_pRoot);
  // A group head keeps its group and is only counted by the head above; any other child joins this
  // node's group.
  if (child->IsGroupHead()) {
    m_pGroupHead->IncSubGroupCount();
  } else {
    child->SetGroupHead(m_pGroupHead);
  }
  child->SetVisible(visible);
  child->IncAttachCount();
  return eOK;
}

Result C3DContainer::RemoveChild(C3DContainer* child) {
  if (!child || child == this) return eFailed;
  auto it = std::find(m_Children.begin(), m_Children.end(), child);
  if (it == m_Children.end()) return eFailed;
  m_Children.erase(it);
  // The detached child becomes the root of its own subtree again; its visibility is left alone.
  child->SetRoot(child);
  if (child->IsGroupHead()) {
    m_pGroupHead->DecSubGroupCount();
  } else {
    child->SetGroupHead(child);
  }
  child->DecAttachCount();
  return eOK;
}

// The kind byte is masked off, so 0x2000005 looks for id 5. Descendants are tried before the node
// itself, which decides the result when ids repeat.
C3DContainer* C3DContainer::FindById(u32 id) {
  id &= eContainerIdMask;
  for (C3DContainer* c : m_Children) {
    if (C3DContainer* r = c->FindById(id)) return r;
    if (c->GetId() == id) return c;
  }
  return GetId() == id ? this : nullptr;
}

C3DContainer* C3DContainer::HitTestChildren(const f32 point[2]) {
  // Render walks the children forwards, so going backwards tests the last drawn first, and a child
  // wins over its parent.
  for (auto it = m_Children.rbegin(); it != m_Children.rend(); ++it) {
    C3DContainer* c = *it;
    if (!c->IsVisible()) continue;
    if (C3DContainer* r = c->HitTestChildren(point)) return r;
    if (c->HitTest(point)) return c;
  }
  return HitTest(point) ? this : nullptr;
}

f32* C3DContainer::GetBounds(f32 out[4], u32 kindBits) {
  f32 minX = m_Position.x + m_Margins[2], minY = m_Position.y + m_Margins[3];
  f32 maxX = m_Position.x - m_Margins[0], maxY = m_Position.y - m_Margins[1];
  for (C3DContainer* c : m_Children) {
    // Only direct, visible children of the given kind count, by their positions and not their
    // margins.
    if (!c->IsVisible() || c->GetKindBits() != kindBits) continue;
    CVector3 p;
    c->GetPosition(&p);
    if (minX > p.x) {
      minX = p.x;
    } else if (maxX < p.x) {
      maxX = p.x;
    }
    if (minY > p.y) {
      minY = p.y;
    } else if (maxY < p.y) {
      maxY = p.y;
    }
  }
  out[0] = minX;
  out[1] = minY;
  out[2] = maxX;
  out[3] = maxY;
  return out;
}

void C3DContainer::SetRoot(C3DContainer* root) {
  m_pRoot = root;
  for (C3DContainer* c : m_Children) c->SetRoot(root);
}

void C3DContainer::SetGroupHead(C3DContainer* head) {
  m_pGroupHead = head;
  for (C3DContainer* c : m_Children) c->SetGroupHead(head);
}

void C3DContainer::NotifyGroupHead() {
  // The comparison with this stops a detached node, which is its own head, from calling itself
  // endlessly.
  if (!m_bGroupHead && m_pGroupHead && m_pGroupHead != this) m_pGroupHead->NotifyGroupHead();
}
