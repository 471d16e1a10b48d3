#pragma once

// A carried object that storages and piles accept.
class IStorable {
public:
    virtual ~IStorable() = default;
    virtual void OnStore() = 0;
};
