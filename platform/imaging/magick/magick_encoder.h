#pragma once
// The entries of the GraphicsMagick module, which the picture reader and writer load only
// when a format needs it: GraphicsMagick and the many libraries it brings are then never
// mapped by a program that reads and writes PNG, BMP or icons. C linkage, so dlsym finds
// them by name. Pixels are B, G, R, A bytes, rows packed; buffers come from malloc and the
// caller frees them. Every entry returns a MagickStatus; on failure error holds the reason
// (always terminated).
#include <cstddef>

enum MagickStatus {
    MagickOk = 0,
    MagickFailed = 1,  // GraphicsMagick's own complaint, in its words
    MagickOther = 2,   // anything else: memory, the system
    MagickInvalid = 3, // decoded, but into no picture
};

// Encodes width x height pixels as format ("GIF", "TGA").
extern "C" int OrlandaMagickEncode(const unsigned char* bgra, int width, int height, int opaque,
                                   const char* format, unsigned char** bytes, size_t* size,
                                   char* error, size_t errorSize);

// The size of the first picture of bytes, read by coder, without decoding it.
extern "C" int OrlandaMagickPing(const unsigned char* bytes, size_t size, const char* coder,
                                 unsigned long* width, unsigned long* height, char* error,
                                 size_t errorSize);

// Fixes GraphicsMagick's resource limits, for pings and decodes alike: maxSide a side,
// maxPixels in all and memory bytes. The loader calls it once, before any other entry.
extern "C" int OrlandaMagickSetLimits(long long maxSide, long long maxPixels, long long memory);

// Decodes the first picture of bytes by coder, within the limits set.
extern "C" int OrlandaMagickDecode(const unsigned char* bytes, size_t size, const char* coder,
                                   unsigned long* width, unsigned long* height, int* matte,
                                   unsigned char** bgra, char* error, size_t errorSize);
