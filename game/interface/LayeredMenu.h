// CScreenLayeredMenu: the animated title picture before the main menu (menu
// 0, the intro) and after the last level (menu 1, the outro). One mesh whose
// subsets are the layers of a picture, each drawn with its own offset and
// scale so that the picture grows into place, shrinks, slides and shifts
// with the pointer. A clickable element of the world, which creates both
// screens, reads their menu files and drives their clocks.
#pragma once

#include "engine/3d/ClickableElement.h"
#include "engine/3d/ElementHost.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Types.h"

// One layer: 20 bytes in the menu file.
struct LayeredMenuPart {
  i32 m_Subset;    // subset of the picture mesh
  u8 m_bSkipA;     // left out of the grow, shrink and slide drawings
  u8 m_bSkipB;     // may be left out of the anchored drawing
  f32 m_Scale;     // scale factor
  f32 m_OffsetX;   // x offset factor
  f32 m_OffsetY;   // y offset factor
};
inline constexpr u32 kLayeredMenuPartSize = 20;

// What the layered menus read of the game world besides the element view:
// the prefix of every construction file name.
class CLayeredMenuHost : public CElementHost {
 public:
  virtual const char16_t* GetDataPrefix() = 0;
};

// "%s_menu_%d" and the extension (".raw" for the menu file, ".obj.3dx" for
// the picture model); false when it does not fit.
bool FormatLayeredMenuName(const char16_t* prefix, u32 number, const char16_t* extension, char16_t* out,
                           size_t capacity);

class CScreenLayeredMenu : public CClickableElement {
 public:
  // number: 0 intro, 1 outro.
  CScreenLayeredMenu(SharedInfos* shared, u16 number, CLayeredMenuHost* host);
  ~CScreenLayeredMenu() override;  // frees the parts

  Result Release() override;
  Result LoadAssets() override;
  Result UnloadAssets() override;
  // The element description, the part count and parts, then the anchor.
  Result ReadRaw(CDataStream* stream) override;

  void ResetClock();
  bool TickSlow();  // true when the clock wrapped (about 100 frames)
  bool TickFast();  // true when the clock wrapped (the third frame)
  Result RenderGrow();
  Result RenderShrink();
  Result RenderSlide();
  Result RenderAtAnchor(bool skipA, bool skipB);
  // The drawing the four share: every part not skipped, placed around the
  // anchor by offset x its factors and scaled by s x its factor + 1.
  Result DrawParts(const CVector3& offset, f32 s, bool skipA, bool skipB);

  void SetSlideVector(const CVector3& v) { m_Slide = v; }
  f32 GetClock() const { return m_Clock; }
  void SetClock(f32 clock) { m_Clock = clock; }
  u32 GetPartCount() const { return m_PartCount; }
  const LayeredMenuPart* GetParts() const { return m_pParts; }
  f32 GetAnchorX() const { return m_AnchorX; }
  f32 GetAnchorY() const { return m_AnchorY; }

 private:
  bool Tick(f32 step);
  void FreeParts();

  CLayeredMenuHost* m_pMenuHost;     // the game world; not owned
  f32 m_Clock = 0;                   // 0 to 1
  u32 m_Step = 0;                    // reset with the clock
  LayeredMenuPart* m_pParts = nullptr;
  u32 m_PartCount = 0;
  CVector3 m_Slide = {0, 0, 0};      // set by the world before a slide, each -1 to 1
  f32 m_AnchorX = 0, m_AnchorY = 0;  // the point the layers are placed around
  u32 m_Reserved = 0;                // the menu file's last value, kept
};
