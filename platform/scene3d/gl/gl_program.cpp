/*
 * Compiles and links GLSL shaders into a program and sets its uniforms by name. The constructor
 * compiles the vertex, optional geometry and fragment stages, deleting those already made when one
 * fails, then links, detaches and deletes the shaders, and throws with the info log if linking
 * fails. Every set() overload looks its name up through location(), which caches each result until
 * release(). glUniform writes to the program in use, so use() has to come before the set() calls.
 */
#include "platform/scene3d/gl/gl_program.h"

#include <stdexcept>
#include <vector>

namespace orlanda::scene3d {

namespace {

std::string shaderLog(GLuint shader)
{
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating NUL, which stays in the string; the max with 1
    // keeps the buffer non-empty when no log is reported.
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    return log;
}

GLuint compile(GLenum type, const char* source)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        const std::string log = shaderLog(shader);
        // Deleted before throwing so a failed compile keeps no GL shader name.
        glDeleteShader(shader);
        throw std::runtime_error("Shader compilation failed: " + log);
    }
    return shader;
}

} // namespace

GlShaderProgram::GlShaderProgram(const char* vertexSource, const char* geometrySource,
    const char* fragmentSource)
{
    std::vector<GLuint> shaders;
    try {
        shaders.push_back(compile(GL_VERTEX_SHADER, vertexSource));
        if (geometrySource)
            shaders.push_back(compile(GL_GEOMETRY_SHADER, geometrySource));
        shaders.push_back(compile(GL_FRAGMENT_SHADER, fragmentSource));
    } catch (...) {
        for (GLuint shader : shaders)
            glDeleteShader(shader);
        throw;
    }
    m_program = glCreateProgram();
    for (GLuint shader : shaders)
        glAttachShader(m_program, shader);
    glLinkProgram(m_program);
    // The linked program keeps its code, so the shaders are detached and deleted whether or not
    // linking succeeded.
    for (GLuint shader : shaders) {
        glDetachShader(m_program, shader);
        glDeleteShader(shader);
    }
    GLint ok = GL_FALSE;
    glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(m_program, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
        glGetProgramInfoLog(m_program, length, nullptr, log.data());
        // The constructor is throwing, so nothing else will delete this program name.
        glDeleteProgram(m_program);
        m_program = 0;
        throw std::runtime_error("Shader linking failed: " + log);
    }
}

void GlShaderProgram::release()
{
    if (m_program)
        glDeleteProgram(m_program);
    m_program = 0;
    m_locations.clear();
}

GLint GlShaderProgram::location(const char* name)
{
    auto found = m_locations.find(name);
    if (found != m_locations.end())
        return found->second;
    // A -1 result is cached as well, so a name the program lacks is not queried again; GL ignores
    // uniform writes to location -1.
    const GLint location = glGetUniformLocation(m_program, name);
    m_locations.emplace(name, location);
    return location;
}

void GlShaderProgram::set(const char* name, const QVector3D& v)
{
    glUniform3f(location(name), v.x(), v.y(), v.z());
}

void GlShaderProgram::set(const char* name, const QVector4D& v)
{
    glUniform4f(location(name), v.x(), v.y(), v.z(), v.w());
}

void GlShaderProgram::set(const char* name, const QMatrix3x3& m)
{
    // GL_FALSE because Qt's constData() is already column-major, the order GL expects.
    glUniformMatrix3fv(location(name), 1, GL_FALSE, m.constData());
}

void GlShaderProgram::set(const char* name, const QMatrix4x4& m)
{
    glUniformMatrix4fv(location(name), 1, GL_FALSE, m.constData());
}

} // namespace orlanda::scene3d
