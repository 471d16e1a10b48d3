#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/combat/Unit.h"
#include "game/presentation/sound/SoundEffect.h"

// A static unit placed in a battle level: shows its damage in stages, blinks when hit, opens the
// walkable mesh when it falls and can take linked units down with it.
class TowerUnit : public Unit {
public:
    static constexpr float BlikValue = 0.5f;
    static constexpr float BlikSeconds = 0.1f;
    static inline const std::string BlikProperty = "_BlikValue";

    int32_t team = 0;
    int32_t priority = 0;
    Engine::AssetRef<UnitData> data;
    std::shared_ptr<Engine::Material> blikMat;
    float healthBarYOffset = 7.0f;
    // First intact, last destroyed.
    std::vector<Engine::Ref<Engine::GameObject>> visualStages;
    std::vector<Engine::Ref<Unit>> killOnThisDestroyed;
    Engine::AssetRef<SoundEffect> destroySound;

    static void RegisterFields(Engine::TypeBinding<TowerUnit>& b) { BindTowerFields(b); }
    // The tower's fields, bound on each tower type.
    template <class T> static void BindTowerFields(Engine::TypeBinding<T>& b) {
        b.Field("attackPoint", &T::attackPoint);
        b.Field("team", &T::team);
        b.Field("priority", &T::priority);
        b.Field("data", &T::data);
        // A material by name, owned by the tower; its blink is read from it.
        b.Field("blikMat", [](T& t, const nlohmann::json& v, Engine::LoadContext& ctx) {
            std::string name;
            Engine::ReadField(v, name, ctx);
            t.blikMat = std::make_shared<Engine::Material>(name);
        });
        b.Field("healthBarYOffset", &T::healthBarYOffset);
        b.Field("visualStages", &T::visualStages);
        b.Field("killOnThisDestroyed", &T::killOnThisDestroyed);
        b.Field("destroySound", &T::destroySound);
    }

    virtual void Init();
    void Setup(std::shared_ptr<StrategyManager::Team> team, Engine::AssetRef<UnitData> data,
               StrategyManager::Orders orders) override;
    void ModifyHealth(float value) override;
    void OnKilled() override;
    void ForceKill() override;
    float GetRadius() override;
    int32_t GetPriority() override;
    Engine::Vector3 GetHealthBarPosition() override;
    void GameUpdate(float deltaTime) override;
    void DisplayDamageNumbers(int32_t damageTaken) override;

    void DamageBlik();
    void UpdateVisualStage(bool includeLast);
    // The stage `UpdateVisualStage` shows for this health, or -1 without stages.
    int32_t VisualStageFor(bool includeLast);
    // True once the fall was handled; it is handled once.
    bool HasFallen() const { return _fallen; }
    float SecondsSinceLastDamage() const { return _secondsSinceLastDamage; }

protected:
    void ShowOnlyStage(int32_t index);

private:
    float _secondsSinceLastDamage = 0.15f;
    float _blikMinInterval = 0.15f;
    bool _fallen = false;
};
