#pragma once

// How the mesh import helper hands its result back: a little-endian binary message.
//
//   "OMSH" u32 version(1) u32 vertexCount u32 triangleCount
//          vertexCount x (8 x f32: position, normal, texture coordinate)
//          triangleCount x (3 x u32 vertex index)
//   "OERR" u32 byteCount, byteCount bytes of a UTF-8 message for the user
//
// The reader checks every count against the limits and the message's length before it
// allocates, and every index against the vertex count.

#include "platform/scene3d/mesh_import.h"

#include <QByteArray>

namespace orlanda::scene3d {

QByteArray encodeMeshTransfer(const Mesh& mesh);
QByteArray encodeMeshTransferError(const QString& message);

// The mesh, or MeshImportError carrying the helper's message or saying the reply is
// damaged.
Mesh decodeMeshTransfer(const QByteArray& reply, const MeshImportLimits& limits);

} // namespace orlanda::scene3d
