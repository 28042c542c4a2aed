// CBorders: a solid frame round the scene's background picture that hides
// what lies outside it when the camera shows more than the picture.
// Created and loaded by the game world, which owns it.
#pragma once

#include "engine/core/ComponentBase.h"
#include "engine/core/Types.h"

class C3DObject;

class CBorders : public CComponentBase {
 public:
  explicit CBorders(SharedInfos* shared);
  ~CBorders() override = default;

  Result Load() override;
  Result Unload() override;  // 0
  void Update() override;    // follows the scene camera
  void Render() override;

  C3DObject* m_pMesh = nullptr;  // a 10-vertex strip in the border colour
};
