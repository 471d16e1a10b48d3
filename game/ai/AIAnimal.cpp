#include "game/ai/AIAnimal.h"

AIAnimal::Type AIAnimal::GetAnimalTypeByResourceType(Resource::Type type) {
    const int32_t value = static_cast<int32_t>(type);
    if (value < 100 || value > 102) return Type::Invalid;
    return static_cast<Type>(value - 99);
}
