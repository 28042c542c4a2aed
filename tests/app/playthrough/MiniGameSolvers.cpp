#include "tests/app/playthrough/MiniGameSolvers.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/minigames/MiniGameJigsaw.h"
#include "game/minigames/MiniGameMatch3.h"
#include "game/minigames/MiniGameShoot.h"
#include "game/minigames/MiniGameSliding.h"
#include "game/world/LevelTypes.h"

namespace {

// The pointer of a player with a budget of frames: each gesture spends the
// frames the fixture runs for it.
class Player {
 public:
  Player(world_test::WorldFlowFixture& play, CMiniGameLevel* level, int frames)
      : m_Play(play), m_Level(level), m_Left(frames) {}

  bool Won() const { return m_Level->Model().IsDone(); }
  bool HasFrames(int n = 1) const { return m_Left >= n; }
  // Whether the board is on the screen to be played; otherwise a frame of
  // the page over it (the help pages closed, a text paged on).
  bool InPlay() {
    CHiddenObjectsWorld* w = m_Play.w;
    const i32 state = w->GetScreenState();
    if (state == eScreenPlay && w->GetPendingScreenState() == 0) {
      // A page may still open over the board in the first frames of play.
      if (m_PlayFrames >= kSettleFrames) return true;
      ++m_PlayFrames;
      Frame();
      return false;
    }
    m_PlayFrames = 0;
    const bool page = state == eScreenHelp || state == eScreenLevelText || state == eScreenMessage ||
                      state == eScreenObjective;
    CMenuDialog* menu = w->GetMenuDialog();
    C3DContainer* nav = menu ? menu->GetNavButton(state == eScreenHelp ? eNavClose : eNavNext) : nullptr;
    if (page && nav && w->GetPendingScreenState() == 0 && ++m_Waited % 10 == 0) {
      CVector3 at{};
      nav->GetPosition(&at);
      Click(at.x, at.y);
    } else {
      Frame();
    }
    return false;
  }
  // Frames until the board is in play; false when the frames ran out first.
  bool Settle() {
    while (HasFrames())
      if (InPlay()) return true;
    return false;
  }
  void Frame() {
    --m_Left;
    m_Play.Frame();
  }
  void Click(f32 x, f32 y) {
    m_Left -= 2;
    m_Play.ClickAt(x, y);
  }
  void Drag(f32 x0, f32 y0, f32 x1, f32 y1) {
    m_Left -= kDragSteps + 2;
    m_Play.Drag(x0, y0, x1, y1, kDragSteps);
  }
  // The centre of a board cell on the screen.
  void CellPoint(u32 column, u32 row, f32* x, f32* y) const {
    const BoardPlacement& at = m_Level->Placement();
    *x = at.m_Left + (static_cast<f32>(column) + 0.5f) * at.m_CellWidth;
    *y = at.m_Top + (static_cast<f32>(row) + 0.5f) * at.m_CellHeight;
  }
  void ClickCell(u32 cell, u32 columns) {
    f32 x = 0, y = 0;
    CellPoint(cell % columns, cell / columns, &x, &y);
    Click(x, y);
  }
  // A click on a shown game button; false when it is not on the screen.
  bool ClickButton(u32 id) {
    CMenuDialog* menu = m_Play.w->GetMenuDialog();
    C3DContainer* buttons = menu ? menu->GetGameButtons() : nullptr;
    C3DContainer* button = buttons ? buttons->FindById(id) : nullptr;
    if (!button) return false;
    CVector3 p{};
    button->GetPosition(&p);
    Click(p.x, p.y);
    return true;
  }
  world_test::WorldFlowFixture& Play() { return m_Play; }

  static constexpr int kDragSteps = 8;
  static constexpr int kSettleFrames = 5;

