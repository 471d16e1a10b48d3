#pragma once

// Store screenshots by hand: Escape pauses and resumes, Space captures "SS_<size>.png".
class Screenshot {
public:
    static void UpdateScreenshot();
};
