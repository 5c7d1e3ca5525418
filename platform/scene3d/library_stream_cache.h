#pragma once

// The material library's stream for undo snapshots, written again only when an entry differs
// from the entries it was last written from. Pictures are compared by their shared data
// first, so an unchanged library costs a few comparisons and every snapshot of it shares
// one QByteArray.
//
//   LibraryStreamCache cache;
//   QByteArray a = cache.Stream(library);   // written
//   QByteArray b = cache.Stream(library);   // the same bytes, shared with a
//   library.at(0).tag = 7;
//   QByteArray c = cache.Stream(library);   // written again

#include "platform/scene3d/material_library.h"

#include <QByteArray>

#include <vector>

namespace orlanda::scene3d {

class LibraryStreamCache {
public:
    QByteArray Stream(const MaterialLibrary& library);
    // `stream` is known to read back as the library holds it now (it was just read into it).
    void Remember(const MaterialLibrary& library, const QByteArray& stream);

private:
    bool Matches(const MaterialLibrary& library) const;

    // Copies of the entries as written; their shaders are copies too, since the library's
    // shaders are changed in place.
    std::vector<LibMaterial> written_;
    QByteArray stream_;
    bool valid_ = false;
};

} // namespace orlanda::scene3d
