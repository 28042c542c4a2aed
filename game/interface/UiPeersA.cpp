/*
 * Gives the toolbar a plain component as its inertia: pointer calls are ignored, and a step writes
 * zero to all three floats of out.
 */
#include "game/interface/UiPeersA.h"

#include <new>

#include "engine/core/ComponentBase.h"

CComponentBase* PeerCreateInertia(SharedInfos* shared) { return new (std::nothrow) CComponentBase(shared); }

void PeerInertiaPointerDown(CComponentBase*, f32, f32) {}

void PeerInertiaPointerMove(CComponentBase*, f32, f32) {}

void PeerInertiaPointerUp(CComponentBase*, f32, f32) {}

void PeerInertiaStep(CComponentBase*, f32 out[3]) { out[0] = out[1] = out[2] = 0; }

void PeerInertiaStop(CComponentBase*) {}
