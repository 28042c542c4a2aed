// The web-scoring password's own store: a per-user file readable and
// writable only by its owner (0600), holding the 12 units of the password
// and nothing else. The password never goes into options.sav and never
// into a log line.
#pragma once

#include "engine/core/Result.h"
#include "game/world/GameData.h"
#include "game/world/UserFiles.h"

// Per-user name of the store ("<application>.v2.web_password").
inline constexpr char16_t kWebPasswordFileName[] = u"web_password";

// The stored password into password (kWebLoginUnits + 1 units, always
// terminated); eFailed and an empty password when the store holds none.
Result ReadWebPassword(const UserFolder& folder, char16_t* password);
// Replaces the store with password; an empty password removes it.
Result WriteWebPassword(const UserFolder& folder, const char16_t* password);
