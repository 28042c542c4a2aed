/*
 * Puts the vector growth helpers through two kinds of failure: an allocation that throws and a
 * size beyond max_size. A flag read by a custom allocator imitates the full heap, and a scope
 * object raises it only around the call under test, so the same vector can be grown again
 * afterwards. Either failure must come back as a result code with the elements unchanged.
 */
#include "engine/core/Allocate.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// An allocator that refuses every allocation while armed, the way a full
// heap does.
bool g_RefuseAllocation = false;

template <typename T>
struct RefusingAllocator {
  using value_type = T;
  RefusingAllocator() = default;
  template <typename U>
  RefusingAllocator(const RefusingAllocator<U>&) {}
  T* allocate(size_t n) {
    if (g_RefuseAllocation) throw std::bad_alloc();
    return static_cast<T*>(::operator new(n * sizeof(T)));
  }
  void deallocate(T* p, size_t) { ::operator delete(p); }
  bool operator==(const RefusingAllocator&) const { return true; }
};

using Buffer = std::vector<int, RefusingAllocator<int>>;

// Lowers the flag again on scope exit, because building the comparison vectors and the second
// attempt both need memory.
struct Refusing {
  Refusing() { g_RefuseAllocation = true; }
  ~Refusing() { g_RefuseAllocation = false; }
};

}  // namespace

TEST(Allocate, EveryGrowthReportsAFullHeapAndLeavesTheVectorAsItWas) {
  const int more[3] = {7, 8, 9};
  const struct {
    const char* name;
    Result (*grow)(Buffer&, const int*);
  } cases[] = {
      {"assign", [](Buffer& v, const int*) { return VectorAssign(v, 100, 5); }},
      {"resize", [](Buffer& v, const int*) { return VectorResize(v, 100); }},
      {"reserve", [](Buffer& v, const int*) { return VectorReserve(v, 100); }},
      {"append one", [](Buffer& v, const int*) { return VectorAppend(v, 4); }},
      {"append many", [](Buffer& v, const int* p) { return VectorAppend(v, p, 3); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Buffer v{1, 2, 3};
    // Without spare capacity even a single appended element has to allocate; with room left, that
    // case would succeed while the heap is refusing.
    v.shrink_to_fit();
    {
      Refusing full;
      EXPECT_EQ(c.grow(v, more), eOutOfMemory);
    }
    EXPECT_EQ(v, (Buffer{1, 2, 3}));
    EXPECT_EQ(c.grow(v, more), eOK);
    // Appending one element to three gives the smallest size in the table, 4.
    EXPECT_GE(v.capacity(), 4u);
  }
}

TEST(Allocate, SizesPastWhatAVectorCanHoldAreRefusedBeforeAllocating) {
  std::vector<int> v{1, 2};
  const size_t tooMany = v.max_size() + 1;
  EXPECT_EQ(VectorResize(v, tooMany), eOutOfMemory);
  EXPECT_EQ(VectorReserve(v, tooMany), eOutOfMemory);
  EXPECT_EQ(VectorAssign(v, tooMany, 0), eOutOfMemory);
  // Two held elements plus max_size - 1 is one too many. The source has only two elements, so the
  // count must be rejected before anything is read from it.
  EXPECT_EQ(VectorAppend(v, v.data(), v.max_size() - 1), eOutOfMemory);
  EXPECT_EQ(v, (std::vector<int>{1, 2}));
}
