#include "platform/system/file_names.h"

namespace {

constexpr char16_t kStandInBase = 0xDC00;

// Length of the valid UTF-8 sequence at `at`, or 0: no overlong forms, no surrogates,
// nothing beyond U+10FFFF.
int validSequenceAt(const QByteArray& bytes, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    int length = 0;
    char32_t code = 0;
    char32_t least = 0;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, code = lead & 0x1F, least = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, code = lead & 0x0F, least = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, code = lead & 0x07, least = 0x10000;
    else
        return 0;
    if (at + length > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // Example: E0 80 80 decodes to 0, which is below 0x800, so it is overlong; E0 becomes U+DCE0,
    // and the next 80 fails as a lead and becomes U+DC80.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

QString FileNameFromNative(const QByteArray& name)
{
    QString text;
    text.reserve(name.size());
    qsizetype runStart = 0;
    qsizetype at = 0;
    while (at < name.size()) {
        const int length = validSequenceAt(name, at);
        if (length > 0) {
            at += length;
            continue;
        }
        text += QString::fromUtf8(name.constData() + runStart, at - runStart);
        text += QChar(char16_t(kStandInBase + static_cast<unsigned char>(name[at])));
        runStart = ++at;
    }
    text += QString::fromUtf8(name.constData() + runStart, name.size() - runStart);
    return text;
}

QByteArray NativeFileName(const QString& name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool pairedLow = i > 0 && name[i - 1].isHighSurrogate();
        if (c >= kStandInBase + 0x80 && c <= kStandInBase + 0xFF && !pairedLow) {
            bytes += QStringView(name).mid(runStart, i - runStart).toUtf8();
            bytes += char(c - kStandInBase);
            runStart = i + 1;
        }
    }
    bytes += QStringView(name).mid(runStart).toUtf8();
    return bytes;
}
