/*
 * Answers lookups on a library of named materials and edits it. Entries are held as unique_ptr, so
 * an entry's address stays put while others are added. The same() overloads compare each stored
 * number by its bits, building from vectors up to faces, textures and whole materials for
 * sameSettings(). Each name change goes through uniqueName(), and each edit to the list emits
 * changed() once.
 */
#include "platform/scene3d/material_library.h"

#include <bit>

namespace orlanda::scene3d {

namespace {

// By bit pattern, as the stream holds them: 0.0 and -0.0 are equal numbers but written
// differently, so == would take a sign change for no change.
bool same(float a, float b)
{
    // Example: same(0.0f, -0.0f) is false because the sign bit differs, while two NaNs with one
    // bit pattern count as the same.
    return std::bit_cast<quint32>(a) == std::bit_cast<quint32>(b);
}

bool same(const QVector3D& a, const QVector3D& b)
{
    return same(a.x(), b.x()) && same(a.y(), b.y()) && same(a.z(), b.z());
}

bool same(const QVector4D& a, const QVector4D& b)
{
    return same(a.toVector3D(), b.toVector3D()) && same(a.w(), b.w());
}

bool same(const FaceProperties& a, const FaceProperties& b)
{
    return same(a.ambient, b.ambient) && same(a.diffuse, b.diffuse) &&
           same(a.specular, b.specular) && same(a.emission, b.emission) &&
           a.shininess == b.shininess && a.polygonMode == b.polygonMode;
}

bool same(const Texture& a, const Texture& b)
{
    return a.disabled == b.disabled && a.image == b.image &&
           same(a.imageBrightness, b.imageBrightness) && same(a.imageGamma, b.imageGamma) &&
           a.mappingMode == b.mappingMode && a.magFilter == b.magFilter &&
           a.minFilter == b.minFilter && a.textureMode == b.textureMode &&
           a.textureWrap == b.textureWrap;
}

bool same(const Material& a, const Material& b)
{
    return same(a.front, b.front) && same(a.back, b.back) && a.blendingMode == b.blendingMode &&
           a.noLighting == b.noLighting && a.ignoreFog == b.ignoreFog && same(a.texture, b.texture);
}

bool same(const HiddenLineShader& a, const HiddenLineShader& b)
{
    return same(a.frontLineColor, b.frontLineColor) && same(a.backLineColor, b.backLineColor) &&
           same(a.backgroundColor, b.backgroundColor) && same(a.lineWidth, b.lineWidth) &&
           a.lineSmooth == b.lineSmooth;
}

} // namespace

bool LibMaterial::sameSettings(const LibMaterial& other) const
{
    // Two absent shaders match and one absent with one present never do. Two present ones match by
    // their settings even when they are distinct objects.
    const bool sameShader =
        (!shader && !other.shader) || (shader && other.shader && same(*shader, *other.shader));
    return name == other.name && tag == other.tag && same(material, other.material) &&
           same(textureOffset, other.textureOffset) && same(textureScale, other.textureScale) &&
           sameShader;
}

MaterialLibrary::MaterialLibrary(QObject* parent) : QObject(parent) {}

MaterialLibrary::~MaterialLibrary() = default;

LibMaterial* MaterialLibrary::materialByName(const QString& name)
{
    const int index = indexOf(name);
    // The pointer stays valid while other entries are added, since each entry has its own
    // allocation. It does not survive the entry's removal, clear() or assign().
    return index < 0 ? nullptr : m_materials[size_t(index)].get();
}

const LibMaterial* MaterialLibrary::materialByName(const QString& name) const
{
    const int index = indexOf(name);
    return index < 0 ? nullptr : m_materials[size_t(index)].get();
}

int MaterialLibrary::indexOf(const QString& name) const
{
    // Empty names never match, so an entry with an empty name cannot be found by name.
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
            // Skipping except lets a rename keep its own name: renaming Gold to Gold returns Gold
            // unchanged.
            if (m.get() != except && m->name == candidate)
                return true;
        }
        return false;
    };
    if (wanted.isEmpty() || !taken(wanted))
        return wanted;
    // Example: with Gold and Gold_2 taken, Gold gives Gold_3. The suffix goes after the whole
    // wanted name, so a taken Gold_2 gives Gold_2_2.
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
    // at() goes through std::vector::at, so an index outside the list throws std::out_of_range
    // before anything changes.
    LibMaterial& entry = at(index);
    entry.name = uniqueName(name, &entry);
    emit changed();
    return entry.name;
}

void MaterialLibrary::removeMaterial(int index)
{
    // An index outside the list is ignored and emits no changed().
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
    // Cleared first, so each incoming name is made unique only against entries already taken over.
    // The first of two Gold entries keeps Gold and the second becomes Gold_2; null entries are
    // dropped.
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
