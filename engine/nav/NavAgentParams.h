#pragma once

namespace Engine {

// What the crowd needs to know of one agent.
struct NavAgentParams {
    float radius = 0.5f;
    float maxSpeed = 1.0f;
    bool avoidance = true;
    bool operator==(const NavAgentParams&) const = default;
};

} // namespace Engine
