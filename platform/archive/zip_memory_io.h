#pragma once

#include <QByteArray>
#include <minizip/ioapi.h>

// minizip file functions over a QByteArray, so archives never touch the file system.
struct ZipMemoryStream {
    QByteArray* buffer = nullptr;
    const QByteArray* readOnly = nullptr;
    qint64 position = 0;
    bool failed = false;

    qint64 size() const { return buffer ? buffer->size() : readOnly->size(); }
};

zlib_filefunc64_def zipMemoryFileFunctions(ZipMemoryStream* stream);
