/*
 * Keeps a table from text key to one text per language and answers lookups in the current
 * language. Setup must run first: it chooses the language from the device and then fills the table
 * from the configuration rows. GetLocalizedText falls back to English, fills numbered placeholders
 * and reports a missing row through the shared keyNotFound flag, which the next lookup overwrites.
 */
#include "game/publisher/HalvaneLocalization.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/NativeBridge.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace HalvaneSpace {

using L = HalvaneLanguages;

HalvaneLanguages HalvaneLocalization::currentLanguage = L::English;
std::map<std::string, std::map<HalvaneLanguages, std::string>> HalvaneLocalization::localizationTexts;
// Setup checks the device language against this list; OverrideLanguage does not.
const std::vector<HalvaneLanguages> HalvaneLocalization::supportedLanguages = {
    L::Arabic,  L::German,  L::English, L::French,  L::Italian, L::Japanese,           L::Korean,
    L::Portuguese, L::Russian, L::Spanish, L::Turkish, L::Chinese, L::ChineseTraditional, L::ChineseSimplified,
    L::Hindi};
bool HalvaneLocalization::keyNotFound = false;

namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // An empty pattern matches at every position, so the loop below would never finish.
    if (from.empty()) return;
    // The search resumes after the inserted text, so a replacement that contains the pattern is
    // not expanded again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

void HalvaneLocalization::Setup(const std::vector<LocalizationData>& rows) {
    localizationTexts.clear();
    // The cast goes by number, so the two enums must agree on the values the engine can return.
    currentLanguage = static_cast<L>(static_cast<int>(Engine::Application::systemLanguage()));
    // The engine's Unknown gets a second chance through the native locale, where "hi" selects
    // Hindi. A failed native call gives an empty code and so ends in English.
    if (currentLanguage == L::Unknown) currentLanguage = GetNativeSystemLanguage() == "hi" ? L::Hindi : L::English;
    if (std::find(supportedLanguages.begin(), supportedLanguages.end(), currentLanguage) == supportedLanguages.end()) {
        Engine::Log::Warning("Localization", "Lanugage: " + std::string(ToString(currentLanguage)) +
                                                 " is not supported! Changing to English!");
        currentLanguage = L::English;
    }
    for (const LocalizationData& row : rows) {
        std::map<L, std::string> texts;
        // An absent text adds no entry, which is what lets the lookup fall back to English; a
        // present but empty text is stored and shown as empty.
        auto put = [&texts](L language, const std::optional<std::string>& text) {
            if (text) texts[language] = *text;
        };
        put(L::Arabic, row.ar);
        put(L::German, row.de);
        put(L::English, row.en);
        put(L::French, row.fr);
        put(L::Italian, row.it);
        put(L::Japanese, row.jp);
        put(L::Korean, row.ko);
        put(L::Portuguese, row.pt);
        put(L::Russian, row.ru);
        put(L::Spanish, row.sp);
        put(L::Turkish, row.tr);
        // The single zh text serves all three Chinese values, so whichever one the device reports
        // finds an entry.
        put(L::Chinese, row.zh);
        put(L::ChineseTraditional, row.zh);
        put(L::ChineseSimplified, row.zh);
        put(L::Hindi, row.hi);
        // If two rows share a code, the later one replaces the earlier one whole, including
        // languages only the earlier one had.
        localizationTexts[row.code] = std::move(texts);
    }
}

std::string HalvaneLocalization::GetLocalizedText(const std::string& key, const std::optional<std::string>& val1,
                                                  const std::optional<std::string>& val2,
                                                  const std::optional<std::string>& val3,
                                                  const std::optional<std::string>& val4,
                                                  const std::optional<std::string>& val5) {
    // Cleared on each lookup, so callers must read the flag before anyone looks up another key.
    keyNotFound = false;
    auto row = localizationTexts.find(key);
    if (row == localizationTexts.end()) {
        keyNotFound = true;
        return "NOT FOUND[" + key + "]";
    }
    // A row without the language's text gives its English one.
    std::string text;
    if (auto it = row->second.find(currentLanguage); it != row->second.end())
        text = it->second;
    else if (auto en = row->second.find(L::English); en != row->second.end())
        text = en->second;
    // Values go in by number, one after another: with "{1}", val1 "{2}" and val2 "x", the first
    // pass gives "{2}" and the second gives "x".
    const std::optional<std::string>* values[] = {&val1, &val2, &val3, &val4, &val5};
    for (int i = 0; i < 5; ++i) {
        if (*values[i]) ReplaceAll(text, "{" + std::to_string(i + 1) + "}", **values[i]);
    }
    // Turns the two characters backslash and n into a real line break. This comes after the
    // placeholders, so it also applies to the inserted values.
    ReplaceAll(text, "\\n", "\n");
    ReplaceAll(text, "\\t", "\t");
    return text;
}

bool HalvaneLocalization::NoLocalizationKey(const std::string& key) {
    return localizationTexts.find(key) == localizationTexts.end();
}

void HalvaneLocalization::OverrideLanguage(HalvaneLanguages language) {
    currentLanguage = language;
}

std::string HalvaneLocalization::GetNativeSystemLanguage() {
    try {
        Engine::NativeBridge::CallStatic(Engine::NativeBridge::LocaleClass, "getDefault");
        return Engine::NativeBridge::CallStaticString(Engine::NativeBridge::LocaleClass, "getLanguage");
    } catch (const std::exception& e) {
        Engine::Log::Error("Localization", e.what());
        return "";
    }
}

void HalvaneLocalization::ResetForTests() {
    currentLanguage = L::English;
    localizationTexts.clear();
    keyNotFound = false;
}

}  // namespace HalvaneSpace
