#include "game/base/controls/CameraRevealObject.h"

#include "engine/time/Awaitables.h"

// Static so the wait never touches the object, which may be gone before the reveal reaches it.
static Engine::Routine WaitRevealSeconds() {
    co_await Engine::WaitForSeconds(CameraRevealObject::RevealSeconds);
}

Engine::Routine CameraRevealObject::OnReveal() {
    return WaitRevealSeconds();
}
