#pragma once

#include "engine/scene/ComponentRegistry.h"

// The boot loader, the loading overlay and the quality component types that scene files may use.
void RegisterBootComponents(Engine::ComponentRegistry& registry);
