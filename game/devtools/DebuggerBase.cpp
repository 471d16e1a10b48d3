/*
 * Fills the base scene's menu with rows that edit the saved player and inventory directly, and
 * adds hotkeys for the most used actions. The level, resource and amount rows change working
 * values held here; the buttons beside them apply those values. Most changes take effect in the
 * save data at once, while those that need a fresh scene end in a restart. The two advertisement
 * switches are static and so keep their values across such restarts.
 */
#include "game/devtools/DebuggerBase.h"

#include <cctype>
#include <charconv>

#include "engine/core/Color.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/time/Awaitables.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/ui/Text.h"
#include "game/base/buildings/BaseManager.h"
#include "game/base/character/Player.h"
#include "game/combat/CombatInstance.h"
#include "game/devtools/DebugUI.h"
#include "game/foundation/core/Extensions.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/GameUtils.h"
#include "game/foundation/save/SaveController.h"
#include "game/progression/Objective.h"
#include "game/progression/ObjectiveController.h"

bool DebuggerBase::skipAds = false;
bool DebuggerBase::forceNoAds = false;

void DebuggerBase::ResetForTests() {
    skipAds = false;
    forceNoAds = false;
}

namespace {

constexpr Engine::Color kCyan{0, 1, 1, 1};
constexpr Engine::Color kRed{1, 0, 0, 1};
constexpr Engine::Color kGreen{0, 1, 0, 1};
constexpr Engine::Color kYellow{1, 0.92156863f, 0.015686275f, 1};

// A whole number with optional spaces around it and an optional sign; "12a", "" and out-of-range
// numbers are refused.
template <class T> bool ParseWhole(const std::string& text, T& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(*begin))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(end[-1]))) --end;
    // std::from_chars takes a minus sign but not a plus, so the plus is skipped by hand. A second
    // sign is refused here, because "+-5" would otherwise be read as -5.
    if (begin < end && *begin == '+') {
        ++begin;
        if (begin < end && (*begin == '-' || *begin == '+')) return false;
    }
    // Catches empty text, spaces alone and a lone plus.
    if (begin == end) return false;
    T value{};
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // The whole text must be used up: "12a" parses as 12 but stops at the letter and is refused.
    // out is written only on success, so the caller's value survives a refusal.
    if (ec != std::errc() || ptr != end) return false;
    out = value;
    return true;
}

void SetRowLabel(Engine::GameObject* row, const std::string& text) {
    if (Engine::Text* label = DebugUI::Label(row)) label->SetText(text);
}

}  // namespace

