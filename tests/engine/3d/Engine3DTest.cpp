/*
 * Exercises the engine's ownership rules on the engine object that the fixture provides, and
 * judges them by results a caller can read: return codes, the shared last error, list counts and
 * reference counts. Textures are counted by reference, one for each successful shared load and one
 * for each filled mesh slot. Containers are counted by attachment to parents. Most of the tests
 * are ledgers: each step changes a count by a known amount and later checks build on it, so a step
 * moved or added shifts the expected numbers after it. The texture tests first write small
 * pictures to a temporary folder, because the load calls take file names.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/3d/ObjectContainer.h"
#include "engine/3d/TextContainer.h"
#include "engine/3d/TextureRaw.h"
#include "tests/engine/3d/NullEngineFixture.h"
#include "tests/fixtures/TempFolder.h"

namespace engine3d_test {
namespace {

using EngineTest = NullEngineFixture;

TEST_F(EngineTest, CreateObjectNeedsAVertexFormat) {
  // A refused creation is reported twice, by the null result and by the code left in the shared
  // state.
  EXPECT_EQ(engine->CreateObject(0x28000, 0), nullptr);
  EXPECT_EQ(shared->m_LastError, eBadFlags);
  C3DObject* mesh = engine->CreateObject(kSpriteCreation, kSpriteRender);
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->GetFormat(), eFormatColorTex);
  // The count of one also proves that the refused call above left no entry in the object list.
  EXPECT_EQ(engine->GetObjectCount(), 1u);
  EXPECT_EQ(engine->ReleaseObject(mesh), eOK);
  EXPECT_EQ(engine->GetObjectCount(), 0u);
}

TEST_F(EngineTest, LightingInitCounts) {
  engine->LightingInit(0);
  EXPECT_EQ(engine->GetLightInitMask(), 0u);
  // Asking for every bit yields 3, the two low bits, so the mask shows what was set up and not
  // what was requested.
  engine->LightingInit(0xFFFFFFFFu);
  EXPECT_EQ(engine->GetLightInitMask(), 3u);
}

TEST_F(EngineTest, SetDisplayModeStoresTheModeWithOrWithoutAView) {
  // This call comes before this test's Load, so storing the mode must not depend on a successful
  // Load. The values read back below show the argument order: width, height, fullscreen, colour
  // depth.
  EXPECT_EQ(engine->SetDisplayMode(nullptr, 800, 600, 1, 32, 1), eOK);
  EXPECT_EQ(shared->m_VirtualWidth, 800);
  EXPECT_EQ(shared->m_VirtualHeight, 600);
  EXPECT_EQ(shared->m_Fullscreen, 1);
  EXPECT_EQ(shared->m_ColorDepth, 32);
  ASSERT_EQ(engine->Load(nullptr), eOK);
  ASSERT_NE(engine->GetView(), nullptr);
  // With a view present only the result code is checked; the stored fields are not read again.
  EXPECT_EQ(engine->SetDisplayMode(nullptr, 640, 480, 0, 16, 0), eOK);
  EXPECT_EQ(engine->CloseDisplay(1), eOK);
}

// Textures loaded from real picture files.
struct TextureTest : NullEngineFixture {
  // Writes two 4 x 4 pictures of 32 bits a pixel, hence the 4 * 4 * 4 zero bytes. The checks are
  // EXPECT because the fatal ASSERT macros return from the function, which a constructor does not
  // allow.
  TextureTest() {
    for (const char* name : {"a.png", "b.png"}) {
      C3DTextureRaw picture(shared.get());
      const u8 pixels[4 * 4 * 4] = {};
      EXPECT_EQ(picture.CreateCopy(4, 4, 32, pixels), eOK);
      EXPECT_EQ(picture.SaveToPng(Path(name).c_str()), eOK);
      picture.Release();
    }
  }
  std::u16string Path(const char* name) { return folder.WideFile(name); }
  // As a member it is constructed before the constructor body runs, which already writes into it
  // through Path.
  TempFolder folder;
};

TEST_F(TextureTest, SharedTexturesAreFoundAgainUnderTheSameFlagsAndName) {
  const std::u16string a = Path("a.png");
  C3DTexture* t1 = engine->GetTextureFromFile(1, 82, a.c_str());
  ASSERT_NE(t1, nullptr);
  EXPECT_EQ(t1->GetWidth(), 4);
  // A second load with equal arguments gives the same pointer and one more reference, so the
  // caller now owes two releases.
  EXPECT_EQ(engine->GetTextureFromFile(1, 82, a.c_str()), t1);
  EXPECT_EQ(engine->GetTextureRefCount(t1), 2);

  C3DTexture* other = engine->GetTextureFromFile(1, 210, a.c_str());
  EXPECT_NE(other, t1);
  // With a first argument of 0 each load makes a texture of its own, even for the same file and
  // flags.
  C3DTexture* unshared1 = engine->GetTextureFromFile(0, 82, a.c_str());
  C3DTexture* unshared2 = engine->GetTextureFromFile(0, 82, a.c_str());
  EXPECT_NE(unshared1, unshared2);
  EXPECT_EQ(engine->GetTextureFromFile(1, 82, Path("missing.png").c_str()), nullptr);
  // The four are t1, the one with flags 210 and the two unshared ones; the missing file added no
  // entry.
  EXPECT_EQ(engine->GetTextureCount(), 4u);

  EXPECT_EQ(engine->ReleaseTexture(t1), eOK);
  EXPECT_EQ(engine->GetTextureRefCount(t1), 1);
  EXPECT_EQ(engine->ReleaseTexture(t1), eOK);
  // After the last release the engine answers 0 for this pointer. The test only passes it along
  // from here on and must not read through it.
  EXPECT_EQ(engine->GetTextureRefCount(t1), 0);
  for (C3DTexture* t : {other, unshared1, unshared2}) EXPECT_EQ(engine->ReleaseTexture(t), eOK);
  EXPECT_EQ(engine->GetTextureCount(), 0u);
}

TEST_F(TextureTest, ReleasingAnUnknownTextureFails) {
  // The second engine uses the same shared state, so what makes the texture foreign is the engine
  // that created it, not the shared data.
  C3DEngineNull second(shared.get());
  C3DTexture* foreign = second.CreateTexture(1, 82);
  EXPECT_EQ(engine->ReleaseTexture(foreign), eFailed);
  EXPECT_EQ(engine->ReleaseTexture(nullptr), eFailed);
  EXPECT_EQ(engine->AddRefTexture(foreign), nullptr);
  // Its own engine can still release it, which shows that the refused calls above left the texture
  // in place.
  EXPECT_EQ(second.ReleaseTexture(foreign), eOK);
  second.Release();
}

// Every filled slot holds one reference: loading a texture on every subset
// of two meshes, re-creating one, merging and releasing all of them leaves
// the texture list empty.
TEST_F(TextureTest, MeshSlotsHoldOneReferenceEach) {
  const std::u16string a = Path("a.png"), b = Path("b.png");
  C3DObjectNull* m1 = NewMesh();
  C3DObjectNull* m2 = NewMesh();
  // The first argument is the number of subsets: 3 here and 2 for the other mesh, which adds up to
  // the 5 of the merged mesh below.
  ASSERT_EQ(m1->Create(3, 3, 3), eOK);
  ASSERT_EQ(m2->Create(2, 3, 3), eOK);
  // A single call fills stage 0 of all three subsets, so it takes three references and not one.
  ASSERT_EQ(m1->LoadTextureFromFile(1, 82, a.c_str(), 0), eOK);
  C3DTexture* t = m1->GetSubsetTexture(2, 0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(engine->GetTextureRefCount(t), 3);
  ASSERT_EQ(m2->LoadTextureFromFile(1, 82, a.c_str(), 1), eOK);
  // Two more slots, on stage 1 of the second mesh, give 3 + 2 = 5.
  EXPECT_EQ(engine->GetTextureRefCount(t), 5);

  // Replacing one slot gives its reference back.
  ASSERT_EQ(m1->LoadOneTextureFromFile(1, 82, b.c_str(), 0, 0), eOK);
  EXPECT_EQ(engine->GetTextureRefCount(t), 4);
  // A failed load leaves the slots as they were.
  EXPECT_EQ(m1->LoadOneTextureFromFile(1, 82, Path("none.png").c_str(), 1, 0), eFailed);
  EXPECT_EQ(m1->GetSubsetTexture(1, 0), t);

  C3DObjectNull* merged = NewMesh();
  C3DObject* sources[2] = {m1, m2};
  ASSERT_EQ(merged->Merge(sources, 2, nullptr), eOK);
  EXPECT_EQ(merged->GetSubsetCount(), 5u);
  // The merged mesh takes a reference for each slot it copies: two from m1, where one slot now
  // holds the other picture, and two from m2, so 4 + 4 = 8.
  EXPECT_EQ(engine->GetTextureRefCount(t), 8);

  // Re-creating a mesh gives back what its old slots held.
  ASSERT_EQ(m2->Create(1, 3, 3), eOK);
  // The second mesh held two slots, so 8 - 2 = 6. Releasing it later gives back nothing more, as
  // the new subset was never filled.
  EXPECT_EQ(engine->GetTextureRefCount(t), 6);
  EXPECT_EQ(engine->ReleaseObject(m1), eOK);
  EXPECT_EQ(engine->ReleaseObject(m2), eOK);
  EXPECT_EQ(engine->GetTextureRefCount(t), 4);  // the merged mesh's four slots
  EXPECT_EQ(engine->ReleaseObject(merged), eOK);
  // Zero covers the second picture too, which was held by one slot of m1 and its copy in the
  // merged mesh.
  EXPECT_EQ(engine->GetTextureCount(), 0u);
  EXPECT_EQ(engine->GetObjectCount(), 0u);
}

TEST_F(TextureTest, LoadingNoDataClearsTheStage) {
  C3DObjectNull* mesh = NewMesh();
  ASSERT_EQ(mesh->Create(2, 3, 3), eOK);
  ASSERT_EQ(mesh->LoadTextureFromFile(1, 82, Path("a.png").c_str(), 0), eOK);
  // Null data of size 0 counts as success and empties the stage instead of reporting an error.
  EXPECT_EQ(mesh->MakeTextureFromAddress(1, 82, nullptr, 0, 0, u"x.png"), eOK);
  EXPECT_EQ(mesh->GetSubsetTexture(0, 0), nullptr);
  // Only subset 0 is read directly; the empty list proves that subset 1 gave up its reference as
  // well.
  EXPECT_EQ(engine->GetTextureCount(), 0u);
}

// ------------------------------------------------------------ containers

TEST_F(EngineTest, ContainerFactoriesSetKindBits) {
  C3DContainer* plain = engine->CreateContainer(0x12345678, 0);
  C3DContainer* object = engine->CreateObjectContainer(7, 0);
  C3DContainer* text = engine->CreateTextContainer(8, 1);
  // An id keeps its low 24 bits. The top byte 0x12 is dropped and does not show up in the kind
  // bits either.
  EXPECT_EQ(plain->GetId(), 0x345678u);
  EXPECT_EQ(plain->GetKindBits(), 0u);
  EXPECT_EQ(object->GetKindBits(), eContainerObject);
  EXPECT_EQ(text->GetKindBits(), eContainerText);
  EXPECT_EQ(engine->GetContainerCount(), 3u);
  EXPECT_EQ(engine->ReleaseContainer(nullptr), eFailed);
}

TEST_F(EngineTest, ReleaseContainerReleasesTheSubtree) {
  C3DContainer* root = engine->CreateContainer(1, 0);
  C3DContainer* child = engine->CreateContainer(2, 0);
  C3DContainer* grandchild = engine->CreateContainer(3, 0);
  ASSERT_EQ(root->AddChild(child, 1), eOK);
  ASSERT_EQ(child->AddChild(grandchild, 1), eOK);
  // Only the root is released by hand; child and grandchild go with it, so their pointers are dead
  // after this line.
  EXPECT_EQ(engine->ReleaseContainer(root), eOK);
  EXPECT_EQ(engine->GetContainerCount(), 0u);
}

// A container attached to two parents survives the release of one of them
// with its own children, and is released with the second.
TEST_F(EngineTest, AContainerAttachedTwiceKeepsItsChildren) {
  C3DContainer* a = engine->CreateContainer(1, 0);
  C3DContainer* b = engine->CreateContainer(2, 0);
  C3DContainer* shared_ = engine->CreateContainer(3, 0);
  C3DContainer* leaf = engine->CreateContainer(4, 0);
  ASSERT_EQ(shared_->AddChild(leaf, 1), eOK);
  ASSERT_EQ(a->AddChild(shared_, 1), eOK);
  ASSERT_EQ(b->AddChild(shared_, 1), eOK);
  EXPECT_EQ(shared_->GetAttachCount(), 2u);

  EXPECT_EQ(engine->ReleaseContainer(a), eOK);
  EXPECT_EQ(shared_->GetAttachCount(), 1u);
  EXPECT_EQ(b->FindById(4), leaf);
  // Only the first parent is gone: 4 - 1 = 3. The leaf stays because the container that holds it
  // is still attached to the second parent.
  EXPECT_EQ(engine->GetContainerCount(), 3u);
  EXPECT_EQ(engine->ReleaseContainer(b), eOK);
  EXPECT_EQ(engine->GetContainerCount(), 0u);
}

// Releasing a child directly takes it out of its parent: later walks of
// the parent never meet the freed container.
TEST_F(EngineTest, ReleasingAnAttachedChildDetachesIt) {
  C3DContainer* parent = engine->CreateContainer(1, 1);
  C3DContainer* child = engine->CreateContainer(2, 0);
  C3DContainer* sibling = engine->CreateContainer(3, 0);
  ASSERT_EQ(parent->AddChild(child, 1), eOK);
  ASSERT_EQ(parent->AddChild(sibling, 1), eOK);
  EXPECT_EQ(engine->ReleaseContainer(child), eOK);
  EXPECT_EQ(parent->Children().size(), 1u);
  EXPECT_EQ(parent->FindById(2), nullptr);
  // Both calls are made for their effect on the remaining children: a stale entry for the released
  // child would be touched here.
  parent->SetVisible(0);
  parent->UpdateWorldMatrix();
  EXPECT_EQ(engine->ReleaseContainerChildren(parent), eOK);
  // Releasing the children spares the container itself, so the parent is the one left.
  EXPECT_EQ(engine->GetContainerCount(), 1u);
}

}  // namespace
}  // namespace engine3d_test
