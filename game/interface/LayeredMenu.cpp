/*
 * Reads the description of a layered picture, loads its mesh and draws the layers as a function of
 * a clock. ReadRaw fills the part table and the anchor, and LoadAssets fetches the mesh whose
 * subsets the parts name. The caller then advances the clock with TickSlow or TickFast and calls
 * one of the Render methods. These only choose an offset, a scale input and the skip rules;
 * DrawParts does the placing.
 */
#include "game/interface/LayeredMenu.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/3d/Object.h"
#include "engine/core/DataStream.h"
#include "engine/core/Format.h"
#include "engine/core/SharedInfos.h"

namespace {

constexpr f32 kHalfPi = 1.57079632679489661923f;
constexpr f32 kSlowStep = 0.01f, kFastStep = 0.5f;
constexpr u32 kFirstTableSize = 16;  // parts allocated before the file shows it holds more
constexpr CMatrix kIdentity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

bool ReadPart(CDataStream* s, LayeredMenuPart* part) {
  // The two bytes after the flags are read and dropped: 4 + 1 + 1 + 2 + 3 x 4 makes the 20 bytes
  // of a part in the file.
  u8 unused[2];
  return s->Read(&part->m_Subset, 4, 1) && s->Read(&part->m_bSkipA, 1, 1) && s->Read(&part->m_bSkipB, 1, 1) &&
         s->Read(unused, 1, 2) && s->Read(&part->m_Scale, 4, 1) && s->Read(&part->m_OffsetX, 4, 1) &&
         s->Read(&part->m_OffsetY, 4, 1);
}

// Reads count parts into a table that grows as they arrive, so that a count
// the file does not back ends at the first short read instead of sizing an
// allocation. The table is the caller's on success.
Result ReadParts(CDataStream* s, u32 count, LayeredMenuPart** out) {
  LayeredMenuPart* table = nullptr;
  u32 capacity = 0;
  for (u32 i = 0; i < count; ++i) {
    LayeredMenuPart part{};
    if (!ReadPart(s, &part)) {
      delete[] table;
      return eFailed;
    }
    // Also true at i = 0, which makes the first table. A count of 40 gives tables of 16, 32 and 40
    // parts; the 64-bit doubling cannot overflow before it is capped at count.
    if (i == capacity) {
      const u32 grown = static_cast<u32>(std::min<u64>(count, capacity ? 2ull * capacity : kFirstTableSize));
      LayeredMenuPart* bigger = new (std::nothrow) LayeredMenuPart[grown];
      if (!bigger) {
        delete[] table;
        return eOutOfMemory;
      }
      std::copy(table, table + i, bigger);
      delete[] table;
      table = bigger;
      capacity = grown;
    }
    table[i] = part;
  }
  *out = table;
  return eOK;
}

}  // namespace

bool FormatLayeredMenuName(const char16_t* prefix, u32 number, const char16_t* extension, char16_t* out,
                           size_t capacity) {
  return Format(out, capacity, u"%s_menu_%d%s", prefix ? prefix : u"", static_cast<i32>(number),
                extension ? extension : u"");
}

CScreenLayeredMenu::CScreenLayeredMenu(SharedInfos* shared, u16 number, CLayeredMenuHost* host)
    : CClickableElement(shared, number, host), m_pMenuHost(host) {
  m_Kind = eElementLayeredMenu;
}

CScreenLayeredMenu::~CScreenLayeredMenu() { FreeParts(); }

// Clears pointer and count together, so that DrawParts finds nothing to draw and a second call, as
// from Release and then the destructor, does no harm.
void CScreenLayeredMenu::FreeParts() {
  delete[] m_pParts;
  m_pParts = nullptr;
  m_PartCount = 0;
}

// --- Files and assets ---------------------------------------------------------------

Result CScreenLayeredMenu::ReadRaw(CDataStream* stream) {
  if (!stream || Failed(CClickableElement::ReadRaw(stream))) return eFailed;
  u32 count = 0;
  if (!stream->Read(&count, 4, 1)) return eFailed;
  // Everything after the base description goes into locals first, so a short file leaves the
  // present parts and anchor as they were. A count of 0 is valid and yields a null table.
  LayeredMenuPart* parts = nullptr;
  if (Failed(ReadParts(stream, count, &parts))) return eFailed;
  f32 anchorX = 0, anchorY = 0;
  u32 reserved = 0;
  if (!stream->Read(&anchorX, 4, 1) || !stream->Read(&anchorY, 4, 1) || !stream->Read(&reserved, 4, 1)) {
    delete[] parts;
    return eFailed;
  }
  FreeParts();
  m_pParts = parts;
  m_PartCount = count;
  m_AnchorX = anchorX;
  m_AnchorY = anchorY;
  m_Reserved = reserved;
  return eOK;
}

