// A found object: its sound, its fade, the toolbar and the tooltips, the
// burst or flying star, its aliases, its reveals and its sparkle.
#include "game/world/HiddenObjectsScene.h"

void CHiddenObjectsScene::OnObjectFound(u32, u8, u16) {}

bool CHiddenObjectsScene::UpdateItemFlags(u32 key, u32 skipIndex) {
  return CClickableElement::UpdateItemFlags(key, skipIndex);
}
