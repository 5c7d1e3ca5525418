/*
 * Keeps the material list, the library and the objects' links to library entries in step. The list
 * is the library's entries minus those tagged 1 and the selection material. AssignMaterial stores
 * list indexes in object tags, marked by kMaterialMarkValue in the tag float. DeleteListMaterial
 * renumbers those tags so they keep pointing at the same list entries.
 */
#include "platform/scene3d/material_editing.h"

namespace orlanda::scene3d {

namespace {

void clearMark(SceneObject* object)
{
    object->setTag(0);
    object->setTagFloat(0.0f);
}

bool hasMark(const SceneObject* object)
{
    // An exact match is needed; any other tag float leaves the tag unread as a list index.
    return object->tagFloat() == kMaterialMarkValue;
}

} // namespace

QStringList MaterialListNames(const MaterialLibrary& library)
{
    QStringList names;
    for (int i = 0; i < library.count(); ++i) {
        const LibMaterial& entry = library.at(i);
        // Skipped entries make list indexes differ from library indexes, so later code goes by
        // name.
        if (entry.tag == 1 || entry.name == kSelectionMaterialName)
            continue;
        names.append(entry.name);
    }
    return names;
}

QStringList FillMaterialList(SceneDocument& doc)
{
    const QStringList names = MaterialListNames(doc.library());
    doc.SetMaterialListNames(names);
    return names;
}

QString AddListMaterial(SceneDocument& doc, const QString& name)
{
    if (name.isEmpty())
        throw MaterialCommandError(kEmptyMaterialNameText);
    LibMaterial& entry = doc.library().addMaterial(name);
    // New entries start with front shininess 100, within 0..kMaxShininess.
    entry.material.front.setShininess(100);
    // The entry's name as the library holds it is returned, not the requested one.
    const QString given = entry.name;
    doc.library().notifyChange();
    FillMaterialList(doc);
    return given;
}

bool DeleteListMaterial(SceneDocument& doc, int index)
{
    const QStringList names = MaterialListNames(doc.library());
    if (index < 0 || index >= names.size())
        return false;
    const QString name = names.at(index);
    doc.scene().root()->forEachInSubtree([&](SceneObject* object) {
        if (hasMark(object)) {
            // Example: deleting list entry 2 clears marks tagged 2, turns 3 into 2 and leaves 0
            // and 1 alone.
            if (object->tag() == index)
                clearMark(object);
            else if (object->tag() > index)
                object->setTag(object->tag() - 1);
        }
        // Every object linked to the name is unlinked, marked or not.
        if (object->libMaterialName() == name)
            object->setLibMaterialName(QString());
    });
    // The library index is looked up by name because it can differ from the list index.
    doc.library().removeMaterial(doc.library().indexOf(name));
    FillMaterialList(doc);
    return true;
}

std::vector<SceneObject*> AssignMaterial(SceneDocument& doc, int index)
{
    if (doc.Selection().isEmpty())
        throw MaterialCommandError(kSelectionClearText);
    const QStringList names = MaterialListNames(doc.library());
    // An out-of-range index returns nothing and changes no object, while an empty selection
    // throws.
    if (index < 0 || index >= names.size())
        return {};
    std::vector<SceneObject*> objects = doc.SelectedObjects();
    for (SceneObject* object : objects) {
        object->setMaterialLink(&doc.library(), names.at(index));
        object->setTag(index);
        object->setTagFloat(kMaterialMarkValue);
    }
    return objects;
}

int UnlinkMaterial(SceneDocument& doc, const QString& name)
{
    SceneObject* top = doc.scnObjects();
    if (!top || name.isEmpty())
        return 0;
    int unlinked = 0;
    // Only direct children of the top object are visited, and only those linked to a library.
    for (int i = 0; i < top->childCount(); ++i) {
        SceneObject* object = top->child(i);
        if (!object->materialLibrary() || object->libMaterialName() != name)
            continue;
        object->setLibMaterialName(QString());
        clearMark(object);
        ++unlinked;
    }
    return unlinked;
}

} // namespace orlanda::scene3d
