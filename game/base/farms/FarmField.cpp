/*
 * Shows the farmable groups that the building level allows and hands out the ones ready for work.
 * The list of farmables is rebuilt by a search of the children on each request and each new
 * respawn factor, so groups revealed since then are picked up and given the stored factor. A
 * factor below 1 also starts the periodic rain effect in Update.
 */
#include "game/base/farms/FarmField.h"

#include "game/base/buildings/Building.h"
#include "game/base/resources/BaseLookups.h"
#include "game/foundation/data/DataRecordReader.h"
#include "game/presentation/sound/Sounds.h"

#include "engine/time/Time.h"

namespace Engine {

// Must stand before RegisterFields, which needs this specialization to read the list of groups.
template <> struct FieldTraits<FarmField::FarmablesPerLevel> {
    static void Read(const nlohmann::json& v, FarmField::FarmablesPerLevel& out, LoadContext& ctx) {
        DataRecordReader(v, ctx).Field("farmableObjects", out.farmableObjects).Finish();
    }
};

} // namespace Engine

void FarmField::RegisterFields(Engine::TypeBinding<FarmField>& b) {
    b.Field("farmablesPerLevel", &FarmField::farmablesPerLevel).Field("regrowthBoostFx", &FarmField::regrowthBoostFx);
}

void FarmField::Init(Building* owner) {
    BuildingComponent::Init(owner);
    CheckUpdateFarmables(owner ? owner->GetLevel() : 0);
}

void FarmField::Refresh() {
    if (building) CheckUpdateFarmables(building->GetLevel());
}

void FarmField::CheckUpdateFarmables(int32_t level) {
    for (size_t i = 0; i < farmablesPerLevel.size(); ++i) {
        // At level 2 groups 0 and 1 are shown and group 2 is hidden; level 0 hides them all.
        const bool shown = static_cast<int32_t>(i) < level;
        for (const auto& object : farmablesPerLevel[i].farmableObjects)
            if (object) object->SetActive(shown);
    }
}

void FarmField::FindFarmables() {
    _farmables.clear();
    for (IFarmable* farmable : GetComponentsInChildren<IFarmable>(false)) {
        _farmables.emplace_back(farmable);
        // Until a factor has been given, the farmables keep their own respawn time.
        if (_factorGiven) farmable->SetRespawnTimeFactor(_respawnTimeFactor);
    }
}

std::vector<IFarmable*> FarmField::GetAvailableFarmables() {
    FindFarmables();
    std::vector<IFarmable*> available;
    for (const auto& ref : _farmables) {
        IFarmable* farmable = ref.Get();
        if (!farmable) continue;
        Engine::Transform* t = farmable->GetTransform();
        if (t && t->gameObject().activeInHierarchy() && farmable->IsAvailable()) available.push_back(farmable);
    }
    return available;
}

void FarmField::SetRespawnTimeFactor(float factor) {
    if (factor < 1.0f) _regrowthBoosted = true;
    _respawnTimeFactor = factor;
    _factorGiven = true;
    FindFarmables();
}

void FarmField::Update() {
    if (!_regrowthBoosted) return;
    // The timer starts at the full interval, so the first boosted update plays the effect at once.
    // It is then reset, and the next one follows after 15 seconds of accumulated frame time.
    if (_regrowthBoostFxTimer < REGROWTH_BOOST_FX_INTERVAL) _regrowthBoostFxTimer += Engine::Time::deltaTime();
    if (_regrowthBoostFxTimer < REGROWTH_BOOST_FX_INTERVAL) return;
    _regrowthBoostFxTimer = 0.0f;
    // The sound comes from the effect's position, or from the field itself when no effect is set.
    const Engine::Vector3 at = regrowthBoostFx ? regrowthBoostFx->transform().position() : transform().position();
    if (const Sounds* sounds = BaseLookups::SoundRegistry()) BaseLookups::Play3D(sounds->rainCloudNew, at);
    if (regrowthBoostFx) regrowthBoostFx->Play();
}
