/*
 * Checks the container tree: how colour, visibility and position pass from a container to those
 * below it, which one a point hits, and how links are made and broken. Two further tests cover
 * containers that draw, one through a mesh and one through a text routine. The null engine draws
 * nothing and lets the tests ask what was drawn. Positions are relative to the parent, so the
 * tests call UpdateWorldMatrix after placing containers and before reading, hitting or rendering
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/3d/ObjectContainer.h"
#include "engine/3d/TextContainer.h"
#include "tests/engine/3d/NullEngineFixture.h"

namespace engine3d_test {
namespace {

struct ContainerTest : NullEngineFixture {
  // The box reaches half a unit count given by the margin to each side of its centre, so a half of
  // 5 at x = 10 covers 5 to 15. A half of 0 leaves only a point that cannot be hit.
  C3DContainer* Box(u32 id, f32 x, f32 y, f32 half) {
    C3DContainer* c = engine->CreateContainer(id, 0);
    const CVector3 p = {x, y, 0};
    c->SetPosition(&p);
    const f32 margins[4] = {half, half, half, half};
    c->SetMargins(margins);
    return c;
  }
};

TEST_F(ContainerTest, ColourPassesDownTheVisibleTree) {
  C3DContainer* parent = engine->CreateContainer(1, 0);
  C3DContainer* white = engine->CreateContainer(2, 0);
  C3DContainer* red = engine->CreateContainer(3, 0);
  C3DContainer* hidden = engine->CreateContainer(4, 0);
  parent->AddChild(white, 1);
  parent->AddChild(red, 1);
  parent->AddChild(hidden, 0);
  red->SetColor(0xFFFF0000u, 0, 0);

  // The change goes down to visible children that are exactly 0xFFFFFFFF, not to those equal to
  // the parent. After this call white has the same colour as the parent, and yet the next SetAlpha
  // leaves it behind.
  parent->SetAlpha(0);
  EXPECT_EQ(parent->GetColor(), 0x00FFFFFFu);
  EXPECT_EQ(white->GetColor(), 0x00FFFFFFu);
  EXPECT_EQ(red->GetColor(), 0xFFFF0000u);
  EXPECT_EQ(hidden->GetColor(), 0xFFFFFFFFu);
  parent->SetAlpha(255);
  EXPECT_EQ(parent->GetColor(), 0xFFFFFFFFu);
  EXPECT_EQ(white->GetColor(), 0x00FFFFFFu);  // no longer white, so not matched

  // The colour to match applies to the called container as well: the parent is white, so it keeps
  // its colour while the red child changes.
  parent->SetColor(0xFF00FF00u, 1, 0xFFFF0000u);  // only what is red now
  EXPECT_EQ(red->GetColor(), 0xFF00FF00u);
  EXPECT_EQ(parent->GetColor(), 0xFFFFFFFFu);
}

TEST_F(ContainerTest, VisibilityReachesEveryDescendant) {
  C3DContainer* root = engine->CreateContainer(1, 0);
  C3DContainer* a = engine->CreateContainer(2, 0);
  C3DContainer* b = engine->CreateContainer(3, 0);
  root->AddChild(a, 1);
  a->AddChild(b, 0);
  // The flag is written into each descendant and its earlier state is not kept, which is why b
  // ends up visible though it was added hidden.
  root->SetVisible(0);
  EXPECT_EQ(a->IsVisible(), 0);
  root->SetVisible(1);
  EXPECT_EQ(a->IsVisible(), 1);
  EXPECT_EQ(b->IsVisible(), 1);  // hidden before, shown again
}

TEST_F(ContainerTest, HitTestAndMatricesPropagate) {
  C3DContainer* root = Box(1, 0, 0, 0);
  C3DContainer* lower = Box(2, 10, 10, 5);
  C3DContainer* upper = Box(3, 12, 12, 5);
  C3DContainer* inner = Box(4, 1, 1, 1);
  root->AddChild(lower, 1);
  root->AddChild(upper, 1);
  upper->AddChild(inner, 1);
  // With the root at x = 100, lower covers 105 to 115 by 5 to 15, upper 107 to 117 by 7 to 17, and
  // inner 112 to 114 by 12 to 14. The cases below follow from these ranges.
  const CVector3 shift = {100, 0, 0};
  root->SetPosition(&shift);
  root->UpdateWorldMatrix();
  CVector3 p;
  EXPECT_EQ(inner->GetPosition(&p)->x, 113.0f);  // own + upper + root

  struct Case {
    f32 x, y;
    u32 id;  // 0: nothing
  } cases[] = {
      {106, 6, 2},     // only the lower box
      {113, 13, 4},    // the deepest, last drawn
      {112, 16, 3},    // upper, outside inner
      {100, 0, 0},     // the root has no extent
      {105, 10, 0},    // on the lower box's edge: strict
  };
  for (const Case& c : cases) {
    const f32 point[2] = {c.x, c.y};
    C3DContainer* hit = root->HitTestChildren(point);
    EXPECT_EQ(hit ? hit->GetId() : 0u, c.id) << c.x << "," << c.y;
  }
  // Hiding upper takes inner out of the search too, so the same point falls through to lower,
  // which also covers it.
  upper->SetVisible(0);
  const f32 point[2] = {113, 13};
  EXPECT_EQ(root->HitTestChildren(point), lower);

  f32 bounds[4];
  // The bounds are made of positions here, not margins: lower has its centre at 110 and its edge
  // at 115, and the right bound is 110.
  root->GetBounds(bounds, 0);
  EXPECT_EQ(bounds[0], 100.0f);  // root position, then lower (upper is hidden)
  EXPECT_EQ(bounds[2], 110.0f);
  EXPECT_EQ(root->FindById(0x01000004), inner);  // kind bits ignored
}

TEST_F(ContainerTest, TreeLinks) {
  // The second argument of 1 makes a group head, so the tree below has a head, a plain child and a
  // second head under that child.
  C3DContainer* head = engine->CreateContainer(1, 1);
  C3DContainer* child = engine->CreateContainer(2, 0);
  C3DContainer* subHead = engine->CreateContainer(3, 1);
  C3DContainer* stranger = engine->CreateContainer(4, 0);
  EXPECT_EQ(head->AddChild(head, 1), eFailed);
  ASSERT_EQ(head->AddChild(child, 1), eOK);
  ASSERT_EQ(child->AddChild(subHead, 1), eOK);
  EXPECT_EQ(subHead->AddChild(head, 1), eFailed);  // would close a cycle
  EXPECT_EQ(child->GetGroupHead(), head);
  EXPECT_EQ(subHead->GetRoot(), head);
  // The second head is a grandchild, and it is still counted as a sub-group of the first.
  EXPECT_EQ(head->GetSubGroupCount(), 1u);
  EXPECT_EQ(head->RemoveChild(stranger), eFailed);
  EXPECT_EQ(stranger->GetAttachCount(), 0u);
  EXPECT_EQ(stranger->GetRoot(), stranger);
  // The removed child keeps what hangs below it: it becomes the root of subHead and, with no head
  // above it any more, its own group head.
  EXPECT_EQ(head->RemoveChild(child), eOK);
  EXPECT_EQ(subHead->GetRoot(), child);
  EXPECT_EQ(child->GetGroupHead(), child);
}

// The container's texture is lent for the draw only: the mesh's own slots
// are back afterwards, and releasing the mesh gives back only what it holds.
TEST_F(ContainerTest, ObjectContainerLendsItsTexture) {
  C3DObjectNull* mesh = NewMesh(kSpriteCreation, kSpriteRender);
  ASSERT_EQ(mesh->Create(2, 4, 6), eOK);
  for (u32 s = 0; s < 2; ++s) mesh->SetSubset(s, 0, 4, 0, 6, 2, ePrimTriangleList, 0, kNoSubset);
  C3DTexture* own = engine->CreateTexture(0, 82);
  C3DTexture* lent = engine->CreateTexture(0, 82);
  mesh->SetSubsetTexture(own, 0, 0);  // the mesh holds the one reference of own

  C3DObjectContainer* box = engine->CreateObjectContainer(1, 0);
  box->SetObject(mesh);
  box->SetTexture(lent);
  box->SetColor(0x80112233u, 0, 0);
  box->UpdateWorldMatrix();
  box->Render(0);
  // No subset is chosen yet, so one Render draws both and counts two; after SetSubset(1) a Render
  // adds just one.
  EXPECT_EQ(mesh->GetDrawCount(), 2u);
  EXPECT_EQ(mesh->GetLastDrawnTexture(), lent);
  EXPECT_EQ(mesh->GetColor(), 0x80112233u);
  // The pointers are compared: the mesh uses the container's world matrix itself and not a copy,
  // and it stays attached after Render.
  EXPECT_EQ(mesh->GetMatrix(), box->GetWorldMatrix());
  EXPECT_EQ(mesh->GetSubsetTexture(0, 0), own);
  EXPECT_EQ(mesh->GetSubsetTexture(1, 0), nullptr);

  box->SetSubset(1);
  box->Render(0);
  EXPECT_EQ(mesh->GetDrawCount(), 3u);
  EXPECT_EQ(mesh->GetSubsetTexture(1, 0), nullptr);

  // Takes the mesh off the container's matrix before it is released.
  mesh->UseOwnMatrix();
  EXPECT_EQ(engine->ReleaseObject(mesh), eOK);
  // The lent texture still has its first reference, so lending neither added one nor used one up.
  EXPECT_EQ(engine->GetTextureRefCount(lent), 1);
  EXPECT_EQ(engine->GetTextureRefCount(own), 0);
  EXPECT_EQ(engine->ReleaseTexture(lent), eOK);
}

struct Drawn {
  std::u16string text;
  f32 position[3];
  f32 scale[2];
  ColorARGB color;
};

// Keeps copies of the values, as the arguments need not outlive the call. The user pointer is the
// list to add to, and a null text is kept as an empty one.
void Record(const f32 position[3], ColorARGB color, const f32 scale[2], u16, const char16_t* text,
            void* user) {
  auto* out = static_cast<std::vector<Drawn>*>(user);
  out->push_back({text ? text : u"", {position[0], position[1], position[2]}, {scale[0], scale[1]},
                  color});
}

TEST_F(ContainerTest, TextContainerDrawsThroughItsRoutine) {
  std::vector<Drawn> drawn;
  C3DTextContainer* label = engine->CreateTextContainer(1, 0);
  label->Render(0);  // no routine: nothing happens
  label->SetDrawCallback(Record);
  label->SetUserData(&drawn);
  label->SetScale(2, 3);
  char16_t buffer[] = u"hello";
  label->SetText(buffer);
  buffer[0] = u'J';  // the copy is the container's own
  // Multiplies the scale already set instead of replacing it: 2 and 3 become 1 and 1.5.
  label->ScaleUniform(0.5f);
  const CVector3 at = {10, 20, 0};
  label->SetPosition(&at);
  label->UpdateWorldMatrix();
  label->Render(0);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].text, u"hello");
  EXPECT_EQ(drawn[0].position[1], 20.0f);
  EXPECT_EQ(drawn[0].scale[0], 1.0f);
  EXPECT_EQ(drawn[0].scale[1], 1.5f);
  label->SetTextRef(buffer);
  // The last row holds the translation. Rendering with this matrix puts the text at x = 7, without
  // the container's own x of 10 being added.
  CMatrix elsewhere = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1}};
  label->RenderWithMatrix(&elsewhere);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[1].text, u"Jello");
  EXPECT_EQ(drawn[1].position[0], 7.0f);
}

}  // namespace
}  // namespace engine3d_test