Result CScreenLayeredMenu::LoadAssets() {
  char16_t name[kMaxPath];
  const char16_t* prefix = m_pMenuHost ? m_pMenuHost->GetDataPrefix() : nullptr;
  if (!FormatLayeredMenuName(prefix, m_Index, u".obj.3dx", name, kMaxPath)) return eFailed;
  if (Failed(LoadObjectFromPacker(m_pVisible, name))) return eFailed;
  // Calls CWorldElement directly, past CClickableElement, as UnloadAssets does.
  return Failed(CWorldElement::LoadAssets()) ? eFailed : eOK;
}

Result CScreenLayeredMenu::UnloadAssets() {
  if (Failed(CWorldElement::UnloadAssets())) return eFailed;
  if (m_pVisible) m_pVisible->Release();
  return eOK;
}

Result CScreenLayeredMenu::Release() {
  FreeParts();
  return Failed(CClickableElement::Release()) ? eFailed : eOK;
}

// --- Clock --------------------------------------------------------------------------

void CScreenLayeredMenu::ResetClock() {
  m_Clock = 0;
  m_Step = 0;
}

bool CScreenLayeredMenu::Tick(f32 step) {
  m_Clock += step * static_cast<f32>(m_pSharedInfos->m_FrameFactor);
  // The clock has to exceed 1, not reach it: at a frame factor of 1 the fast step gives 0.5, 1.0
  // and 1.5, so the third call wraps. On true the clock is already back at 0, and a drawing made
  // after that shows the start of the movement.
  if (m_Clock <= 1) return false;
  m_Clock = 0;
  return true;
}

bool CScreenLayeredMenu::TickSlow() { return Tick(kSlowStep); }

bool CScreenLayeredMenu::TickFast() { return Tick(kFastStep); }

// --- Drawing ------------------------------------------------------------------------

// A part whose subset the picture does not have is left out.
Result CScreenLayeredMenu::DrawParts(const CVector3& offset, f32 s, bool skipA, bool skipB) {
  if (!m_pVisible) return eOK;
  const CMatrix* scene = m_pHost ? m_pHost->GetSceneMatrix() : nullptr;
  const u32 subsets = m_pVisible->GetSubsetCount();
  m_pVisible->UseOwnMatrix();
  for (u32 i = 0; i < m_PartCount; ++i) {
    const LayeredMenuPart& part = m_pParts[i];
    if ((skipA && part.m_bSkipA) || (skipB && part.m_bSkipB)) continue;
    if (part.m_Subset < 0 || static_cast<u32>(part.m_Subset) >= subsets) continue;
    // Set anew for each part; otherwise the translation and scale of one layer would carry over to
    // the next.
    m_pVisible->SetMatrix(scene ? scene : &kIdentity);
    const CVector3 at = {m_AnchorX + offset.x * part.m_OffsetX, m_AnchorY + offset.y * part.m_OffsetY, 0};
    m_pVisible->Translate(&at);
    // s = 0 draws a part at its plain size and s = 1 at its resting size: a factor of 0.5 gives 1
    // and 1.5.
    m_pVisible->ScaleUniform(s * part.m_Scale + 1);
    m_pVisible->RenderSubset(static_cast<u32>(part.m_Subset));
  }
  return eOK;
}

// The sine eases the movement out: s rises quickly from 0 and settles at 1 as the clock reaches 1.
Result CScreenLayeredMenu::RenderGrow() { return DrawParts({0, 0, 0}, std::sin(m_Clock * kHalfPi), true, false); }

Result CScreenLayeredMenu::RenderShrink() {
  // s falls from 2 to 1, so it ends at the same resting size as RenderGrow: a factor of 0.5 goes
  // from 2 down to 1.5.
  return DrawParts({0, 0, 0}, 2 - std::sin(m_Clock * kHalfPi), true, false);
}

Result CScreenLayeredMenu::RenderSlide() {
  // The slide starts at the anchor and reaches the full vector at clock 1. DrawParts uses x and y
  // only.
  return DrawParts({m_Clock * m_Slide.x, m_Clock * m_Slide.y, m_Clock * m_Slide.z}, 1, true, false);
}

Result CScreenLayeredMenu::RenderAtAnchor(bool skipA, bool skipB) {
  // Without a host the offset stays 0 and the layers lie on the anchor. Otherwise the parts' own
  // factors make them shift by different amounts.
  f32 x = 0, y = 0;
  if (m_pHost) m_pHost->GetParallax(&x, &y);
  return DrawParts({x, y, 0}, 1, skipA, skipB);
}
