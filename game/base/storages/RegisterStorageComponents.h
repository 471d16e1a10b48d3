/*
 * Declares the single entry point that registers the storage components.
 */
#pragma once

#include "engine/scene/ComponentRegistry.h"

void RegisterStorageComponents(Engine::ComponentRegistry& registry);
