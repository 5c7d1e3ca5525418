// The two small lists the studio reads from outside, the recent-projects file and a later
// start's hand-over message, on arbitrary bytes: a bounded list or a refusal, never a crash.
#include "shell/instance_channel.h"
#include "shell/recent_projects.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList recent = RecentProjects::Parse(bytes);
    if (recent.size() > RecentProjects::MaxFiles)
        __builtin_trap();
    // What was read is written and read back unchanged.
    if (RecentProjects::Parse(RecentProjects::Serialize(recent)) != recent)
        __builtin_trap();
    try {
        const std::optional<QStringList> files = InstanceChannel::ParseMessage(bytes);
        if (files && files->size() > InstanceChannel::MaxFiles)
            __builtin_trap();
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
