// The one door through which the toolbar reaches the drag inertia it owns,
// a component of its own kind: created and driven through these free
// functions, deleted through the component protocol. Until the inertia is
// reachable from here, the object made is a plain component that loads,
// hands out no motion and ignores the pointer.
#pragma once

#include "engine/core/Types.h"

struct SharedInfos;
class CComponentBase;

// A new inertia object, not loaded yet; null when out of memory.
CComponentBase* PeerCreateInertia(SharedInfos* shared);
void PeerInertiaPointerDown(CComponentBase* inertia, f32 x, f32 y);
void PeerInertiaPointerMove(CComponentBase* inertia, f32 x, f32 y);
void PeerInertiaPointerUp(CComponentBase* inertia, f32 x, f32 y);
// The displacement of this frame into out (three floats).
void PeerInertiaStep(CComponentBase* inertia, f32 out[3]);
void PeerInertiaStop(CComponentBase* inertia);
