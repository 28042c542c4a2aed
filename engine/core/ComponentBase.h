// The protocol of the engine services and interface components: load what
// the component needs, release it, one step per frame scaled by the frame
// factor, and drawing. The base loads and releases nothing and does nothing
// per frame; components add their own operations after Render.
#pragma once

#include "engine/core/ObjectBase.h"
#include "engine/core/Result.h"

struct SharedInfos;

class CComponentBase : public CObjectBase {
 public:
  explicit CComponentBase(SharedInfos* shared) : m_pSharedInfos(shared) {}
  virtual Result Load() { return eOK; }
  virtual Result Unload() { return eOK; }
  virtual void Update() {}
  virtual void Render() {}

  SharedInfos* m_pSharedInfos;
};
