// A shared block and a null renderer for the engine tests: meshes,
// containers and elements run against it without a device.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/3d/NullEngine.h"
#include "engine/core/Math3D.h"
#include "engine/core/SharedInfos.h"

namespace engine3d_test {

inline constexpr u32 kSpriteCreation = 0x28010, kSpriteRender = 0x20C29;
inline constexpr u32 kMeshCreation = 0x8002;  // 40-byte format, 16-bit indices

struct NullEngineFixture : ::testing::Test {
  NullEngineFixture() {
    shared = std::make_unique<SharedInfos>();
    shared->m_pMath = &math;
    shared->m_ScreenRatio[0] = shared->m_ScreenRatio[1] = shared->m_ScreenRatio[2] = 1.0f;
    shared->m_VirtualWidth = shared->m_RealWidth = 1024;
    shared->m_VirtualHeight = shared->m_RealHeight = 768;
    shared->m_ViewNear = 1.0f;
    shared->m_ViewFar = 20000.0f;
    shared->m_ViewNearScreen = -1000.0f;
    shared->m_ViewFarScreen = 1000.0f;
    shared->m_ViewFieldDegrees = 45.0f;
    shared->m_PointSpriteMaxSize = 10.0f;
    engine = std::make_unique<C3DEngineNull>(shared.get());
  }
  ~NullEngineFixture() override {
    engine->Release();
    engine.reset();
  }

  C3DObjectNull* NewMesh(u32 creation = kMeshCreation, u32 render = 0x800) {
    return static_cast<C3DObjectNull*>(engine->CreateObject(creation, render));
  }

  C3DMath math;
  std::unique_ptr<SharedInfos> shared;
  std::unique_ptr<C3DEngineNull> engine;
};

}  // namespace engine3d_test
