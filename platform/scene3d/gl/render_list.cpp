/*
 * Hands out serials from an atomic counter: the first call returns 1, and concurrent callers each
 * get a distinct value.
 */
#include "platform/scene3d/gl/render_list.h"

#include <atomic>

namespace orlanda::scene3d {

quint64 nextRenderSerial()
{
    static std::atomic<quint64> serial{0};
    return ++serial;
}

} // namespace orlanda::scene3d
