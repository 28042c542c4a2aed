/*
 * Exercises a doubly linked list with a built-in cursor, and a derived list whose nodes also carry
 * a reference count and a tag. Adding, walking and removing all act through that cursor, so a test
 * first places it, then makes its call, then compares the links in both directions through a
 * probe. Walks answer 0 at their end, so loops driven by the returned value work only with
 * non-zero values. Removing by value searches the nodes instead and can find a stored 0.
 */
#include "engine/core/List.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Values = std::vector<uintptr_t>;

// Reads the nodes directly, so that head, tail, both link directions and
// the cursor are checked without moving the cursor.
template <class Base>
class Probe : public Base {
 public:
  // Every addition moves the cursor, so a filled probe starts with it on the last node. Nodes
  // added this way carry no reference count, even in the derived list.
  explicit Probe(const Values& values = {}) {
    for (uintptr_t v : values) Base::AddTail(v);
  }
  Values Forward() const {
    Values out;
    for (auto* n = this->m_pHead; n != nullptr; n = n->m_pNext) out.push_back(n->m_Value);
    return out;
  }
  Values Backward() const {
    Values out;
    // Inserting at the front restores forward order, so one expected list serves for both
    // directions. A broken back link shows up as a difference from Forward.
    for (auto* n = this->m_pTail; n != nullptr; n = n->m_pPrev) out.insert(out.begin(), n->m_Value);
    return out;
  }
  bool CursorNull() const { return this->m_pCursor == nullptr; }
  // A null cursor and a stored 0 both give 0 here; CursorNull tells them apart.
  uintptr_t CursorValue() const { return this->m_pCursor != nullptr ? this->m_pCursor->m_Value : 0; }
  // Cursor on the node at index, or walked past the end for -1.
  void PlaceCursor(int index) {
    this->First();
    // From the first node, as many steps as there are nodes lead past the end: with three nodes,
    // the third Next leaves the cursor null.
    const int steps = index < 0 ? static_cast<int>(Forward().size()) : index;
    for (int i = 0; i < steps; ++i) this->Next();
  }
};

using ListProbe = Probe<CList>;
using RefProbe = Probe<CRefList>;

void ExpectContents(const ListProbe& list, const Values& expected) {
  EXPECT_EQ(list.Forward(), expected);
  EXPECT_EQ(list.Backward(), expected);
}

TEST(CList, AddedNodeBecomesCursorAtEitherEnd) {
  ListProbe list;
  EXPECT_EQ(list.AddTail(2), eOK);
  EXPECT_EQ(list.AddHead(1), eOK);
  EXPECT_EQ(list.CursorValue(), 1u);
  EXPECT_EQ(list.AddTail(3), eOK);
  EXPECT_EQ(list.CursorValue(), 3u);
  EXPECT_EQ(list.Prev(), 2u);
  ExpectContents(list, {1, 2, 3});
}

TEST(CList, WalksAndEndsInBothDirections) {
  ListProbe list({10, 20, 30});
  EXPECT_EQ(list.First(), 10u);
  EXPECT_EQ(list.Next(), 20u);
  EXPECT_EQ(list.Next(), 30u);
  EXPECT_EQ(list.Next(), 0u);
  EXPECT_EQ(list.Next(), 0u);   // past the end the cursor stays null
  // A null cursor does not resume at the tail when walking back; Last is needed to place it again.
  EXPECT_EQ(list.Prev(), 0u);
  EXPECT_EQ(list.Last(), 30u);
  EXPECT_EQ(list.Prev(), 20u);
  EXPECT_EQ(list.Prev(), 10u);
  EXPECT_EQ(list.Prev(), 0u);
}

TEST(CList, EmptyListAnswersZeroEverywhere) {
  ListProbe list;
  EXPECT_EQ(list.First(), 0u);
  EXPECT_EQ(list.Last(), 0u);
  EXPECT_EQ(list.Next(), 0u);
  EXPECT_EQ(list.Prev(), 0u);
  EXPECT_EQ(list.RemoveCurrent(), 0u);
  EXPECT_EQ(list.RemoveCurrentBack(), 0u);
  // Nothing is stored, so even 0 must be reported as not found.
  EXPECT_EQ(list.Remove(0), eFailed);
}

