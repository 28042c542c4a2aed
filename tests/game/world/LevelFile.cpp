/*
 * Turns a LevelContent into the bytes of a level file, so that a test can break one field or cut
 * the data at a chosen point. LevelFile writes the counts and the arrows first, then repeats the
 * same ParamBytes block for each param.
 */
#include "tests/game/world/LevelFile.h"

#include "tests/game/world/Bytes.h"

namespace world_test {
namespace {

// The count is a single byte, so a list may hold at most 255 elements; T sets the width of each.
template <typename T>
void PutAction(Bytes& b, const std::vector<T>& elements) {
  b.Put<u8>(static_cast<u8>(elements.size()));
  for (T e : elements) b.Put(e);
}

std::string ParamBytes(const LevelContent& content) {
  const ParamContent& p = content.param;
  Bytes b;
  b.Put<u8>(0).Put(p.zoomMode).Put<u8>(0).Put<u8>(0).Put<u8>(0).Put<u8>(0).Put<f32>(0).Put<f32>(1).Put<u8>(0);
  b.Put<i16>(2).Text(p.entryText);
  std::string picture = p.picture;
  picture.resize(260, '\0');
  b.Raw(picture).Text(p.startText, p.startRepeat);
  PutAction(b, p.showOnEntry);
  for (int i = 0; i < 5; ++i) b.Put<u8>(0);  // hide, disable, enable items, disable and enable tooltips
  b.Text(102).Put<i16>(5).Text(103);
  b.Put<u8>(0);  // disable tooltips
  PutAction(b, p.enableTooltipsOnLeave);
  PutAction(b, p.setParamOnLeave);
  for (int i = 0; i < 4; ++i) b.Put<u8>(0);
  for (const AmbientSound& a : p.ambient) b.Put(a.m_MinDelay).Put(a.m_MaxDelay).Put(a.m_Sound).Put(a.m_bLoop);
  // One sound for each arrow and no count of its own, so the size of this block depends on
  // content.arrows: three arrows add 6 bytes.
  for (size_t i = 0; i < content.arrows.size(); ++i) b.Put(p.arrowSound);
  b.Put(p.ghosts);
  return b.b;
}

}  // namespace

std::string LevelFile(const LevelContent& content) {
  Bytes b;
  b.Element(content.itemKinds).Put(content.params).Put(content.current).Put<u32>(static_cast<u32>(content.arrows.size()));
  for (const LevelArrow& a : content.arrows) b.Put(a.m_Item).Put(a.m_TargetLevel);
  for (u32 i = 0; i < content.params; ++i) b.Raw(ParamBytes(content));
  return b.b;
}

size_t LevelParamBytes(const LevelContent& content, u32) { return ParamBytes(content).size(); }

}  // namespace world_test
