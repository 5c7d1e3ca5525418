/*
 * Implements the C entries of the GraphicsMagick module. Each entry initialises GraphicsMagick
 * once. The encode, ping and decode entries run their work inside guarded, so nothing thrown
 * crosses the C boundary. GraphicsMagick's exceptions become MagickFailed and other standard
 * exceptions MagickOther, with the message copied into the caller's buffer.
 */
#include "platform/imaging/magick/magick_encoder.h"

#include <Magick++.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

// Default visibility and C linkage keep each entry exported under its plain name, even when the
// module is built with hidden symbols.
#define ORLANDA_MAGICK_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Copies at most errorSize − 1 characters and always terminates them; with errorSize 0 the buffer
// is left untouched. It returns status so that callers can return its result directly.
int fail(int status, const char* text, char* error, size_t errorSize)
{
    if (errorSize > 0) {
        std::strncpy(error, text, errorSize - 1);
        error[errorSize - 1] = '\0';
    }
    return status;
}

void initialise()
{
    static std::once_flag once;
    // call_once makes the initialisation happen only once, even when entries are called from
    // several threads.
    std::call_once(once, [] { Magick::InitializeMagick(nullptr); });
}

// Runs work, turning what it throws into a status and a reason.
template <class Work>
int guarded(char* error, size_t errorSize, Work&& work)
{
    try {
        return work();
    } catch (const Magick::Exception& e) {
        return fail(MagickFailed, e.what(), error, errorSize);
    } catch (const std::exception& e) {
        return fail(MagickOther, e.what(), error, errorSize);
    }
}

} // namespace

ORLANDA_MAGICK_EXPORT int OrlandaMagickEncode(const unsigned char* bgra, int width, int height,
                                              int opaque, const char* format,
                                              unsigned char** bytes, size_t* size, char* error,
                                              size_t errorSize)
{
    return guarded(error, errorSize, [&] {
        initialise();
        Magick::Image image(unsigned(width), unsigned(height), "BGRA", Magick::CharPixel, bgra);
        if (opaque)
            image.matte(false);
        image.magick(format);
        Magick::Blob blob;
        image.write(&blob);
        *size = blob.length();
        *bytes = static_cast<unsigned char*>(std::malloc(*size ? *size : 1));
        if (!*bytes)
            return fail(MagickOther, "out of memory", error, errorSize);
        std::memcpy(*bytes, blob.data(), *size);
        return int(MagickOk);
    });
}

ORLANDA_MAGICK_EXPORT int OrlandaMagickPing(const unsigned char* bytes, size_t size,
                                            const char* coder, unsigned long* width,
                                            unsigned long* height, char* error,
                                            size_t errorSize)
{
    return guarded(error, errorSize, [&] {
        initialise();
        const Magick::Blob blob(bytes, size);
        Magick::Image image;
        image.magick(coder);
        // Restricts reading to the first frame of a file that holds several.
        image.subRange(1);
        try {
            // A warning still leaves the size read, so it does not count as a failure.
            image.ping(blob);
        } catch (const Magick::Warning&) {
        }
        *width = image.columns();
        *height = image.rows();
        return int(MagickOk);
    });
}

ORLANDA_MAGICK_EXPORT int OrlandaMagickSetLimits(long long maxSide, long long maxPixels,
                                                 long long memory)
{
    initialise();
    using namespace MagickLib;
    SetMagickResourceLimit(WidthResource, maxSide);
    SetMagickResourceLimit(HeightResource, maxSide);
    SetMagickResourceLimit(PixelsResource, maxPixels);
    SetMagickResourceLimit(MemoryResource, memory);
    SetMagickResourceLimit(MapResource, memory);
    // A disk limit of zero keeps GraphicsMagick from moving its pixel caches to disk, and only one
    // thread is allowed.
    SetMagickResourceLimit(DiskResource, 0);
    SetMagickResourceLimit(ThreadsResource, 1);
    return int(MagickOk);
}

ORLANDA_MAGICK_EXPORT int OrlandaMagickDecode(const unsigned char* bytes, size_t size,
                                              const char* coder, unsigned long* width,
                                              unsigned long* height, int* matte,
                                              unsigned char** bgra, char* error, size_t errorSize)
{
    return guarded(error, errorSize, [&] {
        initialise();
        const Magick::Blob blob(bytes, size);
        Magick::Image image;
        image.magick(coder);
        image.subRange(1);
        try {
            image.read(blob);
        } catch (const Magick::Warning&) {
            // A picture that decoded with a complaint is still the picture.
        }
        // A read that only warned may still have produced no picture, which is reported as
        // MagickInvalid.
        if (!image.isValid())
            return int(MagickInvalid);
        *width = image.columns();
        *height = image.rows();
        *matte = image.matte() ? 1 : 0;
        // The buffer below takes one byte more than the pixels, so its size is never zero.
        const size_t rowBytes = size_t(*width) * 4;
        *bgra = static_cast<unsigned char*>(std::malloc(rowBytes * *height + 1));
        if (!*bgra)
            return fail(MagickOther, "there is not enough memory.", error, errorSize);
        // Rows are exported one at a time into the packed buffer. If this throws, *bgra is already
        // set, and the caller still frees it.
        for (unsigned long y = 0; y < *height; ++y)
            image.write(0, long(y), unsigned(*width), 1, "BGRA", Magick::CharPixel,
                        *bgra + rowBytes * y);
        return int(MagickOk);
    });
}
