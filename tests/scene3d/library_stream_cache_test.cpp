// The cached library stream must always be the bytes a fresh write gives: a missed change
// would make undo bring back an old library.
#include "platform/scene3d/library_stream_cache.h"
#include "platform/scene3d/scene_document.h"
#include "platform/scene3d/scene_stream.h"

#include <gtest/gtest.h>

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>

#include <functional>

using namespace orlanda::scene3d;

namespace {

// Tests LibraryStreamCache::Stream against a fresh writeMaterialLibrary after edits. One test runs
// a table of named edits, one sweeps every written value of the first material's CBOR entry, and
// one edits around snapshot restores in SceneDocument. Stream must always return exactly the fresh
// write's bytes. For an unchanged library it must return the same buffer it gave before, seen
// through an equal constData pointer. picture and fillLibrary build the starting library, and
// collectLeaves, replaced, at, pathArray and otherValues walk and edit the written CBOR by paths
// of keys and indexes.
QImage picture(QColor colour)
{
    // A 4×3 picture filled with one colour; two calls with the same colour give equal images,
    // which the "equal copy" case relies on.
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Two entries, the first with a picture and a shader, so that every part is written.
void fillLibrary(MaterialLibrary& library)
{
    LibMaterial& wood = library.addMaterial(QStringLiteral("Wood"));
    // Wood has a tag, an enabled texture with a picture, and a shader, so each of those parts is
    // written.
    wood.tag = 3;
    wood.material.texture.image = picture(QColor(120, 80, 40));
    wood.material.texture.disabled = false;
    wood.shader = std::make_shared<HiddenLineShader>();
    // Stone is the plain second entry that "shader added" and "material removed" act on.
    library.addMaterial(QStringLiteral("Stone"));
}

TEST(LibraryStreamCacheTest, EveryKindOfEditIsWrittenAndAnUnchangedLibraryReused)
{
    using Edit = std::function<void(MaterialLibrary&)>;
    struct Case {
        const char* name;
        Edit edit;
        bool changes;
    };
    auto wood = [](MaterialLibrary& l) -> LibMaterial& { return l.at(0); };
    auto front = [&](MaterialLibrary& l) -> FaceProperties& { return wood(l).material.front; };
    auto texture = [&](MaterialLibrary& l) -> Texture& { return wood(l).material.texture; };
    // Every case marked false leaves contents that compare equal: no edit, an equal picture, or an
    // equal shader. The cache must then return the old buffer. The minus-zero case requires the
    // cache to see a change that == on floats would not.
    const Case cases[] = {
        {"nothing", [](MaterialLibrary&) {}, false},
        {"rename", [](MaterialLibrary& l) { l.renameMaterial(0, QStringLiteral("Oak")); }, true},
        {"tag", [&](MaterialLibrary& l) { wood(l).tag = 4; }, true},
        {"ambient", [&](MaterialLibrary& l) { front(l).ambient.setX(0.5f); }, true},
        {"diffuse alpha", [&](MaterialLibrary& l) { front(l).diffuse.setW(0.5f); }, true},
        {"specular", [&](MaterialLibrary& l) { front(l).specular.setY(0.5f); }, true},
        {"emission", [&](MaterialLibrary& l) { front(l).emission.setZ(0.5f); }, true},
        // Equal numbers, written differently.
        {"specular to minus zero", [&](MaterialLibrary& l) { front(l).specular.setX(-0.0f); },
         true},
        {"shininess", [&](MaterialLibrary& l) { front(l).shininess = 9; }, true},
        {"polygon mode", [&](MaterialLibrary& l) { front(l).polygonMode = PolygonMode::Lines; },
         true},
        {"back face", [&](MaterialLibrary& l) { wood(l).material.back.diffuse.setX(0.1f); },
         true},
        {"blending",
         [&](MaterialLibrary& l) { wood(l).material.blendingMode = BlendingMode::Additive; },
         true},
        {"no lighting", [&](MaterialLibrary& l) { wood(l).material.noLighting = true; }, true},
        {"ignore fog", [&](MaterialLibrary& l) { wood(l).material.ignoreFog = true; }, true},
        {"texture off", [&](MaterialLibrary& l) { texture(l).disabled = true; }, true},
        {"brightness", [&](MaterialLibrary& l) { texture(l).imageBrightness = 1.5f; }, true},
        {"gamma", [&](MaterialLibrary& l) { texture(l).imageGamma = 2.2f; }, true},
        {"mapping", [&](MaterialLibrary& l) { texture(l).mappingMode = TextureMapping::Sphere; },
         true},
        {"filters",
         [&](MaterialLibrary& l) {
             // Both filters change in one edit, so the case passes if either one is seen.
             texture(l).magFilter = TextureMagFilter::Nearest;
             texture(l).minFilter = TextureMinFilter::Nearest;
         },
         true},
        {"texture mode", [&](MaterialLibrary& l) { texture(l).textureMode = TextureMode::Decal; },
         true},
        {"wrap", [&](MaterialLibrary& l) { texture(l).textureWrap = TextureWrap::None; }, true},
        {"pixel edited in place",
         [&](MaterialLibrary& l) { texture(l).image.setPixel(1, 1, qRgba(1, 2, 3, 4)); }, true},
        {"picture replaced by an equal copy",
         [&](MaterialLibrary& l) { texture(l).image = picture(QColor(120, 80, 40)); }, false},
        {"picture removed", [&](MaterialLibrary& l) { texture(l).image = QImage(); }, true},
        {"texture scale", [&](MaterialLibrary& l) { wood(l).textureScale.setX(2.0f); }, true},
        {"texture offset", [&](MaterialLibrary& l) { wood(l).textureOffset.setY(0.5f); }, true},
        {"shader edited in place", [&](MaterialLibrary& l) { wood(l).shader->lineWidth = 3.0f; },
         true},
        {"shader replaced by an equal one",
         [&](MaterialLibrary& l) { wood(l).shader = std::make_shared<HiddenLineShader>(); },
         false},
        {"shader removed", [&](MaterialLibrary& l) { wood(l).shader.reset(); }, true},
        {"shader added", [](MaterialLibrary& l) { l.at(1).shader = std::make_shared<HiddenLineShader>(); },
         true},
        {"material added", [](MaterialLibrary& l) { l.addMaterial(QStringLiteral("Glass")); },
         true},
        {"material removed", [](MaterialLibrary& l) { l.removeMaterial(1); }, true},
    };
    // Each case starts from a new library and a new cache, so no case depends on another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MaterialLibrary library;
        fillLibrary(library);
        LibraryStreamCache cache;
        // The first Stream fills the cache before the edit.
        const QByteArray before = cache.Stream(library);
        c.edit(library);
        const QByteArray after = cache.Stream(library);
        // Whether or not the edit changed anything, the stream must equal a fresh write.
        EXPECT_EQ(after, writeMaterialLibrary(library));
        // An unchanged library shares the one stream instead of writing a new one.
        EXPECT_EQ(after.constData() == before.constData(), !c.changes);
        // A second edit after the cache caught up is seen as well.
        library.at(0).tag = 99;
        // A tag of 99 differs from both 3 and the 4 that one case sets, so this is always a real
        // change.
        EXPECT_EQ(cache.Stream(library), writeMaterialLibrary(library));
    }
}

// Every value the writer puts into a material's entry, changed one at a time: a field that is
// written but not compared by the cache fails here without being listed.
using Path = std::vector<QCborValue>; // keys of maps and indexes of arrays

// Depth-first walk that records the path to each value that is neither a map nor an array. Each
// key or index is pushed before descending and popped after, so the caller's path comes back
// unchanged. For {"a": [x, y]} under the prefix P it records P + ["a", 0] and P + ["a", 1].
void collectLeaves(const QCborValue& value, Path& path, std::vector<Path>& leaves)
{
    if (value.isMap()) {
        for (auto it : value.toMap()) {
            path.push_back(it.first);
            collectLeaves(it.second, path, leaves);
            path.pop_back();
        }
    } else if (value.isArray()) {
        const QCborArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            path.push_back(QCborValue(i));
            collectLeaves(array.at(i), path, leaves);
            path.pop_back();
        }
    } else {
        leaves.push_back(path);
    }
}

