#pragma once

namespace Engine {

// How the walkable mesh is voxelised and cut into tiles. The mesh is built for one agent radius class:
// every agent walks the mesh eroded by `agentRadius`, whatever its own radius (that one only counts
// for avoidance). To add a class, give NavWorld a second NavMesh built with its own settings and
// route each agent to the mesh of the smallest class not below its radius.
struct NavSettings {
    float cellSize = 0.25f;     // horizontal voxel size (m)
    float cellHeight = 0.125f;  // vertical voxel size (m); a power of two keeps flat ground exact
    int tileCells = 64;         // tile edge in cells (16 m)
    float agentRadius = 0.5f;   // the radius class
    float agentHeight = 2.0f;   // clearance needed above walkable ground
    float agentClimb = 0.5f;    // highest step
    float maxSlopeDegrees = 45; // steeper ground is not walkable
    float TileSize() const { return cellSize * static_cast<float>(tileCells); }
};

} // namespace Engine
