#pragma once

#include <QString>
#include <QStringList>

// The names under which the layers of a project are written. A layer's name heads its
// section of the description and names its four picture entries, and the file reads back
// only when every name is unique without regard to letter case and makes a valid file
// name. The writer therefore adjusts, for the file only:
//  - spaces and control characters at both ends are dropped (reading trims them);
//  - control characters and \ / : * ? " < > | become "_";
//  - a name already taken, compared without regard to case, gets "_2", "_3", ... (the
//    first free one) appended; the first layer holding a name keeps it.
// Names that need none of this are written as they are.
QStringList ProjectLayerNames(const QStringList& names);

// The file a project is saved to: ".o2d" is appended unless the name already ends in
// ".o2d" in any letter case.
QString ProjectFileWithExtension(const QString& fileName);
