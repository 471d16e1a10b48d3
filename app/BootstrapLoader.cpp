/*
 * Asks the world's scene manager for the configured scene at start.
 */
#include "app/BootstrapLoader.h"

#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

void BootstrapLoader::Start() { world().scenes().LoadScene(scene); }
