/*
 * Polls two keys on each call, so it has to be called every frame to catch the presses.
 */
#include "game/devtools/Screenshot.h"

#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/ScreenCapture.h"
#include "engine/time/Time.h"
#include "game/devtools/ScreenshotNames.h"

void Screenshot::UpdateScreenshot() {
    auto& input = Engine::InputSystem::Current();
    if (input.GetKeyDown(Engine::KeyCode::Escape))
        Engine::Time::SetTimeScale(Engine::Time::timeScale() == 0.0f ? 1.0f : 0.0f);
    // The suffix depends only on the screen size, so 1242 x 2688 gives "SS_2.png" and an unlisted
    // size gives "SS_.png".
    if (input.GetKeyDown(Engine::KeyCode::Space)) {
        Engine::PlayerPrefs::SetInt("screenshtolast", Engine::PlayerPrefs::GetInt("screenshtolast") + 1);
        std::string suffix = ScreenshotNames::SizeSuffix(Engine::Screen::width(), Engine::Screen::height());
        Engine::ScreenCapture::CaptureScreenshot("SS_" + suffix + ".png");
    }
}
