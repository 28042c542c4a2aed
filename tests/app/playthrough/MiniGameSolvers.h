// Solvers that play the current mini-game level of the world to its win
// as a player does: through pointer messages only (clicks and drags on the
// screen), the moves chosen by reading the board model. MATCH3 swaps two
// gems that make a line until the target score; SLIDING searches the
// board's own moves for the shortest way to the goal and drags it; SHOOT
// clicks every target of a scoring kind while it is up; JIGSAW swaps each
// piece home, then turns (and flips) it upright.
#pragma once

#include "tests/game/world/WorldFlowFixture.h"

// True once the level's board reports its win (the completion flow then
// starts), within frameLimit frames; false for a level that is no
// mini-game, a board it cannot solve, or the limit reached first.
bool SolveMiniGame(world_test::WorldFlowFixture& play, int frameLimit);
