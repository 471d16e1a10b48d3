#pragma once

#include <string>

#include "engine/core/Result.h"

namespace Engine {

// A linked GL shader program. GL names are plain unsigned ints here so no GL header leaks out.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Fails with the compiler's or linker's message.
    Result<Unit> Build(const char* vertexSource, const char* fragmentSource);
    unsigned id() const { return _program; }
    int Uniform(const char* name) const;

private:
    unsigned _program = 0;
};

// The first GL error since the last check, as text; empty when there is none.
std::string TakeGlError();

}  // namespace Engine
