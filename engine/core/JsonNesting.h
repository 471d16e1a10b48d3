#pragma once

#include <cstddef>
#include <string_view>

namespace Engine {

// Deepest limits of array and object nesting the game accepts in a JSON text.
// Copying, comparing and writing out a parsed value recurse once per level, so a text nested
// deeper than this is refused before it is parsed.
inline constexpr size_t kRecordJsonDepthLimit = 64;   // saved records, remote texts, input lines
inline constexpr size_t kContentJsonDepthLimit = 256; // content files

// True when arrays and objects in `text` nest deeper than `limit` levels ("[]" is one level).
// One pass over the text that skips string literals; it does not check the text is valid JSON.
bool JsonNestsDeeperThan(std::string_view text, size_t limit);

} // namespace Engine
