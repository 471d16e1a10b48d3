#pragma once

#include <string>

// An asset addressed by id (a template id, or a data asset id), loaded through Assets<T>.
struct AssetReference {
    std::string id;

    bool RuntimeKeyIsValid() const { return !id.empty(); }
    bool operator==(const AssetReference&) const = default;
    bool operator<(const AssetReference& other) const { return id < other.id; }
};
