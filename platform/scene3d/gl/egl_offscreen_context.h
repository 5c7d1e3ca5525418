#pragma once

#include "platform/base/orlanda_error.h"

#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

namespace orlanda::scene3d {

// Raised when no OpenGL 3.3 context can be made (no Mesa, no EGL surfaceless platform).
class GlUnavailableError : public OrlandaError {
public:
    using OrlandaError::OrlandaError;
};

// An OpenGL 3.3 core context on Mesa's surfaceless EGL platform: no window, no X server.
// Rendering goes into framebuffer objects only. Used for off-screen renders whenever no
// other context is current (command-line tool, tests, render dialog without a viewer).
//
//   EglOffscreenContext& ctx = EglOffscreenContext::shared();
//   EglOffscreenContext::Scope current(ctx);   // restores the previous EGL context after
//   ... GL calls ...
class EglOffscreenContext {
public:
    // Throws GlUnavailableError with the reason when the context can not be created.
    EglOffscreenContext();
    ~EglOffscreenContext();
    EglOffscreenContext(const EglOffscreenContext&) = delete;
    EglOffscreenContext& operator=(const EglOffscreenContext&) = delete;

    // The process-wide context of the user-interface thread, created on first use.
    static EglOffscreenContext& shared();

    // Whether shared() can create its context here; the reason is written when it can not.
    static bool available(QString* reason = nullptr);

    void makeCurrent();
    bool isCurrent() const;
    QString rendererName() const;

    // Makes the context current for its lifetime and then puts back whatever EGL context
    // (or none) was current before.
    class Scope {
    public:
        explicit Scope(EglOffscreenContext& context);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        void* m_display = nullptr;
        void* m_draw = nullptr;
        void* m_read = nullptr;
        void* m_context = nullptr;
    };

    // Called with the context current just before it is destroyed, so GL owners can free
    // their objects. One hook; the shared renderer installs it.
    void setAboutToBeDestroyed(std::function<void()> hook) { m_aboutToBeDestroyed = std::move(hook); }

private:
    void* m_display = nullptr;
    void* m_context = nullptr;
    std::function<void()> m_aboutToBeDestroyed;
};

} // namespace orlanda::scene3d
