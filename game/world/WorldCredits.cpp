// The credits and legal pages: their texts read and laid out, their
// scrolling and their drawing.
#include "game/world/HiddenObjectsWorld.h"

Result CHiddenObjectsWorld::LoadCredits(i32) { return eFailed; }
Result CHiddenObjectsWorld::OnWhoisTextEx(const char16_t*, char16_t*, const PackerEntry*) { return eFailed; }
Result CHiddenObjectsWorld::Load_Legals(i32) { return eFailed; }
void CHiddenObjectsWorld::FreeCreditLines() {}
void CHiddenObjectsWorld::ScrollCredits() {}
void CHiddenObjectsWorld::RenderCreditsText() {}
void CHiddenObjectsWorld::ScrollLegals() {}
void CHiddenObjectsWorld::RenderLegals() {}
