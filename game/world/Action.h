// Scripted actions: the small scripts of the level and tooltip files. Each
// is a list of elements of one class (item references, level params,
// tooltip indexes, level items) that Execute applies to the world's levels
// and tooltips when its owner's event happens. The owner (a level param or
// a tooltip) creates, reads, writes and deletes its actions; the actions
// reach the world through its game host (GameHost.h).
#pragma once

#include <vector>

#include "engine/core/ObjectBase.h"
#include "engine/core/Result.h"
#include "engine/core/Types.h"

struct SharedInfos;
class CDataStream;

// Item reference (the element of five classes): bit 15 tooltip (1) or
// level (0), bits 8 to 14 its index in the world's list, bits 0 to 7 the item.
inline constexpr u32 kRefTooltipBit = 0x8000;

class CAction : public CObjectBase {
 public:
  CAction(SharedInfos* shared, u32 elementSize) : m_pSharedInfos(shared), m_ElementSize(elementSize) {}

  // ref: the owner's current level index, or -1 when it has none.
  virtual Result Execute(i32 ref) = 0;
  virtual void Clear();
  // u8 count, then the elements, little-endian, of the class's size.
  virtual Result Write(CDataStream* stream);
  virtual Result Read(CDataStream* stream);

  u32 GetElementCount() const { return static_cast<u32>(m_Elements.size()); }
  u32 GetElement(u32 i) const { return m_Elements[i]; }
  // Adds one element (for builders and tests); false at 255 elements.
  bool AddElement(u32 value);

 protected:
  SharedInfos* m_pSharedInfos;
  u32 m_ElementSize;           // 1, 2 or 4 bytes in the stream
  std::vector<u32> m_Elements; // each element widened
};

// The flags an item-reference action sets and clears.
struct ItemFlagChange {
  u32 m_Set, m_Clear;
};

// Item-reference actions: Execute changes the flags of the referenced item
// of a tooltip, or of a hidden-object scene; each class has its own change
// for each kind of element.
class CItemRefAction : public CAction {
 public:
  CItemRefAction(SharedInfos* shared, ItemFlagChange tooltip, ItemFlagChange scene)
      : CAction(shared, 2), m_Tooltip(tooltip), m_Scene(scene) {}
  Result Execute(i32 ref) override;

 private:
  ItemFlagChange m_Tooltip, m_Scene;
};

// Tooltip item: found flag set; scene item: active, change no longer pending.
class CActionEnableItems : public CItemRefAction {
 public:
  explicit CActionEnableItems(SharedInfos* shared);
};

// Tooltip item: found flag cleared; scene item: neither active nor pending.
class CActionDisableItems : public CItemRefAction {
 public:
  explicit CActionDisableItems(SharedInfos* shared);
};

// Not visible, any fade stopped.
class CActionHideItems : public CItemRefAction {
 public:
  explicit CActionHideItems(SharedInfos* shared);
};

// Visible, any fade stopped.
class CActionShowItems : public CItemRefAction {
 public:
  explicit CActionShowItems(SharedInfos* shared);
};

// {u8 param, u8 level}: the level's current param := param.
class CActionSetParam : public CAction {
 public:
  explicit CActionSetParam(SharedInfos* shared) : CAction(shared, 2) {}
  Result Execute(i32 ref) override;
};

// u32 {tooltip index << 16 | object index}: the tooltip hears that the
// object of level ref was found.
class CActionNotifyTooltip : public CAction {
 public:
  explicit CActionNotifyTooltip(SharedInfos* shared) : CAction(shared, 4) {}
  Result Execute(i32 ref) override;  // eFailed, nothing done, for ref -1
};

// u8 tooltip index: the world unlocks and opens it.
class CActionEnableTooltips : public CAction {
 public:
  explicit CActionEnableTooltips(SharedInfos* shared) : CAction(shared, 1) {}
  Result Execute(i32 ref) override;
};

// u8 tooltip index: the world closes and locks it.
class CActionDisableTooltips : public CAction {
 public:
  explicit CActionDisableTooltips(SharedInfos* shared) : CAction(shared, 1) {}
  Result Execute(i32 ref) override;
};

// {u8 item, u8 level}-element actions that set one flag on an item of any level.
class CLevelItemAction : public CAction {
 public:
  CLevelItemAction(SharedInfos* shared, u32 flag) : CAction(shared, 2), m_Flag(flag) {}
  Result Execute(i32 ref) override;

 private:
  u32 m_Flag;
};

// The item stops being drawn (flag 0x40).
class CActionNoDrawItems : public CLevelItemAction {
 public:
  explicit CActionNoDrawItems(SharedInfos* shared);
};

// The item can be clicked outside the object list (flag 0x20).
class CActionClickableItems : public CLevelItemAction {
 public:
  explicit CActionClickableItems(SharedInfos* shared);
};
