/*
 * Holds the one metrics object that text layout measures with, and falls back to a fixed set when
 * none is installed.
 */
#include "engine/ui/TextMetrics.h"

namespace Engine {

namespace {
std::shared_ptr<TextMetrics>& Installed() {
    static std::shared_ptr<TextMetrics> metrics;
    return metrics;
}
}  // namespace

const TextMetrics& TextMetrics::Current() {
    // Both statics are made on first use, so start-up order does not matter.
    static const FixedTextMetrics fixed;
    const auto& installed = Installed();
    return installed ? *installed : static_cast<const TextMetrics&>(fixed);
}

// This can destroy the previous metrics, so don't keep a reference from Current() across it.
void TextMetrics::SetCurrent(std::shared_ptr<TextMetrics> metrics) { Installed() = std::move(metrics); }
void TextMetrics::ResetForTests() { Installed().reset(); }

float FixedTextMetrics::CharacterAdvance(char32_t, const std::string&, float size, bool, float spacing) const {
    return size * (0.5f + spacing / 100.0f);
}
float FixedTextMetrics::SpriteAdvance(float size) const { return size; }
float FixedTextMetrics::LineHeight(const std::string&, float size) const { return 1.2f * size; }

}  // namespace Engine