// Returns a copy of value with the element at path[depth..] swapped for leaf, rebuilding each map
// or array on the way down. Any value that is not a map is treated as an array, with the step read
// as an integer index. Called with depth 0 and the full path from the top.
QCborValue replaced(const QCborValue& value, const Path& path, size_t depth, const QCborValue& leaf)
{
    if (depth == path.size())
        return leaf;
    const QCborValue& step = path[depth];
    if (value.isMap()) {
        QCborMap map = value.toMap();
        map[step] = replaced(map.value(step), path, depth + 1, leaf);
        return map;
    }
    QCborArray array = value.toArray();
    const qsizetype i = step.toInteger();
    array[i] = replaced(array.at(i), path, depth + 1, leaf);
    return array;
}

// Follows the path from the top, with keys for maps and integer indexes otherwise.
QCborValue at(const QCborValue& value, const Path& path)
{
    QCborValue v = value;
    for (const QCborValue& step : path)
        v = v.isMap() ? v.toMap().value(step) : v.toArray().at(step.toInteger());
    return v;
}

// Turns a path into a CBOR array only so that it can be printed in failure messages.
QCborArray pathArray(const Path& path)
{
    QCborArray array;
    for (const QCborValue& step : path)
        array.append(step);
    return array;
}

// Other values of the same kind; some may be refused by the reader (enum names, sizes).
std::vector<QCborValue> otherValues(const QCborValue& v)
{
    // A bool gets its negation. An integer gets +1 and -1, so that if the reader refuses one the
    // other can still be tried.
    if (v.isBool())
        return {QCborValue(!v.toBool())};
    if (v.isInteger())
        return {QCborValue(v.toInteger() + 1), QCborValue(v.toInteger() - 1)};
    // Doubles shift by 0.25, far more than float rounding, so the written value does change.
    if (v.isDouble())
        return {QCborValue(v.toDouble() + 0.25), QCborValue(v.toDouble() - 0.25)};
    if (v.isString())
        return {QCborValue(v.toString() + QLatin1Char('x'))};
    // The first byte is XORed with 0x5a; an empty array stays the same, so its fresh write equals
    // the original and it is skipped.
    if (v.isByteArray()) {
        QByteArray bytes = v.toByteArray();
        if (!bytes.isEmpty())
            bytes[0] = char(bytes[0] ^ 0x5a);
        return {QCborValue(bytes)};
    }
    // Other kinds, such as null, get no alternative, so their leaves are never counted as changed.
    return {};
}

