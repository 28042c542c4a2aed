// Opening a web page in the user's browser for the game's links.
#pragma once

// Hands the address to the browser without waiting. With quit set, the
// program then ends after the current frame. Only http and https addresses
// reach the browser, and never through a shell; a refused address or a
// browser that cannot start is not reported.
void OpenDocument(const char16_t* url, bool quit);
