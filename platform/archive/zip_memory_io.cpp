/*
 * Adapts minizip's 64-bit file-function table to a ZipMemoryStream, so no file is ever opened.
 * Every callback receives the stream back as minizip's opaque pointer, which is why open simply
 * returns it. Reads come from buffer when it is set and from readOnly otherwise, while writes need
 * buffer. position is the single cursor shared by read, write, tell and seek. failed, set by a
 * refused write, is what the error callback reports.
 */
#include "platform/archive/zip_memory_io.h"

#include <algorithm>
#include <cstring>

namespace {

ZipMemoryStream* streamOf(voidpf opaque)
{
    return static_cast<ZipMemoryStream*>(opaque);
}

voidpf ZCALLBACK openStream(voidpf opaque, const void*, int)
{
    return opaque;
}

uLong ZCALLBACK readStream(voidpf opaque, voidpf, void* buf, uLong size)
{
    ZipMemoryStream* s = streamOf(opaque);
    // A position at or past the end gives a count of 0 and leaves the cursor unmoved.
    const qint64 available = std::max<qint64>(0, s->size() - s->position);
    const qint64 count = std::min<qint64>(available, static_cast<qint64>(size));
    if (count > 0) {
        const char* data = s->buffer ? s->buffer->constData() : s->readOnly->constData();
        std::memcpy(buf, data + s->position, static_cast<size_t>(count));
        s->position += count;
    }
    return static_cast<uLong>(count);
}

uLong ZCALLBACK writeStream(voidpf opaque, voidpf, const void* buf, uLong size)
{
    ZipMemoryStream* s = streamOf(opaque);
    // A stream over readOnly cannot be written; the refusal is remembered for errorStream.
    if (!s->buffer) {
        s->failed = true;
        return 0;
    }
    const qint64 end = s->position + static_cast<qint64>(size);
    // A write past the end grows the buffer first, so seeking back and writing overwrites in
    // place.
    if (end > s->buffer->size())
        s->buffer->resize(end);
    std::memcpy(s->buffer->data() + s->position, buf, size);
    s->position = end;
    return size;
}

ZPOS64_T ZCALLBACK tellStream(voidpf opaque, voidpf)
{
    return static_cast<ZPOS64_T>(streamOf(opaque)->position);
}

long ZCALLBACK seekStream(voidpf opaque, voidpf, ZPOS64_T offset, int origin)
{
    ZipMemoryStream* s = streamOf(opaque);
    qint64 base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        base = 0;
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        base = s->position;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        base = s->size();
        break;
    default:
        return -1;
    }
    // Only targets within 0..size are accepted, and seeking exactly to size is allowed.
    if (offset > static_cast<ZPOS64_T>(s->size()))
        return -1;
    const qint64 target = base + static_cast<qint64>(offset);
    if (target < 0 || target > s->size())
        return -1;
    s->position = target;
    return 0;
}

int ZCALLBACK closeStream(voidpf, voidpf)
{
    return 0;
}

int ZCALLBACK errorStream(voidpf opaque, voidpf)
{
    return streamOf(opaque)->failed ? 1 : 0;
}

} // namespace

zlib_filefunc64_def zipMemoryFileFunctions(ZipMemoryStream* stream)
{
    zlib_filefunc64_def functions{};
    functions.zopen64_file = openStream;
    functions.zread_file = readStream;
    functions.zwrite_file = writeStream;
    functions.ztell64_file = tellStream;
    functions.zseek64_file = seekStream;
    functions.zclose_file = closeStream;
    functions.zerror_file = errorStream;
    functions.opaque = stream;
    return functions;
}