// Removal hands the cursor to a neighbour and returns its value: taking 2 out of 1, 2, 3 gives 3
// going forward and 1 going back. With no neighbour on that side the result is 0 and the cursor
// null, even if other nodes remain. A cursor that is already null removes nothing.
TEST(CList, RemoveAtCursor) {
  enum Direction { kForward, kBack };
  struct Case {
    Values start;
    int cursor;          // node index, -1 past the end
    Direction direction;
    uintptr_t result;
    Values after;
    uintptr_t cursorAfter;  // 0: null
  };
  const Case cases[] = {
      {{7}, 0, kForward, 0, {}, 0},
      {{7}, 0, kBack, 0, {}, 0},
      {{1, 2, 3}, 0, kForward, 2, {2, 3}, 2},
      {{1, 2, 3}, 0, kBack, 0, {2, 3}, 0},
      {{1, 2, 3}, 1, kForward, 3, {1, 3}, 3},
      {{1, 2, 3}, 1, kBack, 1, {1, 3}, 1},
      {{1, 2, 3}, 2, kForward, 0, {1, 2}, 0},
      {{1, 2, 3}, 2, kBack, 2, {1, 2}, 2},
      {{1, 2, 3}, -1, kForward, 0, {1, 2, 3}, 0},
      {{1, 2, 3}, -1, kBack, 0, {1, 2, 3}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cursor " << c.cursor << (c.direction == kForward ? " forward" : " back")
                                    << " of " << c.start.size());
    ListProbe list(c.start);
    list.PlaceCursor(c.cursor);
    EXPECT_EQ(c.direction == kForward ? list.RemoveCurrent() : list.RemoveCurrentBack(), c.result);
    ExpectContents(list, c.after);
    EXPECT_EQ(list.CursorNull(), c.cursorAfter == 0);
    EXPECT_EQ(list.CursorValue(), c.cursorAfter);
  }
}

// Value 1 is stored twice, and the second copy must survive the first removal.
TEST(CList, RemoveByValueTakesFirstMatchOnly) {
  ListProbe list({1, 2, 1, 0, 3});
  EXPECT_EQ(list.Remove(1), eOK);
  ExpectContents(list, {2, 1, 0, 3});
  EXPECT_EQ(list.Remove(0), eOK);  // a stored 0 is found, not taken for the end
  ExpectContents(list, {2, 1, 3});
  EXPECT_EQ(list.Remove(9), eFailed);
  ExpectContents(list, {2, 1, 3});
}

TEST(CList, RemovalInsideAWalkVisitsEveryNode) {
  ListProbe list({1, 2, 3, 4, 5, 6});
  Values visited;
  for (uintptr_t v = list.First(); v != 0;) {
    visited.push_back(v);
    // RemoveCurrent has already moved to the following node, so a Next after it would skip one:
    // removing 2 returns 3, which is the next value to visit.
    v = (v % 2 == 0) ? list.RemoveCurrent() : list.Next();
  }
  EXPECT_EQ(visited, (Values{1, 2, 3, 4, 5, 6}));
  ExpectContents(list, {1, 3, 5});
}

TEST(CList, NodesLeftAtDestructionAreFreed) {
  // LeakSanitizer reports it if not; the values are not the list's.
  auto* list = new CRefList();
  list->AddRefTail(1, 0);
  list->AddTail(2);
  // Deleting through the base type must still free the larger nodes of the derived list, both the
  // counted one and the plain one.
  delete static_cast<CList*>(list);
}

TEST(CRefList, NodeRecordIsLargerThanPlainNode) {
  const CList plain;
  const CRefList counted;
  // A plain node has room for its value and two links, each the size of a pointer.
  EXPECT_GE(plain.GetNodeSize(), 3 * sizeof(void*));
  EXPECT_GE(counted.GetNodeSize(), plain.GetNodeSize() + 8);
  // The size has to come from the object's real type even through a base reference, since code in
  // the base class may ask for it.
  EXPECT_EQ(static_cast<const CList&>(counted).GetNodeSize(), counted.GetNodeSize());
}

TEST(CRefList, RegisteredNodeHasCountOneAndLowByteTag) {
  RefProbe list;
  // Only the low byte of the tag is kept: 0x1A5 becomes 0xA5.
  ASSERT_EQ(list.AddRefTail(5, 0x1A5), eOK);
  ASSERT_EQ(list.AddRefHead(4, 1), eOK);
  EXPECT_EQ(list.GetRefCount(), 1);
  EXPECT_EQ(list.GetTag(), 1);
  EXPECT_EQ(list.Last(), 5u);
  EXPECT_EQ(list.GetRefCount(), 1);
  EXPECT_EQ(list.GetTag(), 0xA5);
}

