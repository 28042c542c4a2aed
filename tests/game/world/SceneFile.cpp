/*
 * Builds the byte image of a scene's level file from a SceneContent. LevelFile supplies the common
 * level bytes, BodyBytes swaps their element block for one made from the scene's objects and
 * appends a scene part per param, and SceneFile adds the tail. Values carry no names or tags, so
 * the order of the Put calls is the format. SceneTailOffset reruns BodyBytes, which keeps the
 * offset in step with the file.
 */
#include "tests/game/world/SceneFile.h"

#include "tests/game/world/Bytes.h"

namespace world_test {
namespace {

template <typename T>
void PutAction(Bytes& b, const std::vector<T>& elements) {
  b.Put<u8>(static_cast<u8>(elements.size()));
  for (T e : elements) b.Put(e);
}

void PutObjects(Bytes& b, const std::vector<u32>& objects) {
  b.Put<u16>(static_cast<u16>(objects.size()));
  for (u32 o : objects) b.Put(o);
}

// Writes 16 header bytes, then 53 bytes per object in the first loop and 2 more in the closing
// index table, the 55 per object that BodyBytes counts on.
std::string ElementBytes(const std::vector<SceneObject>& objects) {
  Bytes b;
  b.Put<f32>(1024).Put<f32>(768).Put<u32>(0).Put<u32>(static_cast<u32>(objects.size()));
  for (const SceneObject& o : objects) {
    b.Put<u8>(0).Put(o.kind).Put(o.flags).Put(o.key);
    for (f32 c : o.centre) b.Put(c);
    for (f32 c : o.sparkle) b.Put(c);
    b.Put<u32>(0).Put(o.link).Put<f32>(0).Put<f32>(0).Put<u8>(0).Put(o.mask);
  }
  for (size_t i = 0; i < objects.size(); ++i) b.Put<u16>(static_cast<u16>(i));
  return b.b;
}

void PutBranchActions(Bytes& b, const BranchContent& br) {
  PutAction(b, br.notify);
  PutAction(b, br.showItems);
  for (int i = 0; i < 3; ++i) b.Put<u8>(0);  // hide, disable, enable items
  PutAction(b, br.setParam);
}

template <typename T>
T At(const std::vector<T>& v, size_t i) {
  return i < v.size() ? v[i] : T{};
}

std::string SceneParamBytes(const SceneParamContent& p, size_t n) {
  Bytes b;
  b.Put(p.toolbarLimit).Put(p.subsetSize).Put(p.startMode);
  PutAction(b, p.clickable);
  b.Put(p.followUpParam).Put(p.followUpLevel).Put(p.followUpMode).Text(p.followUpText);
  PutAction(b, p.noDraw);
  for (const BlockContent& k : p.blocks) {
    b.Put(k.burst).Put(k.sparkle).Text(k.intro).Text(k.leave).Put(k.randomSubset).Put(k.extraSeconds);
    b.Put(k.flashlight).Put(k.kept).Put(k.ghosts).Put(k.otherParam).Put(k.nextLevel).Put(k.nextMode);
    PutAction(b, k.disableTooltips);
    PutAction(b, k.enableTooltips);
    PutObjects(b, k.objects);
  }
  // Exactly n values are written whatever the vector's length: missing ones become 0, surplus ones
  // are dropped.
  for (size_t i = 0; i < n; ++i) b.Put<u8>(At(p.noBurst, i));
  for (size_t i = 0; i < n; ++i) b.Put<u8>(At(p.sparkling, i));
  for (size_t i = 0; i < n; ++i) {
    b.Put<u8>(At(p.unlisted, i));
    PutObjects(b, At(p.aliases, i));
  }
  for (size_t i = 0; i < n; ++i) {
    b.Put<u16>(7);
    PutObjects(b, At(p.reveals, i));
  }
  b.Put(p.ghostSound).Put(p.ghostSparkle).Put(p.ghostBurst).Put(p.question).Put(p.layout);
  for (const AnswerContent& a : p.answers) {
    b.Put(a.text).Put(a.right).Put(a.rightBranch.text);
    // The right branch's actions are in the file only when right is set; its text, targets and
    // sound are written either way.
    if (a.right) PutBranchActions(b, a.rightBranch);
    b.Put(a.rightBranch.otherParam).Put(a.rightBranch.nextLevel).Put(a.rightBranch.sound);
    b.Put(a.wrongBranch.text);
    PutBranchActions(b, a.wrongBranch);
    b.Put(a.wrongBranch.otherParam).Put(a.wrongBranch.nextLevel).Put(a.wrongBranch.sound);
  }
  for (u16 s : p.found) b.Put(s);
  for (u16 s : p.complete) b.Put(s);
  return b.b;
}

std::string BodyBytes(const SceneContent& c) {
  LevelContent level = c.level;
  // One kind per object gives LevelFile the same object count as ElementBytes; the 1s themselves
  // are overwritten below.
  level.itemKinds.assign(c.objects.size(), 1);
  std::string bytes = LevelFile(level);
  // For 4 objects this is 16 + 55 * 4 = 236 bytes. A wrong length would cut into the param bytes
  // behind the element or leave part of it standing.
  const size_t plain = 16 + 55 * c.objects.size();  // the element LevelFile wrote
  bytes.replace(0, plain, ElementBytes(c.objects));
  static const SceneParamContent kDefault;
  for (u32 i = 0; i < level.params; ++i) {
    // With one entry and level.params = 2, both params get entry 0.
    const SceneParamContent& p = c.params.empty() ? kDefault : c.params[std::min<size_t>(i, c.params.size() - 1)];
    bytes += SceneParamBytes(p, c.objects.size());
  }
  return bytes;
}

}  // namespace

std::string SceneFile(const SceneContent& c) {
  Bytes b;
  b.Raw(BodyBytes(c));
  for (size_t i = 0; i < c.objects.size(); ++i) {
    const CVector2 s = At(c.sizes, i);
    b.Put(s.x).Put(s.y);
  }
  b.Put(c.sweep).Put(c.played).Put<u8>(static_cast<u8>(c.masks.size()));
  for (const std::vector<u32>& m : c.masks) {
    b.Put<u32>(static_cast<u32>(m.size()));
    for (u32 w : m) b.Put(w);
  }
  return b.b;
}

size_t SceneTailOffset(const SceneContent& c) { return BodyBytes(c).size(); }

}  // namespace world_test
