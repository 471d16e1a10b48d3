#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/AuthoredEvent.h"

// Fires authored actions of the scene once objectives are completed, each entry once per scene.
class ObjectiveListener : public Engine::Component {
public:
    struct ObjectiveCompleteEvent {
        std::string objectiveId;
        Engine::AuthoredEvent<> onCompleted;
    };

    std::vector<ObjectiveCompleteEvent> events;

    static void RegisterFields(Engine::TypeBinding<ObjectiveListener>& b);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void OnBeforeObjectiveStarted();

    int _handler = 0;
};
