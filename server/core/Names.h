// Names: the rules for display names, account names and player-data keys.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace legion::server {

// Number of code points of valid UTF-8; nullopt for invalid UTF-8.
std::optional<size_t> CodePoints(std::string_view utf8);
// The text without its control characters (C0, DEL, C1); nullopt for invalid UTF-8.
std::optional<std::string> WithoutControlCharacters(std::string_view utf8);
// 3 to 16 code points of valid UTF-8, none of them a control character (C0, DEL, C1).
bool IsValidName(std::string_view utf8);
// The key that makes names unique ignoring case: every code point lower-cased (Unicode simple case
// mapping). Call on valid names only.
std::string NameKey(std::string_view utf8);
// [A-Za-z0-9_]{1,64}
bool IsValidDataKey(std::string_view key);

}  // namespace legion::server