// AddRef counts for the node under the cursor, not for the one added last. After First it raises
// node 1 to 2, and node 2 stays at 1.
TEST(CRefList, AddRefAfterFirstRaisesTheHead) {
  RefProbe list;
  list.AddRefTail(1, 0);
  list.AddRefTail(2, 0);
  list.First();
  EXPECT_EQ(list.AddRef(), 2);
  EXPECT_EQ(list.Next(), 2u);
  EXPECT_EQ(list.GetRefCount(), 1);
  list.First();
  EXPECT_EQ(list.GetRefCount(), 2);
}

// With a null cursor every call answers 0 and changes nothing, even a forced release; the
// remaining node keeps its count of 1.
TEST(CRefList, NullCursorIsHarmless) {
  RefProbe list;
  list.AddRefTail(1, 7);
  list.PlaceCursor(-1);
  EXPECT_EQ(list.AddRef(), 0);
  EXPECT_EQ(list.GetRefCount(), 0);
  EXPECT_EQ(list.GetTag(), 0);
  EXPECT_EQ(list.ReleaseCurrent(true), 0u);
  EXPECT_EQ(list.Forward(), Values{1});
  list.First();
  EXPECT_EQ(list.GetRefCount(), 1);
}

// A registered node starts at count 1 and goes when a release takes the count to 0. With one extra
// reference the first release fails and leaves 1, unless it is forced, which removes the node
// whatever its count.
TEST(CRefList, ReleaseByValue) {
  struct Case {
    int extraRefs;
    bool force;
    Result result;
    bool removed;
    i32 countAfter;
  };
  const Case cases[] = {
      {1, false, eFailed, false, 1},
      {0, false, eOK, true, 0},
      {1, true, eOK, true, 0},
      {2, true, eOK, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "refs " << 1 + c.extraRefs << " force " << c.force);
    RefProbe list;
    list.AddRefTail(1, 0);
    list.AddRefTail(2, 0);
    // The cursor is still on value 2 from the last addition, so that node gets the extra
    // references.
    for (int i = 0; i < c.extraRefs; ++i) list.AddRef();
    EXPECT_EQ(list.Release(2, c.force), c.result);
    EXPECT_EQ(list.Forward(), c.removed ? Values{1} : (Values{1, 2}));
    if (!c.removed) {
      // The count is read through the cursor, so it must be put back on value 2, the tail.
      list.Last();
      EXPECT_EQ(list.GetRefCount(), c.countAfter);
    }
  }
}

TEST(CRefList, SecondReleaseRemovesSharedNode) {
  RefProbe list;
  list.AddRefTail(8, 0);
  list.AddRef();
  // Here eFailed means that the node is still in use, although its count did drop from 2 to 1.
  // After the removal the same code means that the value is not in the list.
  EXPECT_EQ(list.Release(8, false), eFailed);
  EXPECT_EQ(list.Release(8, false), eOK);
  EXPECT_TRUE(list.Forward().empty());
  EXPECT_EQ(list.Release(8, false), eFailed);
}

// AddHead comes from the plain list and registers no reference, so the count is 0 and one unforced
// release is enough.
TEST(CRefList, NodeWithoutCountGoesAtFirstRelease) {
  RefProbe list;
  list.AddHead(3);
  EXPECT_EQ(list.GetRefCount(), 0);
  EXPECT_EQ(list.Release(3, false), eOK);
  EXPECT_TRUE(list.Forward().empty());
}

TEST(CRefList, ReleaseCurrentMovesOnOrRemoves) {
  RefProbe list;
  list.AddRefTail(1, 0);
  // Must come before the next addition, which would move the cursor away from node 1.
  list.AddRef();
  list.AddRefTail(2, 0);
  list.AddRefTail(3, 0);
  list.First();
  EXPECT_EQ(list.ReleaseCurrent(false), 2u);   // 1 still referenced: moved on
  EXPECT_EQ(list.ReleaseCurrent(false), 3u);   // 2 removed
  EXPECT_EQ(list.Forward(), (Values{1, 3}));
  list.First();
  // The release that only moved on still lowered the count of node 1 from 2 to 1.
  EXPECT_EQ(list.GetRefCount(), 1);

  // Raises node 1 to 2 again, so the loop below proves that force also removes a shared node.
  list.AddRef();
  uintptr_t v = list.First();
  while (v != 0) v = list.ReleaseCurrent(true);
  EXPECT_TRUE(list.Forward().empty());
  EXPECT_TRUE(list.Backward().empty());
}

}  // namespace
