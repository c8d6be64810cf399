// The OpenGL entry points the graphics layer calls, fetched from the context's driver.
#pragma once
#define GL_GLEXT_PROTOTYPES 1
#include <SDL2/SDL_opengl.h>

namespace Platform::D3D8 {

// Every function the layer uses. The prototypes only give the types: nothing links against
// the GL library, every pointer comes from SDL_GL_GetProcAddress.
#define SORVANTO_GL_FUNCTIONS(F)                                                                                      \
    F(glGetString) F(glGetIntegerv) F(glGetError) F(glEnable) F(glDisable) F(glViewport) F(glScissor)                \
    F(glDepthRange) F(glClearColor) F(glClearDepth) F(glClearStencil) F(glClear) F(glColorMask) F(glDepthMask)        \
    F(glStencilMask) F(glDepthFunc) F(glStencilFunc) F(glStencilOp) F(glBlendFunc) F(glCullFace) F(glFrontFace)       \
    F(glPolygonMode) F(glPolygonOffset) F(glPixelStorei) F(glReadPixels) F(glFinish) F(glReadBuffer) F(glDrawBuffer)  \
    F(glGenTextures) F(glDeleteTextures) F(glBindTexture) F(glTexImage2D) F(glTexSubImage2D) F(glTexParameteri)      \
    F(glActiveTexture) F(glGenSamplers) F(glDeleteSamplers) F(glBindSampler) F(glSamplerParameteri)                  \
    F(glSamplerParameterf) F(glGenBuffers) F(glDeleteBuffers) F(glBindBuffer) F(glBufferData) F(glBufferSubData)     \
    F(glGenVertexArrays) F(glBindVertexArray) F(glDeleteVertexArrays) F(glVertexAttribPointer)                       \
    F(glEnableVertexAttribArray) F(glDisableVertexAttribArray) F(glVertexAttrib4f) F(glDrawArrays)                   \
    F(glDrawElementsBaseVertex) F(glCreateShader) F(glShaderSource) F(glCompileShader) F(glGetShaderiv)              \
    F(glGetShaderInfoLog) F(glDeleteShader) F(glCreateProgram) F(glAttachShader) F(glLinkProgram) F(glGetProgramiv)  \
    F(glGetProgramInfoLog) F(glDeleteProgram) F(glUseProgram) F(glGetUniformLocation) F(glUniform1i) F(glUniform1iv) \
    F(glUniform1f) F(glUniform1fv) F(glUniform2f) F(glUniform2fv) F(glUniform4f) F(glUniform3fv) F(glUniform4fv)     \
    F(glUniformMatrix3fv) F(glUniformMatrix4fv) F(glGenFramebuffers) F(glDeleteFramebuffers) F(glBindFramebuffer)   \
    F(glFramebufferRenderbuffer) F(glFramebufferTexture2D) F(glCheckFramebufferStatus) F(glGenRenderbuffers)         \
    F(glDeleteRenderbuffers) F(glBindRenderbuffer) F(glRenderbufferStorage) F(glBlitFramebuffer)                     \
    F(glProvokingVertex) F(glLineWidth) F(glFenceSync) F(glClientWaitSync) F(glDeleteSync)

struct GlFunctions {
#define SORVANTO_GL_POINTER(name) decltype(&::name) name = nullptr;
    SORVANTO_GL_FUNCTIONS(SORVANTO_GL_POINTER)
#undef SORVANTO_GL_POINTER

    // Fetches every pointer from the current context; false when any is missing.
    bool Load();
};

} // namespace Platform::D3D8
