/*
 * Keeps a list of label records and draws one label at a time as a subset of the visible mesh.
 * ReadRaw fills the list, RenderLabel looks a record up by index and places its subset by the
 * slide progress, and Release empties the list before the base class lets go of the rest.
 */
#include "game/world/GameLabels.h"

#include "engine/3d/Object.h"
#include "engine/core/Allocate.h"
#include "engine/core/DataStream.h"
#include "engine/core/SharedInfos.h"
#include "game/world/GameData.h"

namespace {

bool Get(CDataStream* s, void* p, u32 size) { return s->Read(p, size, 1); }

// Fields are read one at a time because the stored record is packed: 4 + 2 + 12 + 4 = 22 bytes,
// while the struct has padding after m_Width.
bool ReadLabel(CDataStream* s, LabelRecord* r) {
  return Get(s, &r->m_Subset, 4) && Get(s, &r->m_Width, 2) && Get(s, &r->m_Anchor[0], 4) &&
         Get(s, &r->m_Anchor[1], 4) && Get(s, &r->m_Anchor[2], 4) && Get(s, &r->m_Side, 4);
}

constexpr i32 kSideLeft = 1, kSideRight = 3;

}  // namespace

CGameLabels::CGameLabels(SharedInfos* shared, u16 index, CElementHost* host)
    : CSingleMeshElement(shared, index, host, u"labels") {
  m_Kind = eElementLabels;
}

Result CGameLabels::Release() {
  m_Labels = {};
  return CClickableElement::Release();
}

// Labels are read one by one, so a count the file does not back ends at
// the first short read.
Result CGameLabels::ReadRaw(CDataStream* stream) {
  if (!stream || Failed(CClickableElement::ReadRaw(stream))) return eFailed;
  u32 count = 0;
  if (!Get(stream, &count, 4)) return eFailed;
  // Filled locally and moved in at the end, so a failed read leaves the previous labels in place.
  std::vector<LabelRecord> labels;
  for (u32 i = 0; i < count; ++i) {
    LabelRecord r;
    if (!ReadLabel(stream, &r)) return eFailed;
    if (Failed(VectorAppend(labels, r))) return eOutOfMemory;
  }
  m_Labels = std::move(labels);
  return eOK;
}

void CGameLabels::RenderLabel(i32 index, f32 progress) {
  const LabelRecord* label = index >= 0 ? GetLabel(static_cast<u32>(index)) : nullptr;
  const GameData* data = m_pSharedInfos->m_pGameData;
  if (!label || !m_pVisible || !data) return;
  if (label->m_Subset < 0 || static_cast<u32>(label->m_Subset) >= m_pVisible->GetSubsetCount()) return;
  CMatrix* m = m_pVisible->UseOwnMatrix();
  *m = data->m_matMenu;
  const f32 w = label->m_Width;
  if (label->m_Side == kSideLeft) {
    // The translation is relative to the resting place at 0: width 200 at progress 0.25 gives -150
    // here and +150 from the right. Other sides keep the menu matrix's translation.
    m->m[12] = w * progress - w;
    m->m[13] = m->m[14] = 0.0f;
  } else if (label->m_Side == kSideRight) {
    m->m[12] = w - w * progress;
    m->m[13] = m->m[14] = 0.0f;
  }
  m_pVisible->RenderSubset(static_cast<u32>(label->m_Subset));
}
