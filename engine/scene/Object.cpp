#include "engine/scene/Object.h"

namespace Engine {

namespace {
int nextInstanceId = 1;
}

Object::Object() : _handle(std::make_shared<ObjectHandle>()), _instanceId(nextInstanceId++) {
    _handle->object = this;
}

Object::~Object() {
    _handle->alive = false;
    _handle->object = nullptr;
}

}  // namespace Engine
