#pragma once

#include <string>

#include <epoxy/gl.h>

namespace platform::render {

// Compiles and links a vertex and a fragment shader; 0 with the driver's log in `error`.
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace platform::render
