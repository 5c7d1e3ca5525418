#include "platform/scene3d/library_stream_cache.h"

#include "platform/scene3d/scene_stream.h"

#include <memory>

namespace orlanda::scene3d {

namespace {

LibMaterial detachedCopy(const LibMaterial& entry)
{
    LibMaterial copy = entry;
    if (copy.shader)
        copy.shader = std::make_shared<HiddenLineShader>(*copy.shader);
    return copy;
}

} // namespace

bool LibraryStreamCache::Matches(const MaterialLibrary& library) const
{
    // sameSettings covers every field the stream holds.
    if (!valid_ || size_t(library.count()) != written_.size())
        return false;
    for (int i = 0; i < library.count(); ++i) {
        if (!library.at(i).sameSettings(written_[size_t(i)]))
            return false;
    }
    return true;
}

void LibraryStreamCache::Remember(const MaterialLibrary& library, const QByteArray& stream)
{
    written_.clear();
    written_.reserve(size_t(library.count()));
    for (int i = 0; i < library.count(); ++i)
        written_.push_back(detachedCopy(library.at(i)));
    stream_ = stream;
    valid_ = true;
}

QByteArray LibraryStreamCache::Stream(const MaterialLibrary& library)
{
    if (!Matches(library)) {
        Remember(library, writeMaterialLibrary(library));
        return stream_;
    }
    // Equal pictures that are not shared (a texture read again) are compared pixel by pixel;
    // sharing them makes the next comparison quick.
    for (int i = 0; i < library.count(); ++i) {
        QImage& kept = written_[size_t(i)].material.texture.image;
        const QImage& now = library.at(i).material.texture.image;
        if (kept.cacheKey() != now.cacheKey())
            kept = now;
    }
    return stream_;
}

} // namespace orlanda::scene3d
