// CStars: what the collectable stars of the scenes share: the star quad
// with its picture, its hit radius and its sound. The levels place, draw
// and test the stars themselves. Created, read from its ".raw" file and
// loaded by the game world, which owns it.
#pragma once

#include "engine/core/ComponentBase.h"
#include "engine/core/Types.h"

class C3DObject;
class CDataStream;

class CStars : public CComponentBase {
 public:
  explicit CStars(SharedInfos* shared);
  ~CStars() override = default;

  Result Load() override;
  Result Unload() override;  // releases the mesh; 0

  // One i32 after the file's header: the star sound's number.
  virtual Result ReadRaw(CDataStream* stream);

  void PlaySound();

  C3DObject* m_pMesh = nullptr;  // one quad centred on the origin
  f32 m_HalfWidth = 0;
  f32 m_Radius = 0;              // half width x sqrt 2: the hit radius of the levels
  i32 m_SoundIndex = -1;         // -1: none
};
