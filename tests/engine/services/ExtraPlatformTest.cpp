/*
 * Checks the overlay that draws two pictures from one mesh, subset 0 for the cursor and subset 1
 * for the corner. A test packs the pictures it wants with OpenArchive, because Load looks them up
 * there by name, then renders and reads through Drawn which subsets went out and in which order.
 */
#include "engine/services/ExtraPlatform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/3d/Object.h"
#include "engine/3d/TextureRaw.h"
#include "engine/core/Packer.h"
#include "tests/engine/services/ServicesFixture.h"
#include "tests/fixtures/TempFolder.h"
#include "tools/PackWriter.h"

using services_test::ServiceWorld;
using services_test::SubsetMesh;

namespace {

// The overlay's two pictures in the main archive; without names the archive is empty.
struct OverlayFixture : ::testing::Test {
  // The same 4 x 4 picture is stored under each name, so only the presence of a name matters.
  void OpenArchive(const std::vector<const char*>& names) {
    C3DTextureRaw raw(w.shared);
    u8 pixels[16] = {};
    raw.CreateCopy(4, 4, 8, pixels);
    raw.SaveToPng(folder.WideFile("p.png").c_str());
    raw.Release();
    CPackWriter pack;
    ASSERT_EQ(pack.Open(folder.WideFile("a.pak").c_str()), eOK);
    for (const char* name : names) ASSERT_EQ(pack.AddFile(name, folder.WideFile("p.png").c_str()), eOK);
    ASSERT_EQ(pack.Close(), eOK);
    ASSERT_EQ(OpenPacker(&w.shared->m_Packer, folder.WideFile("a.pak").c_str(), 0), eOK);
    w.shared->pfGetResPacker = FindPackerEntry;
  }
  ~OverlayFixture() override {
    overlay.Unload();
    ClosePacker(&w.shared->m_Packer);
  }
  // Reading also empties the record, so each call gives the draws since the last one. Load must
  // have made the mesh first.
  std::vector<u32> Drawn() const {
    std::vector<u32> subsets;
    for (const auto& d : static_cast<SubsetMesh*>(overlay.m_pMesh)->m_Drawn) subsets.push_back(d.subset);
    static_cast<SubsetMesh*>(overlay.m_pMesh)->m_Drawn.clear();
    return subsets;
  }

  ServiceWorld w;
  TempFolder folder;
  CExtraPlatform overlay{w.shared};
};

}  // namespace

TEST_F(OverlayFixture, CursorFollowsThePointerAndTheCornerHidesInFullScreen) {
  OpenArchive({"mouse.png", "corner.png"});
  ASSERT_EQ(overlay.Load(eOverlayCursor | eOverlayCorner), eOK);
  C3DObject* mesh = overlay.m_pMesh;
  EXPECT_NE(mesh->GetSubsetTexture(0, 0), nullptr);
  EXPECT_NE(mesh->GetSubsetTexture(1, 0), nullptr);
  CVector3 p{};
  // Vertex 3 is the far corner of a 16 x 32 cursor at the origin. Vertex 4 starts the corner's
  // quad at 800 - 16 and 600 - 16.
  EXPECT_FLOAT_EQ(mesh->GetVertexPosition(&p, 3)->x, 16);
  EXPECT_FLOAT_EQ(mesh->GetVertexPosition(&p, 3)->y, 32);
  EXPECT_FLOAT_EQ(mesh->GetVertexPosition(&p, 4)->x, 784);
  EXPECT_FLOAT_EQ(mesh->GetVertexPosition(&p, 4)->y, 584);

  w.shared->m_MousePos[0] = 120;
  w.shared->m_MousePos[1] = 45;
  overlay.Render();
  // The cursor comes last, so the matrix read next holds its translation, the mouse position.
  EXPECT_EQ(Drawn(), (std::vector<u32>{1, 0}));
  EXPECT_FLOAT_EQ(mesh->GetMatrix()->m[12], 120);
  EXPECT_FLOAT_EQ(mesh->GetMatrix()->m[13], 45);
  w.shared->m_Fullscreen = 1;
  overlay.Render();
  EXPECT_EQ(Drawn(), (std::vector<u32>{0}));
}

TEST_F(OverlayFixture, AMissingPictureFailsTheLoad) {
  OpenArchive({"corner.png"});
  EXPECT_EQ(overlay.Load(eOverlayCursor), eFailed);
  EXPECT_EQ(overlay.Load(eOverlayCorner), eOK);
  overlay.Render();
  EXPECT_EQ(Drawn(), (std::vector<u32>{1}));
  // Asking for no picture succeeds and draws nothing, although the corner was loaded before.
  EXPECT_EQ(overlay.Load(0), eOK);
  overlay.Render();
  EXPECT_TRUE(Drawn().empty());
}
