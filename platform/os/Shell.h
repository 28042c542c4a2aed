// Opening a web page in the user's browser, without waiting for it.
#pragma once

// Only http:// and https:// addresses are handed on (to xdg-open, started
// directly, never through a shell). False when the address is refused or
// the handler cannot be started.
bool OsOpenUrl(const char16_t* url);
// The address test alone, for callers and tests.
bool OsIsWebAddress(const char16_t* url);