TEST(LibraryStreamCacheTest, EachWrittenValueOfAnEntryChangedAloneIsWrittenAgain)
{
    MaterialLibrary start;
    fillLibrary(start);
    const QByteArray original = writeMaterialLibrary(start);
    // The written library is parsed back into CBOR so that its entries can be walked and edited.
    const QCborValue top = QCborValue::fromCbor(original);
    const Path entry{QCborValue(QStringLiteral("materials")), QCborValue(0)};
    std::vector<Path> leaves;
    // The path starts with the entry prefix, so every recorded leaf path is complete from the top.
    Path path = entry;
    collectLeaves(at(top, entry), path, leaves);
    // A low count means the walk did not find the entry's content.
    ASSERT_GT(leaves.size(), 40u); // colours, texture, picture, shader ...

    int changed = 0;
    for (const Path& leaf : leaves) {
        const QCborValue value = at(top, leaf);
        // Alternatives are tried until one is read and changes the written bytes; the break counts
        // each leaf at most once.
        for (const QCborValue& other : otherValues(value)) {
            MaterialLibrary library;
            // Reading the original bytes each time gives an unedited library, and the cache then
            // streams it before the edit.
            readMaterialLibrary(library, original);
            LibraryStreamCache cache;
            const QByteArray before = cache.Stream(library);
            const QByteArray edited = replaced(top, leaf, 0, other).toCbor();
            try {
                // The edited bytes are read into the same library object whose stream the cache
                // already holds.
                readMaterialLibrary(library, edited);
            } catch (const std::exception&) {
                continue; // not a value the reader takes
            }
            const QByteArray fresh = writeMaterialLibrary(library);
            // The value read back can equal the original, for example after float rounding; such
            // tries are skipped and not counted.
            if (fresh == original)
                continue; // read back as it was (a value rounded to the same float)
            EXPECT_EQ(cache.Stream(library), fresh)
                << "changed " << value.toDiagnosticNotation().toStdString() << " to "
                << other.toDiagnosticNotation().toStdString() << " at "
                << QCborValue(pathArray(leaf)).toDiagnosticNotation().toStdString();
            ++changed;
            break;
        }
    }
    // Refused: the eight enum names, the shader's kind and the picture's size. A new value
    // the reader refuses so would go unchecked here: give it a case of its own above.
    EXPECT_GE(changed, int(leaves.size()) - 11);
}

TEST(LibraryStreamCacheTest, AnEditAfterAnUndoIsWritten)
{
    SceneDocument doc;
    fillLibrary(doc.library());
    // The lookup runs by name on each call rather than holding a reference across the restores
    // below.
    auto wood = [&]() -> LibMaterial& { return *doc.library().materialByName(QStringLiteral("Wood")); };
    const SceneSnapshot first = doc.TakeSnapshot();
    wood().material.front.shininess = 20;
    const SceneSnapshot second = doc.TakeSnapshot();
    // The shininess edit must produce a different library stream.
    ASSERT_NE(second.library, first.library);

    doc.RestoreSnapshot(first);
    // After restoring, the snapshot's library stream must be the first one again.
    EXPECT_EQ(doc.TakeSnapshot().library, first.library);
    // The same edit again, and one the history never saw.
    wood().material.front.shininess = 20;
    // Repeating the edit must give the same bytes as the second snapshot.
    EXPECT_EQ(doc.TakeSnapshot().library, second.library);
    // This edit never appeared in the history, so it must be written afresh.
    wood().textureOffset.setZ(1.0f);
    EXPECT_EQ(doc.TakeSnapshot().library, writeMaterialLibrary(doc.library()));
    doc.RestoreSnapshot(second);
    // A pixel edited in place after a restore must also reach the stream.
    wood().material.texture.image.setPixel(0, 0, qRgb(9, 9, 9));
    EXPECT_EQ(doc.TakeSnapshot().library, writeMaterialLibrary(doc.library()));
}

} // namespace
