/*
 * Reads the Caps, Scroll and Num Lock lights, in that order, from the X keyboard extension by
 * their indicator names. Without X11 in the build, or when the application is not on an X11
 * display, it returns an empty LockKeyState.
 */
#include "platform/widgets/status_bar.h"

#include <QGuiApplication>

#if defined(ORLANDA_HAVE_X11) && QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <X11/XKBlib.h>

namespace {

std::optional<bool> namedIndicator(Display* display, const char* name)
{
    // With only_if_exists set to True no atom is created, so a name the server never interned
    // gives None and that light stays unknown.
    const Atom atom = XInternAtom(display, name, True);
    if (atom == None)
        return std::nullopt;
    Bool on = False;
    // A failed request leaves the light unknown rather than reporting it off.
    if (!XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr))
        return std::nullopt;
    return on != False;
}

} // namespace

LockKeyState ReadLockKeys()
{
    // qGuiApp is null before the application exists, and the X11 interface is null on other
    // platforms; both lead to the empty state.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return {};
    return {namedIndicator(display, "Caps Lock"), namedIndicator(display, "Scroll Lock"),
            namedIndicator(display, "Num Lock")};
}

#else

LockKeyState ReadLockKeys()
{
    return {};
}

#endif
