/*
 * Turns pointer positions and drag lengths into cells, indexes and stage steps without keeping
 * state. Comparisons are written so that NaN and empty sizes fall into the refusing branch.
 */
#include "game/minigames/MiniGameGrid.h"

#include <cmath>

bool BoardGrid::CellAt(f32 x, f32 y, u32* column, u32* row) const {
  if (!(m_CellWidth > 0) || !(m_CellHeight > 0)) return false;
  const f64 cx = std::floor(f64{x} / m_CellWidth), cy = std::floor(f64{y} / m_CellHeight);
  if (!(cx >= 0 && cx < m_Columns && cy >= 0 && cy < m_Rows)) return false;
  const u32 c = static_cast<u32>(cx), r = static_cast<u32>(cy);
  // Strictly inside: a point on a cell's edge belongs to no cell.
  if (!(x > c * m_CellWidth && x < (c + 1) * m_CellWidth && y > r * m_CellHeight && y < (r + 1) * m_CellHeight))
    return false;
  *column = c;
  *row = r;
  return true;
}

void BoardGrid::Clamp(f32* x, f32* y) const {
  const f32 right = m_Columns * m_CellWidth, bottom = m_Rows * m_CellHeight;
  *x = *x < 0 ? 0 : (*x > right ? right : *x);
  *y = *y < 0 ? 0 : (*y > bottom ? bottom : *y);
}

i32 WrapIndex(i64 value, i32 length) {
  if (length <= 0) return 0;
  // The remainder takes the sign of value in C++: -1 % 5 is -1, and adding the length gives 4.
  const i64 m = value % length;
  return static_cast<i32>(m < 0 ? m + length : m);
}

// Subtracting a half before rounding up sends exact halves down: 1.5 cells give ceil(1.0) = 1,
// while 1.6 give ceil(1.1) = 2. The sign returns last.
i32 CellsOfDrag(f32 offset, f32 cellSize) {
  if (!(cellSize > 0)) return 0;
  const f64 cells = std::fabs(f64{offset}) / cellSize;
  if (!(cells > 0.5) || !std::isfinite(cells)) return 0;
  // No line is longer than 65535 cells.
  const i32 n = static_cast<i32>(std::ceil(std::fmin(cells, 65536.0) - 0.5));
  return offset < 0 ? -n : n;
}

f32 StageStep(f32 amount, f32 duration) { return duration > 0 ? amount / duration : 2.0f; }
