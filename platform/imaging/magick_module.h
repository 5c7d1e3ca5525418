#pragma once
// The GraphicsMagick module, loaded at the first picture that needs it (see
// magick/magick_encoder.h), from where it is installed beside the program or, in the
// build tree, from where it was built.
#include "platform/imaging/magick/magick_encoder.h"

#include <QString>

struct MagickModule {
    decltype(&OrlandaMagickEncode) encode = nullptr;
    decltype(&OrlandaMagickPing) ping = nullptr;
    decltype(&OrlandaMagickDecode) decode = nullptr;
    decltype(&OrlandaMagickSetLimits) setLimits = nullptr;
};

// The module, its resource limits set to the widest PictureBounds, or nullptr with the
// reason in problem.
const MagickModule* LoadMagickModule(QString& problem);
