#pragma once

#include <epoxy/gl.h>

#include <QMatrix3x3>
#include <QMatrix4x4>
#include <QVector2D>
#include <QVector3D>
#include <QVector4D>

#include <string>
#include <unordered_map>

namespace orlanda::scene3d {

// A linked GLSL program that caches its uniform locations. Owns its GL name; release()
// must run with the owning context current (the destructor does not touch GL, so a
// program outliving its context is harmless).
class GlShaderProgram {
public:
    // Throws std::runtime_error carrying the compiler's or linker's log.
    GlShaderProgram(const char* vertexSource, const char* geometrySource,
        const char* fragmentSource);
    GlShaderProgram(const GlShaderProgram&) = delete;
    GlShaderProgram& operator=(const GlShaderProgram&) = delete;

    void use() const { glUseProgram(m_program); }
    void release();
    GLint location(const char* name);

    void set(const char* name, int value) { glUniform1i(location(name), value); }
    void set(const char* name, float value) { glUniform1f(location(name), value); }
    void set(const char* name, const QVector2D& v) { glUniform2f(location(name), v.x(), v.y()); }
    void set(const char* name, const QVector3D& v);
    void set(const char* name, const QVector4D& v);
    void set(const char* name, const QMatrix3x3& m);
    void set(const char* name, const QMatrix4x4& m);

private:
    GLuint m_program = 0;
    std::unordered_map<std::string, GLint> m_locations;
};

} // namespace orlanda::scene3d
