/*
 * Turns a pair of GLSL sources into one linked program and reports GL errors as text. Build
 * compiles both stages through Compile, links them and keeps the program's name, which Uniform
 * searches and the destructor deletes. All of it, the destructor included, needs a current GL
 * context.
 */
#include "engine/window/GlProgram.h"

#include <epoxy/gl.h>

namespace Engine {

namespace {
// The caller owns the returned shader and must delete it. A failed one is deleted here, but only
// after its log is read, as the log goes with it.
Result<unsigned> Compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char message[1024] = {};
        glGetShaderInfoLog(shader, sizeof message, nullptr, message);
        glDeleteShader(shader);
        return Result<unsigned>::Fail(std::string("shader does not compile: ") + message);
    }
    return Result<unsigned>::Ok(shader);
}
}  // namespace

GlProgram::~GlProgram() {
    if (_program) glDeleteProgram(_program);
}

Result<Unit> GlProgram::Build(const char* vertexSource, const char* fragmentSource) {
    auto vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    if (!vertex) return Fail(vertex.error());
    auto fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    if (!fragment) {
        glDeleteShader(*vertex);
        return Fail(fragment.error());
    }
    _program = glCreateProgram();
    glAttachShader(_program, *vertex);
    glAttachShader(_program, *fragment);
    glLinkProgram(_program);
    // A deleted shader lives on while it is attached, so the program keeps both until it is
    // deleted itself.
    glDeleteShader(*vertex);
    glDeleteShader(*fragment);
    GLint ok = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    // After a failed link _program keeps its name, and the destructor frees it.
    if (!ok) {
        char message[1024] = {};
        glGetProgramInfoLog(_program, sizeof message, nullptr, message);
        return Fail(std::string("shader does not link: ") + message);
    }
    return Ok();
}

// Gives -1 for a name that is not an active uniform; glUniform calls ignore that location.
int GlProgram::Uniform(const char* name) const {
    return glGetUniformLocation(_program, name);
}

std::string TakeGlError() {
    GLenum error = glGetError();
    if (error == GL_NO_ERROR) return {};
    // Later errors queue behind the first; one report is enough.
    while (glGetError() != GL_NO_ERROR) {
    }
    switch (error) {
    case GL_INVALID_ENUM: return "GL error: invalid enum";
    case GL_INVALID_VALUE: return "GL error: invalid value";
    case GL_INVALID_OPERATION: return "GL error: invalid operation";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL error: invalid framebuffer operation";
    case GL_OUT_OF_MEMORY: return "GL error: out of memory";
    default: return "GL error " + std::to_string(error);
    }
}

}  // namespace Engine
