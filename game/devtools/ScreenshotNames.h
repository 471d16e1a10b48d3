#pragma once

#include <string>

// File names of the screenshot tools, from the device clock read in the local zone (TZ).
namespace ScreenshotNames {

// "Screenshots/SS_" + yyyyMMddhhmmss (hours 01 to 12) + ".png".
std::string Simple(double unixSeconds);
// "Screenshots/Screenshot_" + MM-dd-yyyy_HH-mm-ss + ".png".
std::string Capture(double unixSeconds);
// "1", "2" or "3" for the three store screenshot sizes, empty otherwise.
std::string SizeSuffix(int width, int height);

} // namespace ScreenshotNames
