#pragma once

#include <QObject>
#include <QString>

// Gives a freshly made widget (or any object) its object name and hands it back, so it can
// be made, named and stored in one expression.
template <typename T> T* Named(T* object, const char* name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}
