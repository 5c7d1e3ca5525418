#pragma once

// The Material page's commands on a document: its list of material names, new, delete,
// assign and unlink. An object remembers an assigned material by its material mark: Tag
// holds the material's index in the list and TagFloat kMaterialMarkValue.
//
//   QStringList names = FillMaterialList(doc);         // "MatSelection" is never listed
//   AddListMaterial(doc, "Gold");                       // front shininess 100
//   AssignMaterial(doc, 0);                             // the selection gets "Gold"
//   DeleteListMaterial(doc, 0);                         // marks above 0 move down by one

#include "platform/base/orlanda_error.h"
#include "platform/scene3d/scene_document.h"

#include <QStringList>

namespace orlanda::scene3d {

// A material command the user must correct; the text is the user's.
class MaterialCommandError : public OrlandaError {
public:
    using OrlandaError::OrlandaError;
};

inline const QString kEmptyMaterialNameText =
    QStringLiteral("Text Field is Clear.Please, enter the name of material.");
inline const QString kSelectionClearText =
    QStringLiteral("Selection set is clear.Please select object.");

// The library's names in library order, without the selection material (Tag 1, or named
// "MatSelection").
QStringList MaterialListNames(const MaterialLibrary& library);
// Lists the names afresh and hands them to the document, whose restored material links
// follow the list; returns them.
QStringList FillMaterialList(SceneDocument& doc);

// Appends a material of that name with front shininess 100 and refills the list; returns
// the name it got (a name in use gets a numbered suffix). Throws MaterialCommandError with
// kEmptyMaterialNameText for an empty name.
QString AddListMaterial(SceneDocument& doc, const QString& name);

// Removes the list's entry at index from the library and refills the list. Material marks
// follow the list: marks above the index move down by one; objects that used the removed
// material lose their mark and link and show their own colours again. False when the index
// is outside the list.
bool DeleteListMaterial(SceneDocument& doc, int index);

// Links every selected object to the list's entry at index and marks it. Throws
// MaterialCommandError with kSelectionClearText when the selection set is empty; an index
// outside the list changes nothing. Returns the objects given the material.
std::vector<SceneObject*> AssignMaterial(SceneDocument& doc, int index);

// Unlinks every top-level object linked to the named material (selected objects link to
// the selection material meanwhile and are left alone); returns how many were unlinked.
int UnlinkMaterial(SceneDocument& doc, const QString& name);

} // namespace orlanda::scene3d
