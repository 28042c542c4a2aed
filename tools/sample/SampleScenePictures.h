// The painters of the sample scenes' pictures (SamplePicturesScenes.cpp):
// the two scenes on 1024 x 1024 (the scene in the top 768 rows), the
// clutter pieces on 256 x 256, the gem case on 512 x 512 and its close
// button on 64 x 64.
#pragma once

class CSamplePicture;

void PaintAttic(CSamplePicture& p);
void PaintGarden(CSamplePicture& p);
void PaintBooks(CSamplePicture& p);
void PaintCrate(CSamplePicture& p);
void PaintPlant(CSamplePicture& p);
void PaintDrape(CSamplePicture& p);
void PaintBush(CSamplePicture& p);
void PaintRock(CSamplePicture& p);
void PaintFlowers(CSamplePicture& p);
void PaintGemCase(CSamplePicture& p);
void PaintCloseButton(CSamplePicture& p);
