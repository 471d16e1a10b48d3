/*
 * Turns a language value into its English name by using the number as an index into a fixed table.
 */
#include "game/publisher/HalvaneLanguages.h"

namespace HalvaneSpace {

std::string_view ToString(HalvaneLanguages language) {
    // The order must follow the enum's numbers: index 10 gives "English" and 43, the last, gives
    // "Hindi", after "Unknown" at 42.
    static constexpr std::string_view names[] = {
        "Afrikaans", "Arabic",     "Basque",    "Belarusian", "Bulgarian", "Catalan",       "Chinese",
        "Czech",     "Danish",     "Dutch",     "English",    "Estonian",  "Faroese",       "Finnish",
        "French",    "German",     "Greek",     "Hebrew",     "Hungarian", "Icelandic",     "Indonesian",
        "Italian",   "Japanese",   "Korean",    "Latvian",    "Lithuanian", "Norwegian",    "Polish",
        "Portuguese", "Romanian",  "Russian",   "SerboCroatian", "Slovak", "Slovenian",     "Spanish",
        "Swedish",   "Thai",       "Turkish",   "Ukrainian",  "Vietnamese", "ChineseSimplified",
        "ChineseTraditional", "Unknown", "Hindi"};
    const int index = static_cast<int>(language);
    // Setup casts an engine number to this enum, so a value such as 44 must not index past the
    // table.
    if (index < 0 || index >= static_cast<int>(std::size(names))) return "Unknown";
    return names[index];
}

}  // namespace HalvaneSpace
