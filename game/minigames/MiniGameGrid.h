// The arithmetic the mini-game boards share: the grid of cells in board
// units (the level class subtracts the scene translation and the board
// origin from a pointer before it reaches a board), wrapped indexes, the
// rounding of a drag to whole cells, the step of a timed stage and the
// rotation of one line of cells.
#pragma once

#include <numeric>
#include <utility>

#include "engine/core/Types.h"

// Cells in board units: cell (c, r) spans c x width to (c + 1) x width
// across and r x height to (r + 1) x height down; index c + r x columns.
struct BoardGrid {
  u32 m_Columns = 0;
  u32 m_Rows = 0;
  f32 m_CellWidth = 0;
  f32 m_CellHeight = 0;

  u32 CellCount() const { return m_Columns * m_Rows; }
  // The cell strictly containing (x, y); false on an edge or outside.
  bool CellAt(f32 x, f32 y, u32* column, u32* row) const;
  // (x, y) held inside the board rectangle.
  void Clamp(f32* x, f32* y) const;
  f32 CentreX(u32 column) const { return (static_cast<f32>(column) + 0.5f) * m_CellWidth; }
  f32 CentreY(u32 row) const { return (static_cast<f32>(row) + 0.5f) * m_CellHeight; }
};

// value mod length, always in [0, length); 0 for a length of 0.
i32 WrapIndex(i64 value, i32 length);

// The whole cells a drag offset stands for along a cell size, with the
// offset's sign: 0 up to half a cell, then the nearest whole number with
// exact halves rounded down (1 above 0.5 up to 1.5 cells, 2 above 1.5 up
// to 2.5, ...).
i32 CellsOfDrag(f32 offset, f32 cellSize);

// The part of a timed stage that amount covers: amount / duration, or for
// a stage without duration more than a whole stage, so it ends at once
// rather than giving NaN or infinity.
f32 StageStep(f32 amount, f32 duration);

// Rotates the line of length cells starting at first with stride: the cell
// at position j goes to position (j + n) mod length.
template <typename T>
void RotateLine(T* cells, u32 first, u32 stride, u32 length, i32 n) {
  const i32 len = static_cast<i32>(length);
  const i32 shift = WrapIndex(n, len);
  if (shift == 0) return;
  const i32 cycles = std::gcd(len, shift);  // the permutation's cycles
  for (i32 start = 0; start < cycles; ++start) {
    T carry = cells[first + static_cast<u32>(start) * stride];
    i32 j = start;
    do {
      j = (j + shift) % len;
      std::swap(carry, cells[first + static_cast<u32>(j) * stride]);
    } while (j != start);
  }
}
