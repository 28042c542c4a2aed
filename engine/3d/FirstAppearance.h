// Numbering the corners an importer gathers: equal corners share one
// vertex, and vertices are numbered in the order their corner first
// appears. Sorting positions, rather than a hash table, keeps every
// allocation in vectors that report a full heap as a result code.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/Allocate.h"
#include "engine/core/Result.h"
#include "engine/core/Types.h"

// numbers[i] is the vertex number of keys[i]; firsts[n] is the position of
// the first key of vertex n. count must fit in 32 bits. eOutOfMemory when
// the scratch or the answers cannot be allocated.
template <typename Key>
Result NumberByFirstAppearance(const Key* keys, size_t count, std::vector<u32>& numbers,
                               std::vector<u32>& firsts) {
  std::vector<u32> order;
  firsts.clear();
  if (Failed(VectorResize(order, count)) || Failed(VectorResize(numbers, count))) return eOutOfMemory;
  for (size_t i = 0; i < count; ++i) order[i] = static_cast<u32>(i);
  std::sort(order.begin(), order.end(),
            [keys](u32 a, u32 b) { return keys[a] != keys[b] ? keys[a] < keys[b] : a < b; });
  // Each run of equal keys starts at its first position; every key of the
  // run notes that position.
  for (size_t k = 0; k < count;) {
    const u32 first = order[k];
    for (; k < count && keys[order[k]] == keys[first]; ++k) numbers[order[k]] = first;
  }
  // A key that is its own first opens the next vertex; a later one takes
  // the number its first got earlier in this walk.
  for (size_t i = 0; i < count; ++i) {
    if (numbers[i] != i) {
      numbers[i] = numbers[numbers[i]];
      continue;
    }
    numbers[i] = static_cast<u32>(firsts.size());
    if (Failed(VectorAppend(firsts, static_cast<u32>(i)))) return eOutOfMemory;
  }
  return eOK;
}
