/*
 * Applies a from-value only while the tween has not started.
 */
#include "engine/time/Tween.h"

namespace Engine {

Tween Tween::From() {
    if (_core && !_core->started) _core->ApplyFrom();
    return *this;
}

} // namespace Engine
