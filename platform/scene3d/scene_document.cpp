/*
 * Keeps one editing session's scene and material library. The constructor builds a fixed tree of
 * helper objects: the grid, internal markers and axes, a light and a camera. Their pointers are
 * cached and looked up again by name whenever the scene is replaced. The selection is a list of
 * object names. Selected objects are highlighted by linking them to the selection material, and
 * restoring sets each object's link back from its tag. Copy, cut, paste and duplicate go through
 * the object stream. Snapshots are written with a standard view and no highlight, then restored
 * without losing the live view.
 */
#include "platform/scene3d/scene_document.h"

#include "platform/scene3d/extruded_text.h"
#include "platform/scene3d/free_form_mesh.h"
#include "platform/scene3d/helper_objects.h"
#include "platform/scene3d/light_source.h"
#include "platform/scene3d/primitive_objects.h"
#include "platform/scene3d/round_objects.h"
#include "platform/scene3d/scene_stream.h"
#include "platform/scene3d/teapot.h"

#include <QFileInfo>

namespace orlanda::scene3d {

// The colour's channels as floats in 0..1, in the order red, green, blue, alpha.
QVector4D colorVector(const QColor& color)
{
    return {float(color.redF()), float(color.greenF()), float(color.blueF()),
            float(color.alphaF())};
}

namespace {

// The cast holds because appendChild returns the object just made. An empty name keeps the object
// out of the name index.
template <typename T> T* addChild(SceneObject* parent, const QString& name)
{
    auto* object = static_cast<T*>(parent->appendChild(std::make_unique<T>()));
    object->setName(name);
    return object;
}

// Diffuse colour is set on front and back. The material is copied, changed and set back as a
// whole.
void setSolidColor(SceneObject* object, const QVector4D& color)
{
    Material material = object->material();
    material.front.diffuse = color;
    material.back.diffuse = color;
    object->setMaterial(material);
}

// Labels are left unnamed, so they never take a name from the index or collide with user objects.
void addAxisText(SceneObject* axes, const QString& text, const QVector3D& position,
                 const QVector4D& color)
{
    auto* label = addChild<ExtrudedText>(axes, QString());
    label->setText(text);
    label->setExtrusion(0.1f);
    label->setFont(QFont(QStringLiteral("Arial")));
    label->setPosition(position);
    setSolidColor(label, color);
}

// Both heads are 0.5 long. For height 1 they meet and no rod is drawn; for height 2 the rod runs
// from -0.5 to 0.5. The arrow is returned so that the caller can turn it onto its axis.
ArrowLine* addAxisArrow(SceneObject* axes, const QVector3D& position, float height,
                        const QVector4D& color)
{
    auto* arrow = addChild<ArrowLine>(axes, QString());
    arrow->setPosition(position);
    arrow->setHeight(height);
    arrow->setBottomRadius(0.1f);
    arrow->setTopRadius(0.1f);
    arrow->setTopArrowHeadHeight(0.5f);
    arrow->setTopArrowHeadRadius(0.2f);
    arrow->setBottomArrowHeadHeight(0.5f);
    arrow->setBottomArrowHeadRadius(0.2f);
    arrow->setTopArrowPart(true);
    arrow->setBottomArrowPart(true);
    setSolidColor(arrow, color);
    return arrow;
}

struct PrimitiveSpec {
    int kind;
    const char* prefix;
};

// The name prefixes used by AddPrimitive. A kind missing here gets an empty prefix, and its name
// is then just a number.
constexpr PrimitiveSpec kPrimitives[] = {
    {kSpherePrimitive, "Sphere"}, {kCubePrimitive, "Cube"},
    {kConePrimitive, "Cone"},     {kCylinderPrimitive, "Cylinder"},
    {kDiskPrimitive, "Disk"},     {kDodecahedronPrimitive, "Dodecahedron"},
    {kPlanePrimitive, "Plane"},   {kTubePrimitive, "Tube"},
    {kTorusPrimitive, "torus"},   {kArrowPrimitive, "arrow"},
    {kTeapotPrimitive, "teapot"}, {kTextPrimitive, "text"},
};

// A new object of the kind with the settings the "Objects" panel gives it.
std::unique_ptr<SceneObject> makePrimitive(int kind)
{
    // An unknown kind returns null, which AddPrimitive turns into a null result.
    switch (kind) {
    case kSpherePrimitive: {
        auto o = std::make_unique<Sphere>();
        o->setRadius(0.5f);
        o->setSlices(24);
        o->setStacks(24);
        return o;
    }
    case kCubePrimitive: {
        auto o = std::make_unique<Cube>();
        o->setCubeWidth(0.5f);
        o->setCubeHeight(0.5f);
        o->setCubeDepth(0.5f);
        return o;
    }
    case kConePrimitive: {
        auto o = std::make_unique<Cone>();
        o->setBottomRadius(0.5f);
        o->setHeight(0.5f);
        return o;
    }
    case kCylinderPrimitive: {
        auto o = std::make_unique<Cylinder>();
        o->setHeight(0.5f);
        o->setTopRadius(0.25f);
        o->setBottomRadius(0.25f);
        return o;
    }
    case kDiskPrimitive: {
        auto o = std::make_unique<Disk>();
        o->setInnerRadius(0.25f);
        o->setOuterRadius(0.5f);
        return o;
    }
    case kDodecahedronPrimitive:
        return std::make_unique<Dodecahedron>();
    case kPlanePrimitive: {
        auto o = std::make_unique<Plane>();
        o->setWidth(1.0f);
        o->setHeight(1.0f);
        return o;
    }
    case kTubePrimitive: {
        auto o = std::make_unique<Tube>();
        o->setTopRadius(0.5f);
        o->setBottomRadius(0.5f);
        o->setTopInnerRadius(0.4f);
        o->setBottomInnerRadius(0.4f);
        return o;
    }
    case kTorusPrimitive: {
        auto o = std::make_unique<Torus>();
        o->setMajorRadius(0.8f);
        o->setMinorRadius(0.5f);
        return o;
    }
    case kArrowPrimitive:
        return std::make_unique<ArrowLine>();
    case kTeapotPrimitive:
        return std::make_unique<Teapot>();
    case kTextPrimitive: {
        auto o = std::make_unique<ExtrudedText>();
        o->setExtrusion(0.15f);
        o->setText(QStringLiteral("Orlanda 3D"));
        return o;
    }
    default:
        return nullptr;
    }
}

} // namespace

// The selection material exists before anything else, with tag 1 and a hidden-line shader.
// ApplyColors needs the cached grid and lines, so it runs after BuildFixedScene.
SceneDocument::SceneDocument(const SceneColors& colors)
    : m_library(std::make_unique<MaterialLibrary>()), m_scene(std::make_unique<Scene>())
{
    LibMaterial& selection = m_library->addMaterial(kSelectionMaterialName);
    selection.tag = 1;
    selection.shader = std::make_shared<HiddenLineShader>();
    BuildFixedScene();
    ApplyColors(colors);
}

SceneDocument::~SceneDocument()
{
    // Objects hold links to the library: let them go first.
    m_scene.reset();
}

// Root children: the grid, holding the two bold lines; InternalObjects, holding the camera target
// and the axes; ScnObjects, holding the user's objects and a light bulb; and the camera. The fixed
// names are what ReplaceScene and IsInternalObject look for.
void SceneDocument::BuildFixedScene()
{
    SceneObject* root = m_scene->root();
    auto* grid = addChild<XYZGrid>(root, QStringLiteral("GLXYZGrid1"));
    grid->setXMin(-10.0f);
    grid->setXMax(10.0f);
    grid->setXStep(0.5f);
    grid->setZMin(-10.0f);
    grid->setZMax(10.0f);
    grid->setZStep(0.5f);
    grid->setXLines(true);
    grid->setYLines(false);
    grid->setZLines(true);
    m_grid = grid;
    // The bold lines lie on the X and Z axes across the grid's -10..10 range.
    const std::pair<QVector3D, QVector3D> boldEnds[2] = {{{-10, 0, 0}, {10, 0, 0}},
                                                         {{0, 0, -10}, {0, 0, 10}}};
    for (int i = 0; i < 2; ++i) {
        auto* lines = addChild<Lines>(grid, QStringLiteral("GLLines%1").arg(i + 1));
        lines->setNodes({boldEnds[i].first, boldEnds[i].second});
        lines->setLineWidth(2.0f);
        lines->setNodesAspect(NodesAspect::None);
        m_boldLines[i] = lines;
    }

    auto* internal = addChild<DummyCube>(root, QStringLiteral("InternalObjects"));
    internal->setCubeSize(1.0f);
    m_internalObjects = internal;
    auto* target = addChild<DummyCube>(internal, QStringLiteral("GLDummyCube1"));
    target->setCubeSize(0.5f);
    target->setEdgeColor({0.4f, 0.4f, 0.4f, 1.0f});
    m_target = target;
    auto* axes = addChild<DummyCube>(internal, QStringLiteral("Internal_Axes__"));
    axes->setCubeSize(1.0f);
    m_axes = axes;
    const QVector4D blue(0, 0, 1, 1), green(0, 0.5f, 0, 1), red(1, 0, 0, 1);
    addAxisText(axes, QStringLiteral("Z"), {-10, 0, -8}, blue);
    addAxisText(axes, QStringLiteral("Y"), {-10, 1, -10}, green);
    addAxisText(axes, QStringLiteral("X"), {-8, 0, -10}, red);
    // The axis arrows start from the corner (-10, 0, -10). The Y arrow is 1 long, centred at y
    // 0.5. The X and Z arrows are 2 long, centred one unit in, so each spans -10..-8.
    addAxisArrow(axes, {-10, 0.5f, -10}, 1.0f, green)->setPitchAngle(90.0f);
    addAxisArrow(axes, {-9, 0, -10}, 2.0f, red)->setTurnAngle(90.0f);
    addAxisArrow(axes, {-10, 0, -9}, 2.0f, blue);

    auto* scnObjects = addChild<DummyCube>(root, QStringLiteral("ScnObjects"));
    scnObjects->setCubeSize(1.0f);
    m_scnObjects = scnObjects;
    // A small unlit yellow sphere whose first child is the light. This makes it a light carrier,
    // which the selection highlight skips.
    auto* bulb = addChild<Sphere>(scnObjects, QStringLiteral("Light1"));
    bulb->setPosition({5, 4, 3});
    bulb->setRadius(0.2f);
    bulb->setSlices(4);
    bulb->setStacks(4);
    Material bulbMaterial = bulb->material();
    bulbMaterial.front.diffuse = {1, 1, 0, 1};
    bulbMaterial.noLighting = true;
    bulb->setMaterial(bulbMaterial);
    auto* light = addChild<LightSource>(bulb, QStringLiteral("Light_1"));
    light->setLightStyle(LightSource::LightStyle::Omni);
    light->setConstAttenuation(1.0f);
    light->setSpotCutOff(180.0f);

    auto* camera = addChild<Camera>(root, QStringLiteral("GLCamera1"));
    camera->setPosition({3, 2, 2.5f});
    // The camera aims at the dummy cube inside InternalObjects. ResetCameraPosition moves that
    // cube back to the origin.
    camera->setTargetObject(target);
    camera->setFocalLength(100.0f);
    camera->setDepthOfView(100.0f);
    camera->setNearPlaneBias(0.1f);
    m_camera = camera;
}

void SceneDocument::ReplaceScene(Scene& loaded)
{
    // Names and the primary pointer refer to objects that are about to be destroyed.
    m_selection.clear();
    m_primary = nullptr;
    m_scene->clear();
    SceneObject* from = loaded.root();
    // Always takes child 0, so the top-level objects keep their order as they move across.
    while (from->childCount() > 0)
        m_scene->root()->appendChild(from->takeChild(from->child(0)));
    const auto find = [this](const char* name) {
        return m_scene->FindObjectByName(QLatin1String(name));
    };
    // A missing helper, or one of the wrong type, leaves a null pointer, and the methods that use
    // these pointers check for null.
    m_grid = qobject_cast<XYZGrid*>(find("GLXYZGrid1"));
    m_boldLines[0] = qobject_cast<Lines*>(find("GLLines1"));
    m_boldLines[1] = qobject_cast<Lines*>(find("GLLines2"));
    m_internalObjects = find("InternalObjects");
    m_axes = find("Internal_Axes__");
    m_scnObjects = find("ScnObjects");
    m_target = find("GLDummyCube1");
    m_camera = qobject_cast<Camera*>(find("GLCamera1"));
}

void SceneDocument::ApplyColors(const SceneColors& colors)
{
    if (m_grid)
        m_grid->setLineColor(colorVector(colors.grid));
    for (auto& lines : m_boldLines) {
        if (lines)
            lines->setLineColor(colorVector(colors.gridBold));
    }
    // A missing shader is recreated before the colours are written into it. The library is told of
    // the change so that users of the material update.
    if (LibMaterial* selection = m_library->materialByName(kSelectionMaterialName)) {
        if (!selection->shader)
            selection->shader = std::make_shared<HiddenLineShader>();
        selection->shader->backgroundColor = colorVector(colors.selectionBrush);
        selection->shader->frontLineColor = colorVector(colors.selectionEdges);
        m_library->notifyChange();
    }
}

Camera* SceneDocument::camera() const
{
    return m_camera;
}

SceneObject* SceneDocument::scnObjects() const
{
    return m_scnObjects;
}

SceneObject* SceneDocument::cameraTarget() const
{
    return m_target;
}

SceneObject* SceneDocument::grid() const
{
    return m_grid;
}

SceneObject* SceneDocument::axes() const
{
    return m_axes;
}

SceneObject* SceneDocument::FindObjectByName(const QString& name) const
{
    return m_scene->FindObjectByName(name);
}

// Internal: every grid, a child of a grid or of the axes holder (unless that parent is the root),
// and a child of InternalObjects. For example, a bold line, an axis label and the camera target
// are internal, while Light1 under ScnObjects is not.
bool SceneDocument::IsInternalObject(const SceneObject* object) const
{
    if (!object)
        return false;
    if (object->kind() == ObjectKind::Grid)
        return true;
    const SceneObject* parent = object->parentObject();
    if (!parent)
        return false;
    if (parent != m_scene->root() &&
        (parent->kind() == ObjectKind::Grid || parent->name() == QLatin1String("Internal_Axes__")))
        return true;
    return parent->name() == QLatin1String("InternalObjects");
}

bool SceneDocument::IsLightCarrier(const SceneObject* object)
{
    // True for the Light1 sphere as built here, whose first child is its light.
    return object && object->childCount() > 0 &&
           object->child(0)->kind() == ObjectKind::LightSource;
}

bool SceneDocument::IsTopLevel(const SceneObject* object) const
{
    // False for everything when ScnObjects is missing.
    return object && m_scnObjects && object->parentObject() == m_scnObjects;
}

QString SceneDocument::GeneratedName(const QString& prefix) const
{
    // The count after the append; a name already taken moves on to the next free count.
    int count = m_scnObjects->childCount();
    while (m_scene->FindObjectByName(prefix + QString::number(count)))
        ++count;
    return prefix + QString::number(count);
}

SceneObject* SceneDocument::AddPrimitive(int kind)
{
    std::unique_ptr<SceneObject> object = makePrimitive(kind);
    if (!object || !m_scnObjects)
        return nullptr;
    QString prefix;
    // The table is scanned to the end, so the last entry for the kind wins.
    for (const PrimitiveSpec& spec : kPrimitives) {
        if (spec.kind == kind)
            prefix = QLatin1String(spec.prefix);
    }
    SceneObject* added = m_scnObjects->appendChild(std::move(object));
    // The object is appended unnamed, so the count in GeneratedName includes it and nothing claims
    // the name before it is chosen.
    added->setName(GeneratedName(prefix));
    added->setVisible(true);
    return added;
}

SceneObject* SceneDocument::AddMeshObject(const QString& fileName)
{
    if (!m_scnObjects)
        return nullptr;
    // The file name up to its first dot: "chair.v2.obj" gives "chair" and a name such as
    // "chair_4". Only the name is used here, and the mesh object is added empty.
    const QString base = QFileInfo(fileName).fileName().section(QLatin1Char('.'), 0, 0);
    SceneObject* added = m_scnObjects->appendChild(std::make_unique<FreeFormMesh>());
    added->setName(GeneratedName(base + QLatin1Char('_')));
    added->setPosition({0, 0, 0});
    added->setVisible(true);
    return added;
}

void SceneDocument::HighlightSelection()
{
    // Duplicates go (the last occurrence stays), and so do internal objects.
    QStringList kept;
    // Walks backwards so that the last occurrence is the one kept. For example, ["A", "B", "A"]
    // becomes ["B", "A"]. A name that is not found passes this filter, because IsInternalObject is
    // false for null.
    for (int i = m_selection.size() - 1; i >= 0; --i) {
        const QString& name = m_selection.at(i);
        if (kept.contains(name) || IsInternalObject(FindObjectByName(name)))
            continue;
        kept.prepend(name);
    }
    m_selection = kept;
    for (const QString& name : m_selection) {
        SceneObject* object = FindObjectByName(name);
        // Light carriers stay selected but keep their own material.
        if (!object || IsLightCarrier(object))
            continue;
        object->setMaterialLink(m_library.get(), kSelectionMaterialName);
        object->notifyChange();
    }
}

void SceneDocument::RestoreSelectionMaterials()
{
    for (const QString& name : m_selection) {
        SceneObject* object = FindObjectByName(name);
        if (!object)
            continue;
        QString link;
        // An object marked with kMaterialMarkValue uses its tag as an index into the material
        // list. For example, tag 2 with three names links to the third one. Any other object gets
        // an empty link.
        if (object->tagFloat() == kMaterialMarkValue && object->tag() >= 0 &&
            object->tag() < m_materialListNames.size())
            link = m_materialListNames.at(object->tag());
        // A mark whose index is outside the list restores the object's own colours.
        object->setLibMaterialName(link);
        object->notifyChange();
    }
}

void SceneDocument::ClearSelection()
{
    RestoreSelectionMaterials();
    m_selection.clear();
}

void SceneDocument::ReplaceSelection(SceneObject* object)
{
    ClearSelection();
    // A null object just clears the selection.
    if (!object)
        return;
    m_selection.append(object->name());
    HighlightSelection();
}

void SceneDocument::SetSelection(const QStringList& names)
{
    RestoreSelectionMaterials();
    // The new list may hold duplicates or internal names; HighlightSelection filters them out.
    m_selection = names;
    HighlightSelection();
}

void SceneDocument::SelectAllTopLevel()
{
    QStringList names;
    for (int i = 0; m_scnObjects && i < m_scnObjects->childCount(); ++i)
        names.append(m_scnObjects->child(i)->name());
    SetSelection(names);
}

std::vector<SceneObject*> SceneDocument::SelectedObjects() const
{
    std::vector<SceneObject*> objects;
    for (const QString& name : m_selection) {
        if (SceneObject* object = FindObjectByName(name))
            objects.push_back(object);
    }
    return objects;
}

// Materials are restored before the objects are destroyed. Removing from the end, one name at a
// time, skips any name that no longer resolves.
bool SceneDocument::DeleteSelection()
{
    if (m_selection.isEmpty())
        return false;
    RestoreSelectionMaterials();
    while (!m_selection.isEmpty()) {
        const QString name = m_selection.takeLast();
        if (SceneObject* object = FindObjectByName(name))
            object->destroy();
    }
    m_primary = nullptr;
    return true;
}

QByteArray SceneDocument::CopyObject(SceneObject* object)
{
    // Every selected object loses its highlight first, so the stream records the object's own
    // link. The highlight is not put back here.
    RestoreSelectionMaterials();
    return object ? writeObject(*object) : QByteArray();
}

QByteArray SceneDocument::CutObject(SceneObject* object)
{
    if (!object)
        return {};
    // The bytes are taken before the object is destroyed. Its name is also removed from the
    // selection, and the primary pointer is dropped if it was this object.
    const QByteArray bytes = CopyObject(object);
    const QString name = object->name();
    m_selection.removeAll(name);
    if (m_primary == object)
        m_primary = nullptr;
    object->destroy();
    return bytes;
}

SceneObject* SceneDocument::PasteObject(const QByteArray& data)
{
    if (data.isEmpty() || !m_scnObjects)
        return nullptr;
    std::unique_ptr<SceneObject> object;
    // Only stream errors are caught, and they give null; other exceptions pass through.
    try {
        object = readObject(data, m_library.get());
    } catch (const SceneStreamError&) {
        return nullptr;
    }
    if (!object)
        return nullptr;
    // The name is chosen after the append, so the stored one must not claim it first.
    object->setName(QString());
    SceneObject* added = m_scnObjects->appendChild(std::move(object));
    added->setName(GeneratedName(QStringLiteral("obj_")));
    return added;
}

std::vector<SceneObject*> SceneDocument::DuplicateSelection()
{
    std::vector<SceneObject*> copies;
    // Each copy is placed under ScnObjects with a fresh "obj_" name. Afterwards the primary is the
    // last object looked up, which is null if that name was gone. The copies are returned but not
    // selected.
    const QStringList names = m_selection;
    for (const QString& name : names) {
        SceneObject* source = FindObjectByName(name);
        m_primary = source;
        if (!source)
            continue;
        if (SceneObject* copy = PasteObject(CopyObject(source)))
            copies.push_back(copy);
    }
    ClearSelection();
    return copies;
}

bool SceneDocument::ResetTransformations()
{
    if (m_selection.isEmpty())
        return false;
    // Resets objects in the selection order. The result is true whenever the selection is
    // non-empty, even if no name resolves.
    for (SceneObject* object : SelectedObjects()) {
        object->resetRotations();
        object->setScale({1, 1, 1});
        object->setPosition({0, 0, 0});
    }
    return true;
}

bool SceneDocument::ResetScale()
{
    if (m_selection.isEmpty())
        return false;
    for (SceneObject* object : SelectedObjects())
        object->setScale({1, 1, 1});
    return true;
}

bool SceneDocument::ResetRotations()
{
    if (m_selection.isEmpty())
        return false;
    for (SceneObject* object : SelectedObjects())
        object->resetRotations();
    return true;
}

void SceneDocument::ResetCameraPosition()
{
    if (!m_camera)
        return;
    // The same camera position as BuildFixedScene, looking down -Z with +Y up.
    m_camera->setDirection({0, 0, -1});
    m_camera->setPosition({3, 2, 2.5f});
    m_camera->setUp({0, 1, 0});
    if (SceneObject* target = m_camera->targetObject())
        target->setPosition({0, 0, 0});
}

qint64 SceneSnapshot::byteSize() const
{
    // A size estimate: the two streams, the struct itself and two bytes for each UTF-16 character
    // of the stored names. The primary name is not counted.
    qint64 size = scene.size() + library.size() + qint64(sizeof(SceneSnapshot));
    for (const QString& name : materialList + selection)
        size += name.size() * 2;
    return size;
}

namespace {

struct Placement {
    QVector3D position, direction, up, scale, angles;
};

Placement placementOf(const SceneObject* object)
{
    // A null object gives an all-default placement.
    if (!object)
        return {};
    return {object->position(), object->direction(), object->up(), object->scale(),
            object->rotationAngles()};
}

void place(SceneObject* object, const Placement& placement)
{
    if (!object)
        return;
    object->setPosition(placement.position);
    object->setDirection(placement.direction);
    object->setUp(placement.up);
    object->setScale(placement.scale);
    object->setRotationAngles(placement.angles);
}

} // namespace

// The view settings that belong to the window rather than the project. The defaults match the
// camera that BuildFixedScene sets up, and a missing axes or grid object counts as shown.
struct SceneDocument::ViewState {
    Placement camera, target;
    float focalLength = 100.0f;
    float depthOfView = 100.0f;
    bool axes = true;
    bool grid = true;
    QVector4D gridColor, boldColors[2];
    HiddenLineShader selectionLook;
};

SceneDocument::ViewState SceneDocument::CurrentView() const
{
    ViewState view;
    view.camera = placementOf(m_camera);
    view.target = placementOf(m_target);
    if (m_camera) {
        view.focalLength = m_camera->focalLength();
        view.depthOfView = m_camera->depthOfView();
    }
    view.axes = !m_axes || m_axes->isVisible();
    view.grid = !m_grid || m_grid->isVisible();
    if (m_grid)
        view.gridColor = m_grid->lineColor();
    for (int i = 0; i < 2; ++i) {
        if (m_boldLines[i])
            view.boldColors[i] = m_boldLines[i]->lineColor();
    }
    // The shader is copied by value, so a later SetView writes its whole state back.
    if (const LibMaterial* selection = m_library->materialByName(kSelectionMaterialName);
        selection && selection->shader)
        view.selectionLook = *selection->shader;
    return view;
}

void SceneDocument::SetView(const ViewState& view)
{
    place(m_camera, view.camera);
    place(m_target, view.target);
    if (m_camera) {
        m_camera->setFocalLength(view.focalLength);
        m_camera->setDepthOfView(view.depthOfView);
    }
    if (m_axes)
        m_axes->setVisible(view.axes);
    if (m_grid) {
        m_grid->setVisible(view.grid);
        m_grid->setLineColor(view.gridColor);
    }
    for (int i = 0; i < 2; ++i) {
        if (m_boldLines[i])
            m_boldLines[i]->setLineColor(view.boldColors[i]);
    }
    if (LibMaterial* selection = m_library->materialByName(kSelectionMaterialName);
        selection && selection->shader)
        *selection->shader = view.selectionLook;
}

SceneSnapshot SceneDocument::TakeSnapshot()
{
    // The view of a new project, which every snapshot is written with.
    static const ViewState standard = SceneDocument().CurrentView();
    const ViewState live = CurrentView();
    SceneSnapshot snapshot;
    // The stream is written under the standard view and unhighlighted, then the live view and the
    // highlight links go back. Two snapshots of the same scene therefore agree whatever the camera
    // was doing.
    SetView(standard);
    // The selection look is the window's, not the project's; the links the selected objects
    // show are put back as they were.
    std::vector<std::pair<QPointer<SceneObject>, QString>> shown;
    for (SceneObject* object : SelectedObjects())
        shown.emplace_back(object, object->libMaterialName());
    RestoreSelectionMaterials();
    snapshot.scene = writeScene(*m_scene);
    snapshot.library = m_libraryStream.Stream(*m_library);
    for (const auto& [object, link] : shown) {
        // An object that vanished in the meantime leaves a null pointer, which is skipped.
        if (object)
            object->setLibMaterialName(link);
    }
    SetView(live);
    snapshot.materialList = m_materialListNames;
    NoteSelection(snapshot);
    return snapshot;
}

void SceneDocument::NoteSelection(SceneSnapshot& snapshot) const
{
    snapshot.selection = m_selection;
    snapshot.primary = m_primary ? m_primary->name() : QString();
}

void SceneDocument::RestoreSnapshot(const SceneSnapshot& snapshot)
{
    // Both are read before anything changes: a failure leaves the document as it was.
    MaterialLibrary library;
    readMaterialLibrary(library, snapshot.library);
    Scene loaded;
    // Links in the stream are read against the current library, before it is replaced below.
    readScene(loaded, snapshot.scene, m_library.get());

    const ViewState live = CurrentView();
    std::vector<std::unique_ptr<LibMaterial>> materials;
    // The read library is copied item by item into the live library, so the library object itself
    // stays the same one.
    for (int i = 0; i < library.count(); ++i)
        materials.push_back(std::make_unique<LibMaterial>(library.at(i)));
    m_library->assign(std::move(materials));
    m_libraryStream.Remember(*m_library, snapshot.library);
    ReplaceScene(loaded);
    // The camera is linked again to the target cached by ReplaceScene.
    if (m_camera)
        m_camera->setTargetObject(m_target);
    // The live camera, grid and selection look survive the restore; only the project content
    // changes.
    SetView(live);
    m_materialListNames = snapshot.materialList;
    // ReplaceScene emptied the selection, so only the stored names that still exist are added
    // back.
    for (const QString& name : snapshot.selection) {
        if (FindObjectByName(name))
            m_selection.append(name);
    }
    // An empty stored primary finds no object and leaves the primary null.
    m_primary = FindObjectByName(snapshot.primary);
    HighlightSelection();
    m_library->notifyChange();
}

} // namespace orlanda::scene3d
