/*
 * Builds screenshot file names from a Unix time split into local calendar fields, or from a screen
 * size. The functions keep no state and create neither folder nor file.
 */
#include "game/devtools/ScreenshotNames.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

std::tm LocalTime(double unixSeconds) {
    // Floor keeps times before 1970 in the right second: -0.5 becomes -1, where a plain cast would
    // give 0.
    auto seconds = static_cast<std::time_t>(std::floor(unixSeconds));
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

} // namespace

namespace ScreenshotNames {

std::string Simple(double unixSeconds) {
    std::tm t = LocalTime(unixSeconds);
    // Hours 0 and 12 both become 12, and 15 becomes 3, printed as "03".
    int hour12 = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "Screenshots/SS_%04d%02d%02d%02d%02d%02d.png", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, hour12, t.tm_min, t.tm_sec);
    return buffer;
}

std::string Capture(double unixSeconds) {
    // The invariant "MM/dd/yyyy HH:mm:ss" with "/" and ":" as "-" and the space as "_".
    std::tm t = LocalTime(unixSeconds);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "Screenshots/Screenshot_%02d-%02d-%04d_%02d-%02d-%02d.png", t.tm_mon + 1,
                  t.tm_mday, t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
    return buffer;
}

std::string SizeSuffix(int width, int height) {
    // Width and height must match exactly, so a rotated screen gets no suffix.
    if (width == 2048 && height == 2732) return "1";
    if (width == 1242 && height == 2688) return "2";
    if (width == 1242 && height == 2208) return "3";
    return "";
}

} // namespace ScreenshotNames