void DebuggerBase::CreateDebugUI() {
    DebugUI* ui = debugUi.Get();
    if (!ui) return;
    ui->CreateButton("Restart", kRed, [] { RestartSaving(); });
    Engine::GameObject* fps = ui->fpsCounter.Get();
    ui->CreateToggle("Show Fps", fps && fps->activeSelf(), [ui = Engine::Ref<DebugUI>(ui)](bool on) {
        if (ui && ui->fpsCounter) ui->fpsCounter->SetActive(on);
    });
    ui->CreateButton("Debug Win Combat", kCyan, [] {
        // Set before the restart so that the new scene finds it; being static, it outlives the old
        // one.
        CombatInstance::combatWon = true;
        GameUtils::RestartScene(true);
    });
    // The arrows work on this copy. It stops at 0 going down, so Left at 0 gives max(0, -1) = 0,
    // and has no upper limit.
    _level = SaveController::Player().level;
    ui->CreateLeftRightButton(
        "Level: " + std::to_string(_level), kCyan, [this] { _level = std::max(0, _level - 1); },
        [this] { ++_level; },
        [this](Engine::GameObject* row) {
            SetRowLabel(row, "Level: " + std::to_string(_level));
            // Each press already writes the level to the player's data; "Set Level" writes it
            // again and then saves and restarts.
            SaveController::Player().level = _level;
        });
    ui->CreateTextInput("Player XP", std::to_string(SaveController::Player().xp),
                        Engine::InputField::ContentType::IntegerNumber, [](std::string text) {
                            int64_t xp = 0;
                            // Text that is refused, such as a half-typed minus sign, leaves the
                            // saved XP as it was.
                            if (ParseWhole(text, xp)) SaveController::Player().xp = xp;
                        });
    ui->CreateButton("Set Level", kCyan, [this] {
        SaveController::Player().level = _level;
        RestartSaving();
    });
    ui->CreateButton("Add 100 Resources", kGreen, [] { AddHundredOfEveryResource(); });
    // chosenResource() indexes the list without a check, so both arrows pass the index through
    // Wrap with this size.
    const int count = static_cast<int>(_resourcesWithoutAnimals.size());
    ui->CreateLeftRightButton(
        "Resource: " + Resource::TypeName(chosenResource()), kYellow,
        [this, count] { _resourceIndex = Extensions::Wrap(_resourceIndex - 1, count); },
        [this, count] { _resourceIndex = Extensions::Wrap(_resourceIndex + 1, count); },
        [this](Engine::GameObject* row) { SetRowLabel(row, "Resource: " + Resource::TypeName(chosenResource())); });
    ui->CreateTextInput("Amount", "0", Engine::InputField::ContentType::IntegerNumber, [this](std::string text) {
        int value = 0;
        if (ParseWhole(text, value)) _amount = value;
    });
    ui->CreateButton("Set Resource Amount", kYellow, [this] {
        auto& inventory = SaveController::Inventory();
        // Setting is done as removing what is held and then adding the amount: with 30 held and 50
        // chosen, 30 go out and 50 come in.
        inventory.RemoveResource(chosenResource(), inventory.GetResourceCount(chosenResource()));
        inventory.AddResource(chosenResource(), _amount);
    });
    ui->CreateButton("Clear Resource Inventory", kRed, [] {
        auto& inventory = SaveController::Inventory();
        for (auto type : {Resource::Type::Unset, Resource::Type::Bone, Resource::Type::Gold, Resource::Type::Wood,
                          Resource::Type::Stone, Resource::Type::Pumpkin, Resource::Type::Mushroom,
                          Resource::Type::Flames, Resource::Type::Roast, Resource::Type::Chicken,
                          Resource::Type::Pig, Resource::Type::Sheep}) {
            const int held = inventory.GetResourceCount(type);
            // A type whose count is reported as negative is skipped, so a negative amount is never
            // passed to RemoveResource.
            if (held >= 0) inventory.RemoveResource(type, held);
        }
    });
    ui->CreateButton("Complete All Objectives", kGreen, [] {
        if (The::ObjectiveController) The::ObjectiveController->DebugCompleteAllObjectives();
        GameUtils::RestartScene(true);
    });
    // These two handlers flip the switch and ignore the toggle's value. They stay in step because
    // the row starts from the switch's current value and nothing is notified while it is built.
    ui->CreateToggle("Skip Ads (Give Reward)", skipAds, [](bool) { skipAds = !skipAds; });
    ui->CreateToggle("Force No Ads", forceNoAds, [](bool) { forceNoAds = !forceNoAds; });
}

void DebuggerBase::BoostPlayerSpeed() { Engine::StartCoroutine(*this, SpeedBoost()); }

// Presses add up, since each run takes back only its own 2: from a speed of 6, two quick presses
// give 8 and then 10, and the waits ending bring it to 8 and back to 6.
Engine::Routine DebuggerBase::SpeedBoost() {
    Engine::CharacterMotor* motor = nullptr;
    if (::Player* player = The::Player.Get())
        if (PlayerCharacter* character = player->GetCharacter()) motor = character->Movement();
    if (!motor) co_return;
    // The motor may be destroyed during the wait, so only this Ref is used afterwards, never the
    // raw pointer.
    Engine::Ref<Engine::CharacterMotor> held(motor);
    motor->maxStableMoveSpeed += 2.0f;
    // Real time keeps the wait running while the open panel holds the time scale at 0.
    co_await Engine::WaitForSecondsRealtime(5.0f);
    if (held) held->maxStableMoveSpeed -= 2.0f;
}

bool DebuggerBase::HandleKeyPresses() {
    using Engine::KeyCode;
    // The base class decides whether hotkeys are accepted and handles Tab, so it must come first.
    if (!Debugger::HandleKeyPresses()) return false;
    // KeyDown excludes the shift key, so one press of R either restarts or adds resources, never
    // both.
    if (ShiftKeyDown(KeyCode::R)) RestartSaving();
    if (KeyDown(KeyCode::R)) AddHundredOfEveryResource();
    if (KeyDown(KeyCode::B)) BoostPlayerSpeed();
    if (KeyDown(KeyCode::O) && The::ObjectiveController) {
        if (Objective* objective = The::ObjectiveController->GetCurrentObjective()) objective->DebugComplete();
    }
    return true;
}

void DebuggerBase::RestartSaving() {
    if (The::BaseManager) The::BaseManager->SaveBase();
    GameUtils::RestartScene(true);
}

void DebuggerBase::AddHundredOfEveryResource() {
    // Types without a counter (the animals) are ignored by the inventory itself.
    for (auto type : {Resource::Type::Unset, Resource::Type::Bone, Resource::Type::Gold, Resource::Type::Wood,
                      Resource::Type::Stone, Resource::Type::Pumpkin, Resource::Type::Mushroom,
                      Resource::Type::Flames, Resource::Type::Roast, Resource::Type::Chicken,
                      Resource::Type::Pig, Resource::Type::Sheep})
        SaveController::Inventory().AddResource(type, 100);
}
