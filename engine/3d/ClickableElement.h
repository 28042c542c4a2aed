// CClickableElement: a world element with pictures the player clicks: a
// visible mesh, a collision mesh (subset i belongs to item i) and a table of
// items with flags, fading alpha and triangle picking. The meshes come from
// and go back to the engine; the item tables are owned.
#pragma once

#include <vector>

#include "engine/3d/WorldElement.h"
#include "engine/core/MathTypes.h"

enum : u32 {
  eItemVisible = 0x1,
  eItemActive = 0x2,
  eItemPending = 0x4,
  eItemFadingIn = 0x8,
  eItemFadingOut = 0x10,
  eItemClickable = 0x20,
  eItemOverlay = 0x40,
};

inline constexpr u32 kItemAnyKind = 8;   // object kind that matches every key
inline constexpr u32 kItemRecordSize = 53;  // bytes of one item in a description

struct ElementItem {
  u8 m_Type;
  u32 m_ObjectKind;
  u32 m_ObjectId;
  u32 m_Flags;          // eItem* bits
  f32 m_Alpha;          // fade, 0 to 1
  f32 m_Centre[3];
  u32 m_ClassWords[4];
  u16 m_Link;
  f32 m_ParallaxOffset[2];
  u8 m_ClassBytes[2];
};

// Starts the item's fade towards the other visibility: out from opaque when
// it is visible, in from clear when it is not; any other fade is dropped.
inline void StartVisibilityFade(ElementItem* it) {
  it->m_Flags &= ~(eItemFadingIn | eItemFadingOut);
  const bool visible = (it->m_Flags & eItemVisible) != 0;
  it->m_Flags |= visible ? eItemFadingOut : eItemFadingIn;
  it->m_Alpha = visible ? 1.0f : 0.0f;
}

class CClickableElement : public CWorldElement {
 public:
  CClickableElement(SharedInfos* shared, u16 index, CElementHost* host);
  ~CClickableElement() override = default;

  Result Create() override;
  Result Release() override;
  Result SaveProgress(CDataStream* stream) override;
  Result SaveState(CDataStream* stream) override;
  Result LoadProgress(CDataStream* stream, u32 version) override;
  Result LoadState(CDataStream* stream, u32 version) override;
  Result ReadRaw(CDataStream* stream) override;

  virtual void LoadSounds() {}
  virtual Result SetMode(u32) { return eOK; }
  virtual void LeaveParam() {}
  virtual u32 SnapshotItemFlags();
  virtual bool UpdateItemFlags(u32 key, u32 skipIndex);
  virtual bool IsCameraAtBottom() { return false; }
  virtual bool IsCameraAlignedRight() { return false; }
  virtual bool IsCameraYKept() { return false; }

  // eOK when the point (virtual-screen units) hits a triangle of the item's
  // collision subset; u and v, when both given, get the texture coordinates
  // there.
  Result HitTestObject(u32 item, f32 x, f32 y, f32* u, f32* v);

  C3DObject* GetVisibleMesh() const { return m_pVisible; }
  C3DObject* GetCollisionMesh() const { return m_pCollision; }
  u32 GetItemCount() const { return static_cast<u32>(m_Items.size()); }
  ElementItem* GetItem(u32 i) { return i < m_Items.size() ? &m_Items[i] : nullptr; }
  const std::vector<u16>& GetItemIndexes() const { return m_ItemIndexes; }
  const std::vector<u32>& GetSnapshot() const { return m_Snapshot; }
  f32 GetReferenceWidth() const { return m_ReferenceWidth; }
  f32 GetReferenceHeight() const { return m_ReferenceHeight; }
  u32 GetCountWord() const { return m_CountWord; }

 protected:
  // Items that correspond to a subset of the visible mesh.
  u32 PairedItemCount() const;

  f32 m_ReferenceWidth = 0.0f;
  f32 m_ReferenceHeight = 0.0f;
  u32 m_ClassWord1 = 0;
  u32 m_ClassWord2 = 0;
  C3DObject* m_pVisible = nullptr;
  C3DObject* m_pCollision = nullptr;   // subset i belongs to item i
  std::vector<ElementItem> m_Items;
  std::vector<u16> m_ItemIndexes;
  std::vector<u32> m_Snapshot;         // flags saved by SnapshotItemFlags
  bool m_bHasSnapshot = false;
  u32 m_CountWord = 0;
};
