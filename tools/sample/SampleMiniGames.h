// What the sample game's mini-game writers share: the board's place in
// the scene, the number of gem kinds, and the pictures the builder draws
// for the four levels (SampleMiniGamesArt.cpp).
#pragma once

#include "tools/sample/SampleContext.h"

// Every board lies on the same square of the 1024 x 768 scene.
inline constexpr f32 kSampleBoardLeft = 272;
inline constexpr f32 kSampleBoardTop = 144;
inline constexpr f32 kSampleBoardSize = 480;
inline constexpr u32 kSampleGemKinds = 6;

// A 1024 x 1024 backdrop, the background object at one pixel per scene
// unit, shading from top to bottom (0xRRGGBBAA), with a panel under the
// board, or else a gallery's frame and counter.
Result DrawMiniGameBackdrop(SampleContext& ctx, const char* name, u32 top, u32 bottom, bool panel);
// 4 x 2 frames of 128 pixels: six gems, each its own shape and colour.
Result DrawGemAtlas(SampleContext& ctx, const char* name);
// 4 x 1 tiles of 128 pixels: the key piece's (red, with an arrow) and three others.
Result DrawSlidingTiles(SampleContext& ctx, const char* name);
// A bullseye to hit and a bomb to leave alone, 128 pixels each.
Result DrawShootTargets(SampleContext& ctx, const char* bullseye, const char* bomb);
// A landscape of 512 pixels: sky, sun, cloud, house, tree, hills and river.
Result DrawJigsawPicture(SampleContext& ctx, const char* name);
