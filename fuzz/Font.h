// What the font harnesses share: a font made on the null renderer as the
// main font is made, and a text drawn and measured with it, so that the
// rects a file gave are used the way the game uses them.
#pragma once

class CVellFont;

// Measures, wraps and draws a text with codes of several pages.
void FuzzDrawWith(CVellFont* font);
