// Where a player clicks in a hidden-object scene in play: a point that finds
// one listed object alone (it hits the object, no other object, and no
// blocking picture whose click mask is set there), and a point that finds
// nothing. The play-through test and the scene benchmark click there.
#pragma once

#include "engine/core/Types.h"

class CHiddenObjectsScene;
class CHiddenObjectsWorld;

namespace scene_targets {

// Virtual units between the points tried on the screen.
inline constexpr f32 kHitStep = 4.0f;

// The point hits the object, no other object, and no blocking picture
// (kind 11) whose click mask is set there.
bool HitsOnly(CHiddenObjectsScene* scene, u32 object, f32 x, f32 y);

// An object the player can find now: active, not found, of the scene's
// search mode and shown on the toolbar, with the point a click there finds
// it alone that lies nearest the middle of all such points. False when no
// object is left that a click reaches alone.
bool FindTarget(CHiddenObjectsWorld* world, CHiddenObjectsScene* scene, u32* object, f32* x, f32* y);

// A point of the scene above the toolbar, off the menubar and the hint
// gauge, that hits no object still to be found: a wrong click there. False
// when the screen has none.
bool FindMiss(CHiddenObjectsWorld* world, CHiddenObjectsScene* scene, f32* x, f32* y);

}  // namespace scene_targets
