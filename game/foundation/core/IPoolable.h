#pragma once

// Pooled components that want to hear when their copy is handed out or parked.
class IPoolable {
public:
    virtual ~IPoolable() = default;
    // Taken from its pool and activated.
    virtual void OnSpawn() = 0;
    // Parked and deactivated.
    virtual void OnReturn() = 0;
};
