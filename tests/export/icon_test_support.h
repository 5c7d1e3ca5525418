#pragma once

#include "export/icon_exception.h"
#include "export/icon_file_format.h"
#include "export/icon_list.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QtEndian>
#include <gtest/gtest.h>
#include <vector>

// Little-endian fields of file bytes, for checking and for patching good files into bad ones.
inline quint16 U16At(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}
inline quint32 U32At(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}
inline qint32 I32At(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<qint32>(bytes.constData() + at);
}
inline void SetU16(QByteArray& bytes, qsizetype at, quint16 value)
{
    qToLittleEndian(value, bytes.data() + at);
}
inline void SetU32(QByteArray& bytes, qsizetype at, quint32 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

// Directory record k and its data block in a file's bytes.
inline qsizetype RecordAt(int k)
{
    return 6 + 16 * k;
}
inline qsizetype BlockAt(const QByteArray& bytes, int k)
{
    return U32At(bytes, RecordAt(k) + 12);
}

// The message of the EIconException a call raises; fails the test when it raises none.
template <typename Call> QString IconErrorOf(Call&& call)
{
    try {
        call();
    } catch (const EIconException& error) {
        return error.Message();
    }
    ADD_FAILURE() << "no EIconException raised";
    return {};
}

// A picture whose every pixel differs: red and green from the position, alpha from both.
QImage PatternPicture(int width, int height, bool withAlpha);

// A list's images read back from bytes: the message of a load error, or empty.
QString LoadBytes(TIconCursorList& list, const QByteArray& bytes);

// Runs a program; returns its exit code (-1 when it could not start) and fills the output.
int RunProgram(const QString& program, const QStringList& args, QByteArray* out = nullptr,
               QByteArray* err = nullptr);

// Debian's Python with Pillow, icotool, ImageMagick's convert: empty when missing.
QString PythonWithPillow();
QString ToolPath(const QString& name);
QString ImageMagickConvert();

// An icon of a 16x16 32-bit bitmap entry, then a PNG entry whose data block is `png`.
QByteArray IconWithPngEntry(const QByteArray& png);

// A PNG file of one IDAT chunk with a byte of its compressed data changed and every
// checksum of its chunks still right.
QByteArray PngWithDamagedPixels(const QByteArray& png);

// A picture as Qt writes it in PNG forms the plain decoder leaves to Qt: paletted, grey,
// 16 bits a sample, and 8-bit RGBA with a text note.
struct NamedPng {
    const char* name;
    QByteArray bytes;
};
std::vector<NamedPng> PngFormsLeftToQt(const QImage& picture);
