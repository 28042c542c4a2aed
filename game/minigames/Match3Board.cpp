/*
 * Runs the match-three board as a state machine. Update adds to m_Phase at a speed set by the
 * state, and once the phase passes 1, AdvanceState moves on: a removal leads to gravity and
 * refill, a fall to a new search for runs, until none is left and the board idles. Runs and
 * ClearMostFrequent pay through score items, which normally reach m_Score only when StepScoreItems
 * ends their flight. HasMove, called as the board comes to rest, both sets the hint flags that
 * PlaceHintStar draws from and decides whether the next Update deals again.
 */
#include "game/minigames/Match3Board.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/core/Allocate.h"

namespace {

// Phase gained per tick in each board state.
f32 StateSpeed(i32 state) {
  // At a factor of 1 a swap at 0.15 ends on the 7th tick (1.05), and a refused swap at 0.075 on
  // the 14th. Idle gains nothing.
  switch (state) {
    case eMatch3ShiftBack:
    case eMatch3Swap: return 0.15f;
    case eMatch3SwapBack: return 0.075f;
    case eMatch3Falling: return 0.05f;
    case eMatch3Removing: return 0.125f;
    default: return 0.0f;
  }
}

// Callers multiply or add in 64 bits first, so a large gem count or point value saturates here
// instead of overflowing.
i32 ClampToI32(i64 v) {
  return static_cast<i32>(std::clamp<i64>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

CMatch3Board::CMatch3Board(CMiniGameRandom* random) : CBoardModel(random, kMatch3Buttons) {}

Result CMatch3Board::SetParams(const Match3Params& params, u32 paramCount) {
  // Checked before anything is assigned, so refused params leave the current board untouched.
  if (Failed(ValidateMatch3Params(params, paramCount))) return eFailed;
  m_Params = params;
  SetBoardSize(params.m_BoardColumns, params.m_BoardRows);
  // The old cells fit the old size. Until Restart deals again the list is empty, and the size
  // checks in FindRuns, ApplyGravity and HasMove make them do nothing.
  m_Cells.clear();
  m_bHasParams = true;
  return eOK;
}

void CMatch3Board::StartParam() {
  m_ScoreItems.clear();  // what flew for the last param lands nowhere
  Restart(true);
  BeginParam();
}

void CMatch3Board::ShowModeButtons() {
  const bool swap = (m_Params.m_Options & eMatch3OptionSwap) != 0;
  const bool shift = (m_Params.m_Options & eMatch3OptionShift) != 0;
  // A mode the param does not allow shows neither of its buttons.
  if (swap) SetModePair(eButtonSecondMode, true);
  else ClearModePair(eButtonSecondMode);
  // With both modes allowed, only the swap pair is passed true; shift gets it only when swap is
  // not allowed.
  if (shift) SetModePair(eButtonFirstMode, !swap);
  else ClearModePair(eButtonFirstMode);
}

// StartParam passes true for a fresh start; Update passes false for a redeal.
void CMatch3Board::Restart(bool resetCharges) {
  if (!m_bHasParams) return;
  m_PressColumn = m_PressRow = -1;
  // A redeal of a board without moves keeps the score and the win: only a
  // new param starts them again.
  if (resetCharges) m_bWon = 0;
  m_Selected = kNoGem;
  ShowModeButtons();
  ShowStartButtons(resetCharges);
  m_pRandom->Reseed();
  Deal();
  if (resetCharges) m_Score = 0;
  m_CellA = m_CellB = -1;
  // Deal leaves its cells in eGemFalling, so the board has to start in the falling state. The end
  // of that fall makes the gems present and tests the new board for a move.
  m_BoardState = eMatch3Falling;
  m_Phase = 0;
  m_ShiftOffset = 0;
  m_IdleTicks = 0;
  RemoveHintStar();
}

u16 CMatch3Board::NextKind(u16 kind) const {
  // The next kind of the param's range, counted from its first kind.
  const u32 first = m_Params.m_FirstGemKind, count = m_Params.m_GemKindCount;
  // The kind must already lie in the range. With first kind 10 and 5 kinds, 12 gives 13 and 14
  // wraps to 10.
  return static_cast<u16>(first + (kind - first + 1) % count);
}

// True unless the n cells to the left all hold this kind. Looking left is enough because Deal
// fills each row from the left; CanPlaceInColumn looks up for the same reason.
bool CMatch3Board::CanPlaceInRow(u32 x, u32 y, u32 n, u16 kind) const {
  if (x < n) return true;
  for (u32 i = 1; i <= n; ++i)
    if (m_Cells[Index(x - i, y)].m_Kind != kind) return true;
  return false;
}

bool CMatch3Board::CanPlaceInColumn(u32 x, u32 y, u32 n, u16 kind) const {
  if (y < n) return true;
  for (u32 i = 1; i <= n; ++i)
    if (m_Cells[Index(x, y - i)].m_Kind != kind) return true;
  return false;
}

void CMatch3Board::Deal() {
  const u32 columns = m_Grid.m_Columns, rows = m_Grid.m_Rows;
  if (Failed(VectorAssign(m_Cells, columns * rows, Match3Cell{}))) {
    m_Cells.clear();
    return;
  }
  for (u32 y = 0; y < rows; ++y) {
    for (u32 x = 0; x < columns; ++x) {
      u16 kind = static_cast<u16>(m_Params.m_FirstGemKind + RandomBelow(m_pRandom, m_Params.m_GemKindCount));
      // The row bars at most one kind and the column at most one. The row is tested again because
      // the column's step can land on the kind the row bars: with kinds 0 to 2, row barring 1 and
      // column barring 0, a drawn 0 goes to 1 and then to 2. Three kinds are enough for this to
      // end without a run.
      if (!CanPlaceInRow(x, y, 2, kind)) kind = NextKind(kind);
      if (!CanPlaceInColumn(x, y, 2, kind)) kind = NextKind(kind);
      if (!CanPlaceInRow(x, y, 2, kind)) kind = NextKind(kind);
      Match3Cell& cell = m_Cells[Index(x, y)];
      cell.m_Kind = kind;
      cell.m_State = eGemFalling;
      // Upper rows fall farther: on 8 rows the top one starts 8.5 cell heights up, the bottom one
      // 1.5.
      cell.m_FallOffset = (static_cast<f32>(rows - y) + 0.5f) * m_Grid.m_CellHeight;
    }
  }
}

void CMatch3Board::RemoveHintStar() {
  if (!m_bHintStar) return;
  m_bHintStar = false;
  Emit(eEventHintStarOff);
}

void CMatch3Board::PlaceHintStar() {
  u32 flagged = 0;
  for (const Match3Cell& cell : m_Cells) flagged += cell.m_bHint ? 1 : 0;
  if (flagged == 0) return;
  // Picks the n-th flagged cell, counting from 1. With 3 flagged and n = 2, the first flagged cell
  // lowers n to 1 and the second brings it to 0 and takes the star.
  u32 n = 1 + RandomBelow(m_pRandom, flagged);
  for (u32 i = 0; i < m_Cells.size(); ++i) {
    if (!m_Cells[i].m_bHint || --n != 0) continue;
    RemoveHintStar();
    const u32 columns = m_Grid.m_Columns;
    Emit(eEventHintStar, m_Params.m_HintParticule + 16, m_Grid.CentreX(i % columns), m_Grid.CentreY(i / columns));
    m_bHintStar = true;
    return;
  }
}

void CMatch3Board::Update(f32 factor) {
  if (!m_bHasParams) return;
  // AdvanceState only sets the flag; the deal itself waits for the next Update.
  if (m_bRedeal) {
    Restart(false);
    m_bRedeal = 0;
  }
  if (!m_bWon && (m_BoardState == eMatch3Idle || m_BoardState == eMatch3SwapBack)) {
    m_IdleTicks += factor;
    if (m_IdleTicks > m_Params.m_HintDelay) {
      // The wait starts over even when a press holds the star back, so the star is next tried
      // after another full delay.
      m_IdleTicks = 0;
      if (m_PressColumn == -1 && m_PressRow == -1) PlaceHintStar();
    }
  }
  if (m_BoardState == eMatch3Idle) return;
  m_Phase += factor * StateSpeed(m_BoardState);
  // At most one state change per Update, however large the factor; AdvanceState drops the phase
  // left over.
  if (m_Phase > 1) AdvanceState();
}

void CMatch3Board::AdvanceState() {
  // A refused swap or a line sliding back changes no gem, so the wait for a hint runs on through
  // it.
  if (m_BoardState != eMatch3ShiftBack && m_BoardState != eMatch3SwapBack) m_IdleTicks = 0;
  switch (m_BoardState) {
    case eMatch3Swap:
      m_BoardState = eMatch3Removing;
      // The state becomes removing whatever FindRuns returns. Without a run, the board would pass
      // through a removal and a fall that move nothing, then idle.
      FindRuns();
      break;
    case eMatch3Falling:
      // Must come before FindRuns, since MarkRuns passes over cells that are still falling.
      ReplaceCellState(eGemFalling, eGemPresent);
      if (FindRuns() != 0) {
        m_BoardState = eMatch3Removing;
      } else {
        m_BoardState = eMatch3Idle;
        if (HasMove() == 0) {
          Emit(eEventText, kMatch3NoMoveText);
          m_bRedeal = 1;
        }
      }
      break;
    case eMatch3Removing:
      m_BoardState = eMatch3Falling;
      ApplyGravity();
      break;
    default:  // the slide back and the swap back end where they began
      m_BoardState = eMatch3Idle;
      break;
  }
  m_ShiftOffset = 0;
  m_Phase = 0;
}

// Tells whether a gem of this kind standing at (x, y) would have at least n like it beside it,
// both sides added together. The cell at (x, y) itself is not read. With n = 2, one match on each
// side or two on one side makes three in line. Cells a and b end the walk on their side; kNoGem
// excludes none.
bool CMatch3Board::LineRun(bool alongRow, i32 x, i32 y, i32 k, i32 n, u16 kind, u32 a, u32 b) const {
  const i32 columns = static_cast<i32>(m_Grid.m_Columns);
  const i32 length = alongRow ? columns : static_cast<i32>(m_Grid.m_Rows), at = alongRow ? x : y;
  i32 count = 0;
  for (i32 side = -1; side <= 1; side += 2) {
    for (i32 step = 1; step <= n; ++step) {
      // A position off the board is passed over; with a shift, the cell
      // read is the one the rotation brings to the position.
      const i32 p = at + side * step;
      if (p < 0 || p >= length) continue;
      // Position p shows the cell k further on, wrapped: in a line of 5 with k = 1, position 4
      // reads cell 0.
      const i32 q = k == 0 ? p : WrapIndex(i64{p} + k, length);
      const u32 i = static_cast<u32>(alongRow ? y * columns + q : q * columns + x);
      if (i == a || i == b) break;
      const Match3Cell& cell = m_Cells[i];
      if (cell.m_State != eGemPresent) continue;
      if (cell.m_Kind != kind) break;
      ++count;
    }
  }
  return count >= n;
}

bool CMatch3Board::IsRowRun(i32 x, i32 y, i32 k, i32 n, u16 kind, u32 a, u32 b) const {
  return LineRun(true, x, y, k, n, kind, a, b);
}

bool CMatch3Board::IsColumnRun(i32 x, i32 y, i32 k, i32 n, u16 kind, u32 a, u32 b) const {
  return LineRun(false, x, y, k, n, kind, a, b);
}

bool CMatch3Board::IsRunAt(i32 x, i32 y, i32 n, u16 kind, u32 a, u32 b) const {
  return IsRowRun(x, y, 0, n, kind, a, b) || IsColumnRun(x, y, 0, n, kind, a, b);
}

bool CMatch3Board::SwapMakesRun(u32 e, u32 f) const {
  const Match3Cell &ce = m_Cells[e], &cf = m_Cells[f];
  // Equal kinds would change nothing. Since the kinds differ, LineRun can stop at the partner
  // cell, which after the swap holds the other kind.
  if (ce.m_Kind == cf.m_Kind) return false;
  const i32 columns = static_cast<i32>(m_Grid.m_Columns);
  const i32 ex = static_cast<i32>(e) % columns, ey = static_cast<i32>(e) / columns;
  const i32 fx = static_cast<i32>(f) % columns, fy = static_cast<i32>(f) / columns;
  return IsRunAt(ex, ey, 2, cf.m_Kind, e, f) || IsRunAt(fx, fy, 2, ce.m_Kind, e, f);
}

// Tests position pos of a line rotated by k and gives in source the index of the cell that arrives
// there. Along the line the neighbours rotate too, so k is passed on; across it they stay put, so
// k is 0.
bool CMatch3Board::ShiftRunAt(bool row, u32 line, i32 k, u32 pos, u32* source) const {
  const i32 columns = static_cast<i32>(m_Grid.m_Columns), rows = static_cast<i32>(m_Grid.m_Rows);
  const i32 l = static_cast<i32>(line), p = static_cast<i32>(pos);
  if (row) {
    *source = static_cast<u32>(l * columns + WrapIndex(i64{p} + k, columns));
    const u16 kind = m_Cells[*source].m_Kind;
    return IsRowRun(p, l, k, 2, kind, *source, kNoGem) || IsColumnRun(p, l, 0, 2, kind, *source, kNoGem);
  }
  *source = static_cast<u32>(WrapIndex(i64{p} + k, rows) * columns + l);
  const u16 kind = m_Cells[*source].m_Kind;
  return IsColumnRun(l, p, k, 2, kind, *source, kNoGem) || IsRowRun(l, p, 0, 2, kind, *source, kNoGem);
}

bool CMatch3Board::ShiftMakesRun(i32 column, i32 row, i32 k) const {
  // A column of -1 means that a row is shifted; otherwise the row argument is ignored.
  const bool isRow = column == -1;
  const i32 line = isRow ? row : column;
  const u32 length = isRow ? m_Grid.m_Columns : m_Grid.m_Rows;
  if (line < 0 || static_cast<u32>(line) >= (isRow ? m_Grid.m_Rows : m_Grid.m_Columns)) return false;
  u32 source = 0;
  for (u32 pos = 0; pos < length; ++pos)
    if (ShiftRunAt(isRow, static_cast<u32>(line), k, pos, &source)) return true;
  return false;
}

u32 CMatch3Board::MarkRuns(u32 first, u32 stride, u32 length) {
  // The cells of the run so far; a line holds at most 255 cells.
  u32 run[256];
  u32 runLength = 0, removed = 0;
  i32 previous = -1;
  for (u32 pos = 0; pos < length; ++pos) {
    const u32 i = first + pos * stride;
    Match3Cell& cell = m_Cells[i];
    // Cells already marked still count as part of a run. The row pass marks first, and a column
    // run crossing it needs the shared gem.
    if (cell.m_State != eGemPresent && cell.m_State != eGemRemoved) continue;
    if (cell.m_Kind != previous) {
      previous = cell.m_Kind;
      run[0] = i;
      runLength = 1;
      continue;
    }
    run[runLength++] = i;
    if (runLength < 3) continue;
    // Three or more: every cell of the run is removed, each counted once.
    for (u32 j = 0; j < runLength; ++j) {
      // Each further cell walks the run again: a run of 4 marks three cells at its third and one
      // more at its fourth. A row and a column of 3 sharing a gem count 5.
      if (m_Cells[run[j]].m_State == eGemRemoved) continue;
      m_Cells[run[j]].m_State = eGemRemoved;
      ++removed;
    }
  }
  return removed;
}

u32 CMatch3Board::FindRuns() {
  const u32 columns = m_Grid.m_Columns, rows = m_Grid.m_Rows;
  if (m_Cells.size() != columns * rows) return 0;
  u32 removed = 0;
  for (u32 y = 0; y < rows; ++y) removed += MarkRuns(Index(0, y), 1, columns);
  for (u32 x = 0; x < columns; ++x) removed += MarkRuns(x, columns, rows);
  if (removed == 0) return 0;
  // One item pays for all the runs of this search: 5 gems at 10 points fly as 50.
  AddScoreItem(ClampToI32(i64{removed} * m_Params.m_PointsPerGem));
  // The item is usually still in flight, so this matters when AddScoreItem had to add the value at
  // once.
  CheckWin();
  EmitSound(m_Params.m_RemoveSound);
  return removed;
}

u32 CMatch3Board::ApplyGravity() {
  const u32 columns = m_Grid.m_Columns, rows = m_Grid.m_Rows;
  if (m_Cells.size() != columns * rows) return 0;
  const f32 height = m_Grid.m_CellHeight;
  u32 moved = 0;
  for (u32 x = 0; x < columns; ++x) {
    // Present gems drop to the lowest rows that have not yet received one.
    u32 k = rows;
    for (u32 j = rows; j-- > 0;) {
      if (m_Cells[Index(x, j)].m_State != eGemPresent) continue;
      // k is the row the next present gem settles in. In a column of 4 with gems in rows 0 and 2
      // and removed cells in 1 and 3, the gem of row 2 drops one row to 3 and that of row 0 two
      // rows to 2. The swaps leave the removed cells in rows 0 and 1.
      --k;
      if (j == k) continue;
      std::swap(m_Cells[Index(x, j)], m_Cells[Index(x, k)]);
      Match3Cell& gem = m_Cells[Index(x, k)];
      gem.m_State = eGemFalling;
      gem.m_FallOffset = static_cast<f32>(k - j) * height;
      ++moved;
    }
  }
  for (u32 x = 0; x < columns; ++x) {
    // The removed cells, now above the gems, take new gems from above.
    u32 b = 0;
    for (u32 j = rows; j-- > 0;) {
      Match3Cell& cell = m_Cells[Index(x, j)];
      if (cell.m_State != eGemRemoved) continue;
      ++b;
      cell.m_State = eGemFalling;
      // Going up, j falls as b grows, so the new gems of a column all fall equally far: with rows
      // 0 and 1 empty, both drop 2 heights, stacked above the board.
      cell.m_FallOffset = static_cast<f32>(j + b) * height;
      // Drawn without the checks of Deal, so a refill can complete runs; the search after the fall
      // removes them in turn.
      cell.m_Kind = static_cast<u16>(m_Params.m_FirstGemKind + RandomBelow(m_pRandom, m_Params.m_GemKindCount));
      ++moved;
    }
  }
  return moved;
}

u32 CMatch3Board::ReplaceCellState(i32 from, i32 to) {
  u32 count = 0;
  for (Match3Cell& cell : m_Cells) {
    if (cell.m_State != from) continue;
    cell.m_State = to;
    cell.m_FallOffset = 0;
    ++count;
  }
  return count;
}

void CMatch3Board::FlagGem(u32 i, u32* count) {
  // A gem that several moves could use counts once, so HasMove returns a number of gems, not of
  // moves.
  if (m_Cells[i].m_bHint) return;
  m_Cells[i].m_bHint = 1;
  ++*count;
}

u32 CMatch3Board::HasMove() {
  const u32 columns = m_Grid.m_Columns, rows = m_Grid.m_Rows;
  for (Match3Cell& cell : m_Cells) cell.m_bHint = 0;
  if (m_Cells.size() != columns * rows) return 0;
  u32 count = 0;
  const u8 options = m_Params.m_Options;
  if (options & eMatch3OptionSwap) {
    // Each gem that a swap with a neighbour brings into a line.
    auto pair = [&](u32 p, u32 q) {
      const i32 px = static_cast<i32>(p % columns), py = static_cast<i32>(p / columns);
      const i32 qx = static_cast<i32>(q % columns), qy = static_cast<i32>(q / columns);
      // The gem of q would stand at p, so q is the one flagged: the hint belongs on the gem to
      // move, where it lies now.
      if (IsRunAt(px, py, 2, m_Cells[q].m_Kind, p, q)) FlagGem(q, &count);
      if (IsRunAt(qx, qy, 2, m_Cells[p].m_Kind, p, q)) FlagGem(p, &count);
    };
    for (u32 d = 0; d < columns * rows; ++d)
      if (d % columns + 1 < columns) pair(d, d + 1);
    for (u32 d = 0; d + columns < columns * rows; ++d) pair(d, d + columns);
  }
  if (options & eMatch3OptionShift) {
    FlagShiftMoves(true, &count);
    FlagShiftMoves(false, &count);
  }
  return count;
}

void CMatch3Board::FlagShiftMoves(bool rows, u32* count) {
  // Each gem that a line shift the player can make brings into a line:
  // one cell either way with the one-cell limit, else any rotation.
  const u32 columns = m_Grid.m_Columns;
  const u32 lineCount = rows ? m_Grid.m_Rows : columns, length = rows ? columns : m_Grid.m_Rows;
  auto at = [&](u32 line, u32 pos) { return rows ? line * columns + pos : pos * columns + line; };
  if (m_Params.m_Options & eMatch3OptionOneCell) {
    for (u32 line = 0; line < lineCount; ++line)
      for (i32 k : {-1, 1}) {
        u32 source = 0;
        for (u32 pos = 0; pos < length; ++pos)
          if (ShiftRunAt(rows, line, k, pos, &source)) FlagGem(source, count);
      }
    return;
  }
  // Any rotation. A gem makes a line across its own when another position
  // of its line would complete one with its kind; only a kind among the
  // four cells beside a position across the line can. Along the line, the
  // board holds no three alike within the line's ends, so three alike read
  // round the line lie across its ends, and some rotation brings them
  // inside when the line is longer than three.
  std::vector<u8> across;  // per position: up to four kinds less the first kind, plus one
  std::vector<u32> positions;  // per kind of the param: positions it would complete
  if (Failed(VectorAssign(across, length * 4u, u8{0})) || Failed(VectorAssign(positions, 256u, 0u))) return;
  const u16 first = m_Params.m_FirstGemKind;
  const i32 sideLength = static_cast<i32>(rows ? m_Grid.m_Rows : columns);
  for (u32 line = 0; line < lineCount; ++line) {
    std::fill(positions.begin(), positions.end(), 0u);
    for (u32 pos = 0; pos < length; ++pos) {
      const i32 x = static_cast<i32>(rows ? pos : line), y = static_cast<i32>(rows ? line : pos);
      u8* kinds = &across[pos * 4];
      std::fill(kinds, kinds + 4, u8{0});
      u32 n = 0;
      for (i32 step : {-2, -1, 1, 2}) {
        const i32 side = static_cast<i32>(line) + step;
        if (side < 0 || side >= sideLength) continue;
        const u16 kind = m_Cells[rows ? Index(pos, static_cast<u32>(side)) : Index(static_cast<u32>(side), pos)].m_Kind;
        // Zero stands for an empty slot, hence the plus one.
        const u8 mark = static_cast<u8>(kind - first + 1);
        // A kind found on both sides is entered once, so positions counts places, not neighbours.
        if (std::find(kinds, kinds + n, mark) != kinds + n) continue;
        const bool run = rows ? IsColumnRun(x, y, 0, 2, kind, kNoGem, kNoGem) : IsRowRun(x, y, 0, 2, kind, kNoGem, kNoGem);
        if (!run) continue;
        kinds[n++] = mark;
        ++positions[mark - 1];
      }
    }
    for (u32 pos = 0; pos < length; ++pos) {
      const Match3Cell& cell = m_Cells[at(line, pos)];
      const u32 g = cell.m_Kind - first;
      u32 here = 0;
      for (u32 n = 0; n < 4; ++n) here += across[pos * 4 + n] == g + 1 ? 1 : 0;
      // here is 1 when the gem's own place is among those its kind completes, and staying there is
      // no move. If the kind completes places 2 and 5, the gem at 2 is flagged (2 > 1); if only
      // place 2, it is not (1 > 1).
      if (positions[g] > here) FlagGem(at(line, pos), count);
    }
    if (length <= 3) continue;
    auto kindAt = [&](u32 pos) { return m_Cells[at(line, pos)].m_Kind; };
    // In a line A A B C A, a rotation by one gives A A A B C; the last gem is flagged for it. The
    // next test covers the mirrored case, A B C A A.
    if (kindAt(length - 1) == kindAt(0) && kindAt(0) == kindAt(1)) FlagGem(at(line, length - 1), count);
    if (kindAt(length - 2) == kindAt(length - 1) && kindAt(length - 1) == kindAt(0)) FlagGem(at(line, 0), count);
  }
}

// Removes every gem of the commonest kind and returns that kind, or -1 with the board unchanged
// when no cell holds a kind of the param.
i32 CMatch3Board::ClearMostFrequent() {
  const u32 first = m_Params.m_FirstGemKind, kinds = m_Params.m_GemKindCount;
  u32 counts[256] = {};
  for (const Match3Cell& cell : m_Cells)
    if (cell.m_Kind >= first && cell.m_Kind < first + kinds) ++counts[cell.m_Kind - first];
  u32 best = 0;
  for (u32 g = 1; g < kinds; ++g)
    if (counts[g] > counts[best]) best = g;  // a tie keeps the lower kind
  if (kinds == 0 || counts[best] == 0) return -1;
  const u16 kind = static_cast<u16>(first + best);
  u32 changed = 0;
  for (Match3Cell& cell : m_Cells) {
    if (cell.m_Kind != kind) continue;
    // Cells already marked as removed were paid for when they were marked.
    changed += cell.m_State != eGemRemoved ? 1 : 0;
    cell.m_State = eGemRemoved;
  }
  m_BoardState = eMatch3Removing;
  m_Phase = 0;
  if (changed != 0) {
    AddScoreItem(ClampToI32(i64{changed} * m_Params.m_PointsPerGem));
    CheckWin();
  }
  return kind;
}

void CMatch3Board::SwapWithNeighbour(u32 a, u32 b, bool accepted) {
  // An accepted swap is made in the cells at once and only then animated; a refused one never
  // touches them.
  if (accepted) std::swap(m_Cells[a], m_Cells[b]);
  m_BoardState = accepted ? eMatch3Swap : eMatch3SwapBack;
  m_Phase = 0;
  m_CellA = static_cast<i32>(a);
  m_CellB = static_cast<i32>(b);
}

void CMatch3Board::StartShiftBack(i32 column, i32 row, f32 offset) {
  m_BoardState = eMatch3ShiftBack;
  m_Phase = 0;
  // The sliding line's number goes into m_CellA for a column or m_CellB for a row, and the other
  // holds kNoGem.
  m_CellA = column < 0 ? kNoGem : column;
  m_CellB = row < 0 ? kNoGem : row;
  m_ShiftOffset = offset;
}

void CMatch3Board::AddScoreItem(i32 value) {
  // Without memory for the flight the value lands at once.
  if (Succeeded(VectorAppend(m_ScoreItems, Match3ScoreItem{1.0f, value}))) return;
  m_Score = ClampToI32(std::min<i64>(i64{m_Score} + value, m_Params.m_TargetScore));
}

// Returns eOK also for a board won earlier, and eFailed while the score is short of the target.
Result CMatch3Board::CheckWin() {
  // The reward comes once: a board already won (by play or by SKIP) is
  // not won again.
  if (m_bWon) return eOK;
  if (m_Score < m_Params.m_TargetScore) return eFailed;
  m_bWon = 1;
  EmitSound(m_Params.m_WinSound);
  Emit(eEventReward, m_Params.m_HintReward);
  return eOK;
}

void CMatch3Board::StepScoreItems(f32 factor) {
  for (size_t i = 0; i < m_ScoreItems.size();) {
    Match3ScoreItem& item = m_ScoreItems[i];
    item.m_Life -= StageStep(factor / 30.0f, m_Params.m_ScoreFlightTime);
    if (!(item.m_Life < 0)) {
      ++i;
      continue;
    }
    // The score stops at the target: 95 plus 20 with a target of 100 gives 100. After the erase i
    // stays, as the next item has moved into its place.
    m_Score = ClampToI32(std::min<i64>(i64{m_Score} + item.m_Value, m_Params.m_TargetScore));
    // A landed item goes whether or not it wins, so it is never counted
    // twice; the walk stops at the win.
    m_ScoreItems.erase(m_ScoreItems.begin() + static_cast<std::ptrdiff_t>(i));
    if (!IsLevelOver() && Succeeded(CheckWin())) return;
  }
}

// Four parabolas joined where they reach 1: the first rises from 0, and the others dip to 0.75,
// 0.9375 and 0.984375 before coming back.
f32 CMatch3Board::BounceOut(f32 t) {
  if (t < 0) return 0;
  if (t > 1) return 1;
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

f32 CMatch3Board::FallDrop(u32 i) const {
  const u32 columns = m_Grid.m_Columns, rows = m_Grid.m_Rows;
  if (i >= m_Cells.size() || columns == 0 || rows == 0) return 0;
  const f32 spread = static_cast<f32>(i / columns) / rows + static_cast<f32>(i % columns) / columns;
  // Cells farther down and to the right run ahead and land first, while the top left one takes the
  // whole phase. On an 8 by 8 board, the cell at row 4, column 4 has a spread of 1 and lands at
  // phase 2/3.
  const f32 t = m_Phase * (1 + 0.5f * spread);
  return m_Cells[i].m_FallOffset * (1 - BounceOut(t));
}

f32 CMatch3Board::SwapRatio() const {
  // The cells are already exchanged, so the ratio runs from 1 down to 0. For a refused swap it
  // goes from 0 to 1 at half phase and back.
  if (m_BoardState == eMatch3Swap) return 1 - m_Phase;
  if (m_BoardState == eMatch3SwapBack) return (1 - std::cos(2 * std::numbers::pi_v<f32> * m_Phase)) / 2;
  return 0;
}

i32 CMatch3Board::GoalFrame(u32 x, u32 y) const {
  const u32 frame = x + y * m_Grid.m_Columns;
  // Frames are numbered row by row: with 6 columns, x 2 and y 1 give frame 8. Cells beyond the
  // atlas get -1.
  return frame < m_Params.AtlasFrames() ? static_cast<i32>(frame) : -1;
}
