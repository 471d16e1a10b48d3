/*
 * Sets up a place of worship once the game has loaded: it gathers the spots among its children,
 * then spawns the initial worshippers. Spots are handed out by reserving them, while followers are
 * counted by active spots, so a reserved spot adds no follower until it turns active. A change in
 * active spots is reported through OnActiveSpotCountChanged, which recounts, informs listeners and
 * plays the ritual sound.
 */
#include "game/base/worship/WorshipPlace.h"

#include "engine/scene/World.h"
#include "game/ai/AIWorshipper.h"
#include "game/base/resources/BaseLookups.h"
#include "game/base/worship/WorshipperSpot.h"
#include "game/foundation/core/GameEvents.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/presentation/sound/Sounds.h"

void WorshipPlace::RegisterFields(Engine::TypeBinding<WorshipPlace>& b) {
    b.Field("initialWorshipperCount", &WorshipPlace::initialWorshipperCount);
}

void WorshipPlace::OnEnable() {
    _gameLoadedHandler = GameEvents::OnGameLoaded.Add([this] { Init(); });
}

void WorshipPlace::OnDisable() {
    GameEvents::OnGameLoaded.Remove(_gameLoadedHandler);
    _gameLoadedHandler = 0;
}

void WorshipPlace::OnDestroy() {
    if (const Sounds* sounds = BaseLookups::SoundRegistry())
        if (sounds->krakenStatueRitualLoopNew) sounds->krakenStatueRitualLoopNew->StopAll();
}

void WorshipPlace::Init() {
    // The loaded event can arrive again after a re-enable, and a second pass would spawn the
    // worshippers twice.
    if (_initialized) return;
    _initialized = true;
    _worshipperSpots.clear();
    // Spots are initialised and listed before any worshipper exists, because worshippers receive
    // this place and can ask it for a spot.
    for (WorshipperSpot* spot : GetComponentsInChildren<WorshipperSpot>(false)) {
        spot->Init(this);
        _worshipperSpots.emplace_back(spot);
    }
    const GameResourcesData* central = BaseLookups::CentralData();
    if (!central || !central->worshipperPrefab) return;
    for (int32_t i = 0; i < initialWorshipperCount; ++i) {
        const size_t index = static_cast<size_t>(i);
        // The index only picks a starting position and reserves nothing. With 3 spots and a count
        // of 5, the last two worshippers start at the place's own position.
        WorshipperSpot* spot = index < _worshipperSpots.size() ? _worshipperSpots[index].Get() : nullptr;
        const Engine::Vector3 at = spot ? spot->transform().position() : transform().position();
        Engine::GameObject* object =
            world().Instantiate(*central->worshipperPrefab, at, Engine::Quaternion::identity());
        AIWorshipper* worshipper = object->GetComponent<AIWorshipper>();
        // A prefab without the component, or a worshipper that fails to initialise, is removed
        // again so that no idle object remains.
        if (!worshipper || !worshipper->Init(this)) {
            world().Destroy(object);
            continue;
        }
        worshipper->Worship();
    }
}

WorshipperSpot* WorshipPlace::GetEmptyWorshipperSpot() {
    for (const auto& ref : _worshipperSpots) {
        WorshipperSpot* spot = ref.Get();
        if (!spot || spot->Reserved() || spot->Active() || !spot->gameObject().activeInHierarchy()) continue;
        // Reserved before it is returned, so two callers in a row cannot receive the same spot.
        spot->ToggleReserved(true);
        return spot;
    }
    return nullptr;
}

int32_t WorshipPlace::GetFollowerCount() const {
    int32_t count = 0;
    for (const auto& spot : _worshipperSpots)
        if (spot && spot->Active()) ++count;
    return count;
}

// Leaves out spots that no longer exist, so the result can be shorter than the stored list and its
// indices may differ.
std::vector<WorshipperSpot*> WorshipPlace::GetSpots() const {
    std::vector<WorshipperSpot*> spots;
    for (const auto& spot : _worshipperSpots)
        if (spot) spots.push_back(spot.Get());
    return spots;
}

void WorshipPlace::OnActiveSpotCountChanged() {
    const int32_t count = GetFollowerCount();
    onFollowerCountChanged.Invoke(count);
    // Listeners are told about a count of 0 as well; only the sound needs at least one follower.
    if (count <= 0) return;
    if (const Sounds* sounds = BaseLookups::SoundRegistry())
        BaseLookups::Play3D(sounds->krakenStatueRitualLoopNew, transform().position());
}
