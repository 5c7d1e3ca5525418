#pragma once
// The icons inside a Windows program file (PE32 or PE32+: .exe, .dll), read from its bytes
// with no system service: resource directory -> icon groups -> their images. Every offset,
// size, count and nesting level is checked before it is followed, so a damaged or hostile
// file gives fewer icons or none, never a read outside the bytes.
//
//   for (const ProgramIconGroup& group : ReadProgramIconGroups(bytes))
//       for (const ProgramIconImage& image : group.images)
//           list.LoadFromBuffer(image.icoFile);   // a one-image ICO file

#include <QByteArray>

#include <vector>

struct ProgramIconImage {
    int width = 0;    // as the group lists it: 0 means 256
    int height = 0;
    int bitCount = 0;
    QByteArray icoFile; // an ICO file holding this image alone
};

struct ProgramIconGroup {
    std::vector<ProgramIconImage> images; // the group's images that exist, in its order
};

// At most this many groups are read (the first is the one a program shows) and this many
// images of a group.
inline constexpr int kMaxProgramIconGroups = 16;
inline constexpr int kMaxProgramIconsPerGroup = 64;

// The icon groups of the file in resource order; empty when the file is no PE file, has no
// resources or no icon group with an image that exists.
std::vector<ProgramIconGroup> ReadProgramIconGroups(const QByteArray& file);
