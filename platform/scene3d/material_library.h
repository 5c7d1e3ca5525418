#pragma once

// A project's named materials. Objects link to an entry by name (SceneObject::
// libMaterialName()); names are unique within a library, so the link is unambiguous.
//
//   MaterialLibrary library;
//   LibMaterial& gold = library.addMaterial("Gold");
//   gold.material.front.diffuse = {1.0f, 0.8f, 0.1f, 1.0f};
//   sphere->setMaterialLink(&library, gold.name);

#include "platform/scene3d/material.h"

#include <QObject>
#include <QString>
#include <QVector3D>

#include <memory>
#include <vector>

namespace orlanda::scene3d {

struct LibMaterial {
    QString name;
    qint32 tag = 0;
    Material material;
    // Added to and multiplied with the texture coordinates: (s, t, r) * scale + offset.
    QVector3D textureOffset{0.0f, 0.0f, 0.0f};
    QVector3D textureScale{1.0f, 1.0f, 1.0f};
    // When set, the renderer draws with this look instead of the material's colours.
    std::shared_ptr<HiddenLineShader> shader;

    // Whether the two are written alike: numbers by their bits (so -0.0 differs from 0.0),
    // the shader by its settings, not by identity.
    bool sameSettings(const LibMaterial& other) const;
};

class MaterialLibrary : public QObject {
    Q_OBJECT
public:
    explicit MaterialLibrary(QObject* parent = nullptr);
    ~MaterialLibrary() override;

    int count() const { return int(m_materials.size()); }
    LibMaterial& at(int index) { return *m_materials.at(size_t(index)); }
    const LibMaterial& at(int index) const { return *m_materials.at(size_t(index)); }

    // The entry of that name, or null (also for an empty name).
    LibMaterial* materialByName(const QString& name);
    const LibMaterial* materialByName(const QString& name) const;
    int indexOf(const QString& name) const;

    // Appends an entry with default settings. A name already in use gets the smallest
    // suffix "_2", "_3", ... that makes it unique; the entry's name says which it got.
    LibMaterial& addMaterial(const QString& name);
    // Renames keeping names unique the same way; returns the name given.
    QString renameMaterial(int index, const QString& name);
    void removeMaterial(int index);
    void clear();
    // Replaces every entry (used by the stream reader); repeated names get suffixes.
    void assign(std::vector<std::unique_ptr<LibMaterial>> materials);

    // Tell the library (and whoever draws it) that an entry's settings were edited.
    void notifyChange() { emit changed(); }

signals:
    void changed();

private:
    QString uniqueName(const QString& wanted, const LibMaterial* except) const;
    std::vector<std::unique_ptr<LibMaterial>> m_materials;
};

} // namespace orlanda::scene3d
