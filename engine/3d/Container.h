// C3DContainer: a scene-graph node of the interface (a group) with an id, a
// colour, a visibility flag and a hit rectangle; menus, dialogs and toolbars
// place, colour, show, hit-test and draw their parts through trees of them.
// Created by the engine's factories and kept in its container list; the
// child list does not own the children.
#pragma once

#include <vector>

#include "engine/3d/Transform.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Result.h"
#include "engine/core/Types.h"

enum : u32 {
  eContainerPlain = 0,
  eContainerObject = 0x1000000,
  eContainerText = 0x2000000,
  eContainerKindMask = 0xFF000000u,
  eContainerIdMask = 0x00FFFFFFu,
};

class C3DContainer : public C3DTransform {
 public:
  C3DContainer(SharedInfos* shared, u32 idWord, u8 groupHead);
  ~C3DContainer() override = default;  // the children are not deleted

  virtual void UpdateWorldMatrix();
  virtual void Render(u32 value);
  virtual void RenderWithMatrix(CMatrix* m);
  virtual u8 HitTest(const f32 point[2]);
  virtual u32 GetKindBits() const { return m_IdWord & eContainerKindMask; }
  virtual u32 GetId() const { return m_IdWord & eContainerIdMask; }
  virtual CVector3* GetPosition(CVector3* out);
  virtual CMatrix* GetWorldMatrix() { return &m_matWorld; }
  virtual void SetAlpha(u32 alpha);
  virtual void SetColor(ColorARGB color, u8 conditional, ColorARGB match);
  virtual u32 GetAlpha() const { return m_Color >> 24; }
  virtual ColorARGB GetColor() const { return m_Color; }
  virtual f32* GetMargins(f32 out[4]);
  virtual void SetMargins(const f32 margins[4]);
  virtual Result ClearMargins();
  virtual void SetVisible(u8 visible);
  virtual u8 IsVisible() const { return m_bVisible; }
  virtual Result AddChild(C3DContainer* child, u8 visible);
  virtual Result RemoveChild(C3DContainer* child);
  virtual C3DContainer* FindById(u32 id);
  virtual C3DContainer* HitTestChildren(const f32 point[2]);
  virtual f32* GetBounds(f32 out[4], u32 kindBits);
  virtual void SetParentMatrix(const CMatrix* m);
  virtual void SetRoot(C3DContainer* root);
  virtual void SetGroupHead(C3DContainer* head);
  virtual u32 IncAttachCount() { return ++m_AttachCount; }
  virtual u32 DecAttachCount() { return m_AttachCount ? --m_AttachCount : 0; }
  virtual u32 GetAttachCount() const { return m_AttachCount; }
  virtual u8 IsGroupHead() const { return m_bGroupHead; }
  virtual u32 IncSubGroupCount() { return ++m_SubGroupCount; }
  virtual u32 DecSubGroupCount() { return m_SubGroupCount ? --m_SubGroupCount : 0; }
  virtual u32 GetSubGroupCount() const { return m_SubGroupCount; }
  virtual void NotifyGroupHead();

  C3DContainer* GetRoot() const { return m_pRoot; }
  C3DContainer* GetGroupHead() const { return m_pGroupHead; }
  // The engine's release walks and edits the child list directly.
  std::vector<C3DContainer*>& Children() { return m_Children; }

 protected:
  u32 m_IdWord;                       // id in the low 24 bits, kind in the top byte
  u8 m_bGroupHead;                    // starts a group of its own
  u32 m_SubGroupCount = 0;            // group-head children below this head
  u32 m_AttachCount = 0;              // times attached as a child
  C3DContainer* m_pRoot;              // root of its tree
  C3DContainer* m_pGroupHead;         // head of its group
  CVector3 m_Position = {0, 0, 0};    // translation of the world matrix
  CMatrix m_matWorld;                 // own matrix combined with the parents'
  ColorARGB m_Color = 0xFFFFFFFFu;
  f32 m_Margins[4] = {0, 0, 0, 0};    // left, top, right, bottom around the position
  u8 m_bVisible = 1;
  std::vector<C3DContainer*> m_Children;  // attachment order; not owned
};
