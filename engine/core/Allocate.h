// Growing a std::vector without letting an exception out. Every operation
// gives eOK, or eOutOfMemory with the vector left as it was, so a buffer's
// allocation failure reads like any other failure. This is the one place
// where std::bad_alloc is caught; objects are allocated with
// new (std::nothrow) and a null check instead.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <vector>

#include "engine/core/Result.h"

namespace allocate_detail {

// Runs one growth of a vector; only the operations below use it.
template <typename Grow>
Result Guarded(const Grow& grow) noexcept {
  try {
    grow();
  } catch (const std::bad_alloc&) {
    return eOutOfMemory;
  }
  return eOK;
}

}  // namespace allocate_detail

// count elements, each a copy of value; the old elements are replaced.
template <typename T, typename A>
Result VectorAssign(std::vector<T, A>& v, size_t count, const std::type_identity_t<T>& value) {
  if (count > v.max_size()) return eOutOfMemory;
  return allocate_detail::Guarded([&] { v.assign(count, value); });
}

// count elements; the new ones are value-initialised (zero for plain data).
template <typename T, typename A>
Result VectorResize(std::vector<T, A>& v, size_t count) {
  if (count > v.max_size()) return eOutOfMemory;
  return allocate_detail::Guarded([&] { v.resize(count); });
}

// Room for count elements, so appends up to that size allocate nothing.
template <typename T, typename A>
Result VectorReserve(std::vector<T, A>& v, size_t count) {
  if (count > v.max_size()) return eOutOfMemory;
  return allocate_detail::Guarded([&] { v.reserve(count); });
}

// One element at the end.
template <typename T, typename A>
Result VectorAppend(std::vector<T, A>& v, const std::type_identity_t<T>& value) {
  return allocate_detail::Guarded([&] { v.push_back(value); });
}

// count elements from first, at the end.
template <typename T, typename A>
Result VectorAppend(std::vector<T, A>& v, const std::type_identity_t<T>* first, size_t count) {
  if (count > v.max_size() - v.size()) return eOutOfMemory;
  return allocate_detail::Guarded([&] { v.insert(v.end(), first, first + count); });
}
