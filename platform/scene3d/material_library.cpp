#include "platform/scene3d/material_library.h"

namespace orlanda::scene3d {

bool LibMaterial::sameSettings(const LibMaterial& other) const
{
    const bool sameShader =
        (!shader && !other.shader) || (shader && other.shader && *shader == *other.shader);
    return name == other.name && tag == other.tag && material == other.material &&
           textureOffset == other.textureOffset && textureScale == other.textureScale && sameShader;
}

MaterialLibrary::MaterialLibrary(QObject* parent) : QObject(parent) {}

MaterialLibrary::~MaterialLibrary() = default;

LibMaterial* MaterialLibrary::materialByName(const QString& name)
{
    const int index = indexOf(name);
    return index < 0 ? nullptr : m_materials[size_t(index)].get();
}

const LibMaterial* MaterialLibrary::materialByName(const QString& name) const
{
    const int index = indexOf(name);
    return index < 0 ? nullptr : m_materials[size_t(index)].get();
}

int MaterialLibrary::indexOf(const QString& name) const
{
    if (name.isEmpty())
        return -1;
    for (size_t i = 0; i < m_materials.size(); ++i) {
        if (m_materials[i]->name == name)
            return int(i);
    }
    return -1;
}

QString MaterialLibrary::uniqueName(const QString& wanted, const LibMaterial* except) const
{
    auto taken = [&](const QString& candidate) {
        for (const auto& m : m_materials) {
            if (m.get() != except && m->name == candidate)
                return true;
        }
        return false;
    };
    if (wanted.isEmpty() || !taken(wanted))
        return wanted;
    for (int suffix = 2;; ++suffix) {
        const QString candidate = wanted + QLatin1Char('_') + QString::number(suffix);
        if (!taken(candidate))
            return candidate;
    }
}

LibMaterial& MaterialLibrary::addMaterial(const QString& name)
{
    auto entry = std::make_unique<LibMaterial>();
    entry->name = uniqueName(name, nullptr);
    m_materials.push_back(std::move(entry));
    emit changed();
    return *m_materials.back();
}

QString MaterialLibrary::renameMaterial(int index, const QString& name)
{
    LibMaterial& entry = at(index);
    entry.name = uniqueName(name, &entry);
    emit changed();
    return entry.name;
}

void MaterialLibrary::removeMaterial(int index)
{
    if (index < 0 || index >= count())
        return;
    m_materials.erase(m_materials.begin() + index);
    emit changed();
}

void MaterialLibrary::clear()
{
    m_materials.clear();
    emit changed();
}

void MaterialLibrary::assign(std::vector<std::unique_ptr<LibMaterial>> materials)
{
    m_materials.clear();
    for (auto& entry : materials) {
        if (!entry)
            continue;
        entry->name = uniqueName(entry->name, nullptr);
        m_materials.push_back(std::move(entry));
    }
    emit changed();
}

} // namespace orlanda::scene3d
