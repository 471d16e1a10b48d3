#pragma once

#include <string>
#include <vector>

// The sprite names of a rich-text sprite atlas, as the text renderer knows them.
struct SpriteAtlas {
    std::vector<std::string> sprites;
};