 private:
  world_test::WorldFlowFixture& m_Play;
  CMiniGameLevel* m_Level;
  int m_Left;
  int m_Waited = 0;
  int m_PlayFrames = 0;  // frames seen in play since the last page
};

// MATCH3: with the board still, the first pair of neighbours whose swap
// makes a line is clicked, one gem then the other (a param without swaps
// is not played).
bool SolveMatch3(Player& p, CMiniGameMatch3* level) {
  CMatch3Board& board = level->Board();
  if (!(board.Params().m_Options & eMatch3OptionSwap)) return false;
  while (!p.Won() && p.HasFrames(4)) {
    if (!p.InPlay()) continue;
    if (!board.IsSwapActive()) {
      if (!p.ClickButton(eButtonSecondMode + 1)) return false;
      continue;
    }
    bool still = board.m_BoardState == eMatch3Idle;
    for (const Match3Cell& c : board.m_Cells) still = still && c.m_State == eGemPresent;
    const u32 columns = board.Grid().m_Columns, rows = board.Grid().m_Rows;
    u32 e = 0, f = 0;
    bool found = false;
    for (u32 i = 0; still && !found && i < columns * rows; ++i) {
      const u32 x = i % columns, y = i / columns;
      if (x + 1 < columns && board.SwapMakesRun(i, i + 1)) found = true, e = i, f = i + 1;
      else if (y + 1 < rows && board.SwapMakesRun(i, i + columns)) found = true, e = i, f = i + columns;
    }
    if (!found) {
      p.Frame();  // falling, removing, or a redeal to come
      continue;
    }
    if (board.m_Selected != kNoGem) p.ClickCell(board.m_Selected, columns);  // a stray selection let go
    p.ClickCell(e, columns);
    p.ClickCell(f, columns);
  }
  return p.Won();
}

// SLIDING: a breadth-first search over the board's own moves (each a drag
// of one piece by whole cells, tried on a copy of the board through its
// pointer handlers), then the moves of the shortest solution dragged.
struct SlidingMove {
  u32 m_Cell;
  i32 m_Dx, m_Dy;
};

std::string Key(const std::vector<SlidingCell>& cells) {
  std::string key(cells.size() * sizeof(SlidingCell), '\0');
  if (!cells.empty()) std::memcpy(key.data(), cells.data(), key.size());
  return key;
}

// The board after one drag of the piece at cell by (dx, dy) cells.
void TryDrag(CSlidingBoard& board, u32 cell, i32 dx, i32 dy) {
  const BoardGrid& g = board.Grid();
  const f32 x = g.CentreX(cell % g.m_Columns), y = g.CentreY(cell / g.m_Columns);
  const f32 tx = x + static_cast<f32>(dx) * g.m_CellWidth, ty = y + static_cast<f32>(dy) * g.m_CellHeight;
  board.PointerDown(x, y);
  for (int i = 1; i <= Player::kDragSteps; ++i) {
    const f32 t = static_cast<f32>(i) / Player::kDragSteps;
    board.PointerMove(x + (tx - x) * t, y + (ty - y) * t);
  }
  board.PointerUp();
}

bool FindSlidingMoves(const CSlidingBoard& live, std::vector<SlidingMove>* moves) {
  constexpr size_t kMaxStates = 50000;
  CSlidingBoard trial = live;
  const i32 reach = static_cast<i32>(std::max(live.Grid().m_Columns, live.Grid().m_Rows));
  struct Seen {
    std::string m_From;
    SlidingMove m_Move;
  };
  std::unordered_map<std::string, Seen> seen;
  std::deque<std::vector<SlidingCell>> open = {live.m_Cells};
  seen.emplace(Key(live.m_Cells), Seen{"", {0, 0, 0}});
  while (!open.empty() && seen.size() < kMaxStates) {
    const std::vector<SlidingCell> cells = open.front();
    open.pop_front();
    const std::string from = Key(cells);
    for (u32 cell = 0; cell < cells.size(); ++cell) {
      // One drag for each piece, from its first cell.
      const auto same = [&](const SlidingCell& o) { return o.m_Frame != -1 && o.m_Piece == cells[cell].m_Piece; };
      if (cells[cell].m_Frame == -1 || std::any_of(cells.begin(), cells.begin() + cell, same)) continue;
      for (i32 d = -reach; d <= reach; ++d) {
        for (const bool across : {true, false}) {
          if (d == 0) continue;
          trial.m_Cells = cells;
          trial.m_bSolved = trial.m_bDone = 0;
          const i32 dx = across ? d : 0, dy = across ? 0 : d;
          TryDrag(trial, cell, dx, dy);
          const std::string key = Key(trial.m_Cells);
          if (!seen.emplace(key, Seen{from, {cell, dx, dy}}).second) continue;
          if (trial.m_bSolved) {
            // The path back to the start, reversed.
            std::vector<SlidingMove> path;
            for (std::string at = key; !seen.at(at).m_From.empty(); at = seen.at(at).m_From)
              path.insert(path.begin(), seen.at(at).m_Move);
            *moves = path;
            return true;
          }
          open.push_back(trial.m_Cells);
        }
      }
    }
  }
  return false;
}

bool SolveSliding(Player& p, CMiniGameSliding* level) {
  std::vector<SlidingMove> moves;
  if (!p.Settle() || !FindSlidingMoves(level->Board(), &moves)) return false;
  const BoardPlacement& at = level->Placement();
  const u32 columns = level->Board().Grid().m_Columns;
  for (const SlidingMove& m : moves) {
    if (!p.Settle() || !p.HasFrames(Player::kDragSteps + 2)) return false;
    f32 x = 0, y = 0;
    p.CellPoint(m.m_Cell % columns, m.m_Cell / columns, &x, &y);
    p.Drag(x, y, x + static_cast<f32>(m.m_Dx) * at.m_CellWidth, y + static_cast<f32>(m.m_Dy) * at.m_CellHeight);
  }
  while (!p.Won() && p.HasFrames()) p.Frame();  // the key pieces slide out
  return p.Won();
}

// SHOOT: every target up of a kind that scores is clicked at its centre.
bool SolveShoot(Player& p, CMiniGameShoot* level) {
  CShootGallery& gallery = level->Gallery();
  while (!p.Won() && p.HasFrames(2)) {
    if (!p.InPlay()) continue;
    // The targets lie on the scene as the screen shows it.
    const CMatrix* scene = p.Play().w->GetSceneMatrix();
    const f32 sceneX = scene ? scene->m[12] : 0, sceneY = scene ? scene->m[13] : 0;
    bool shot = false;
    for (const ShootSlot& slot : gallery.m_Slots) {
      if (slot.m_Target == kFreeSlot || (slot.m_State != eTargetAppearing && slot.m_State != eTargetShown)) continue;
      const ShootParams& params = gallery.Params();
      if (params.m_Kinds[params.m_KindMap[slot.m_Target]].m_HitValue <= 0) continue;
      const ShootPoint& c = gallery.Centre(slot.m_Target);
      p.Click(c.m_X + sceneX, c.m_Y + sceneY);
      shot = true;
      break;
    }
    if (!shot) p.Frame();
  }
  return p.Won();
}

// JIGSAW: each piece away from home is swapped into it, then each piece
// turned and flipped until it shows upright, face up.
bool SolveJigsaw(Player& p, CMiniGameJigsaw* level) {
  CJigsawBoard& board = level->Board();
  const u32 columns = board.Grid().m_Columns;
  const u16 options = board.Params().m_Options;
  while (!p.Won() && p.HasFrames(4)) {
    if (!p.InPlay()) continue;
    if (board.m_AnimKind != eJigsawStill) {
      p.Frame();
      continue;
    }
    i32 away = -1, turned = -1, flipped = -1;
    for (u32 i = 0; i < board.m_Cells.size(); ++i) {
      const JigsawCell& c = board.m_Cells[i];
      if (away < 0 && c.m_Piece != i) away = static_cast<i32>(i);
      if (turned < 0 && c.m_Rotation != 0) turned = static_cast<i32>(i);
      if (flipped < 0 && c.m_bFlipped) flipped = static_cast<i32>(i);
    }
    if (away >= 0 && (options & eJigsawSwap)) {
      if (!board.IsSwapActive() && !p.ClickButton(eButtonSecondMode + 1)) return false;
      if (board.m_Selected != kNoPiece) p.ClickCell(board.m_Selected, columns);  // a stray selection let go
      p.ClickCell(static_cast<u32>(away), columns);
      p.ClickCell(board.m_Cells[static_cast<u32>(away)].m_Piece, columns);
    } else if (away < 0 && turned >= 0 && (options & eJigsawTurn)) {
      if (!board.IsTurnActive() && !p.ClickButton(eButtonTurnMode + 1)) return false;
      p.ClickCell(static_cast<u32>(turned), columns);
    } else if (away < 0 && flipped >= 0 && (options & eJigsawFlip)) {
      if (!board.IsFlipActive() && !p.ClickButton(eButtonFlipMode + 1)) return false;
      p.ClickCell(static_cast<u32>(flipped), columns);
    } else if (away >= 0 || turned >= 0 || flipped >= 0) {
      return false;  // the hole and the line shifts are not played
    } else {
      p.Frame();
    }
  }
  return p.Won();
}

}  // namespace

bool SolveMiniGame(world_test::WorldFlowFixture& play, int frameLimit) {
  const i32 current = play.w->GetCurrentLevel();
  auto* level = dynamic_cast<CMiniGameLevel*>(current < 0 ? nullptr : play.w->GetLevel(static_cast<u32>(current)));
  if (!level) return false;
  Player p(play, level, frameLimit);
  switch (level->GetKind()) {
    case eLevelMatch3: return SolveMatch3(p, static_cast<CMiniGameMatch3*>(level));
    case eLevelSliding: return SolveSliding(p, static_cast<CMiniGameSliding*>(level));
    case eLevelShoot: return SolveShoot(p, static_cast<CMiniGameShoot*>(level));
    case eLevelJigsaw: return SolveJigsaw(p, static_cast<CMiniGameJigsaw*>(level));
    default: return false;
  }
}
