#pragma once

#include <stdexcept>
#include <string>

namespace Engine {

// A failed native call or field read: an unknown class, member or signature, or a member the native
// settings list under "failing". what() names the class and member.
class NativeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Engine
