#pragma once

#include <cstdint>

// A base object whose state is kept in the base record under its element index.
class ISaveObject {
public:
    virtual ~ISaveObject() = default;
    virtual int32_t ElementIndex() const = 0;
    virtual void SetElementIndex(int32_t index) = 0;
    virtual void SaveObject() = 0;
};
