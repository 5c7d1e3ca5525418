/*
 * Lists a QObject's own Qt properties in a two-column tree, under a bold caption row that holds
 * the object's Name, and turns edits in the Value column into property writes. readValue parses
 * text by the property's type: enum keys, booleans, whole numbers, decimals, strings, and vectors
 * written as "x; y; z". Any other type is refused. setPropertyText writes the parsed value, shows
 * what the object then holds, and emits propertyEdited only when the write took. The filling_ flag
 * keeps text set by the code from coming back through itemChanged as an edit.
 */
#include "editor3d/property_grid.h"

#include "platform/scene3d/decimal_text.h"

#include <QFont>
#include <QMetaProperty>
#include <QSignalBlocker>
#include <QVector3D>
#include <QVector4D>

#include <cmath>
#include <optional>

namespace {

// "x; y; z" into the components of a vector.
std::optional<std::vector<float>> readComponents(const QString& text, int count)
{
    // The piece count must match exactly, so "1; 2" is refused for a 3-vector. Each piece goes to
    // ReadDecimalText as it stands, spaces included.
    const QStringList parts = text.split(QLatin1Char(';'));
    if (parts.size() != count)
        return std::nullopt;
    std::vector<float> values;
    for (const QString& part : parts) {
        const std::optional<double> v = ReadDecimalText(part);
        if (!v)
            return std::nullopt;
        values.push_back(float(*v));
    }
    return values;
}

std::optional<QVariant> readValue(const QMetaProperty& property, const QString& text)
{
    // Enums come first, because an enum's meta type is none of the cases below.
    if (property.isEnumType()) {
        bool ok = false;
        // The key is matched after trimming, so " Key " reads as "Key". An unknown key is refused.
        const int value = property.enumerator().keyToValue(text.trimmed().toUtf8(), &ok);
        if (!ok)
            return std::nullopt;
        return QVariant(value);
    }
    switch (property.metaType().id()) {
    case QMetaType::Bool: {
        // Only "true", "1", "false" and "0" are accepted, in any case; "yes" is refused.
        const QString t = text.trimmed().toLower();
        if (t == QLatin1String("true") || t == QLatin1String("1"))
            return QVariant(true);
        if (t == QLatin1String("false") || t == QLatin1String("0"))
            return QVariant(false);
        return std::nullopt;
    }
    case QMetaType::Int:
    case QMetaType::LongLong: {
        const std::optional<double> v = ReadDecimalText(text);
        // Only whole values within ±2147483647 pass: "3.0" gives 3, while "3.5" and "4000000000"
        // are refused. LongLong properties also get an int variant.
        if (!v || *v != std::trunc(*v) || std::abs(*v) > 2147483647.0)
            return std::nullopt;
        return QVariant(int(*v));
    }
    case QMetaType::Float:
    case QMetaType::Double: {
        const std::optional<double> v = ReadDecimalText(text);
        if (!v)
            return std::nullopt;
        // Float and Double properties both get a float variant.
        return QVariant(float(*v));
    }
    case QMetaType::QString:
        // Strings are taken as typed, without trimming.
        return QVariant(text);
    case QMetaType::QVector3D:
        if (auto v = readComponents(text, 3))
            return QVariant(QVector3D((*v)[0], (*v)[1], (*v)[2]));
        return std::nullopt;
    case QMetaType::QVector4D:
        if (auto v = readComponents(text, 4))
            return QVariant(QVector4D((*v)[0], (*v)[1], (*v)[2], (*v)[3]));
        return std::nullopt;
    // Types not listed above, such as fonts and colours, are refused, so their rows revert to the
    // old value.
    default:
        return std::nullopt;
    }
}

// The property's value as the grid shows it: an enumeration by its key.
QString shownText(const QMetaProperty& property, const QObject* object)
{
    const QVariant value = property.read(object);
    // Enums show their key, which readValue reads back through keyToValue.
    if (property.isEnumType())
        return QLatin1String(property.enumerator().valueToKey(value.toInt()));
    return ObjectInspector::valueText(value);
}

} // namespace

const QStringList& ObjectInspector::HiddenProperties()
{
    // The function-local static list is built once, on the first call.
    static const QStringList hidden = {
        QStringLiteral("Behaviours"), QStringLiteral("Direction"), QStringLiteral("Effects"),
        QStringLiteral("Material"),   QStringLiteral("Position"),  QStringLiteral("Scale"),
        QStringLiteral("Up"),         QStringLiteral("Nodes"),     QStringLiteral("NodeColor"),
        QStringLiteral("LineColor"),  QStringLiteral("ShowAxes"),  QStringLiteral("Contours"),
        QStringLiteral("Font"),       QStringLiteral("Hint"),      QStringLiteral("Tag"),
        QStringLiteral("TagFloat")};
    return hidden;
}

QString ObjectInspector::valueText(const QVariant& value)
{
    // Each format reads back through readValue: "True"/"False", floats to 6 significant digits
    // (0.1234567 shows as "0.123457"), and vectors as "x; y; z".
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Float:
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', 6);
    case QMetaType::QVector3D: {
        const QVector3D v = value.value<QVector3D>();
        return QStringLiteral("%1; %2; %3").arg(v.x()).arg(v.y()).arg(v.z());
    }
    case QMetaType::QVector4D: {
        const QVector4D v = value.value<QVector4D>();
        return QStringLiteral("%1; %2; %3; %4").arg(v.x()).arg(v.y()).arg(v.z()).arg(v.w());
    }
    case QMetaType::QFont:
        return value.value<QFont>().family();
    default:
        return value.toString();
    }
}

ObjectInspector::ObjectInspector(QObject* object, QWidget* parent)
    : QTreeWidget(parent), object_(object)
{
    setObjectName(QStringLiteral("PropertyGrid"));
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
    setAccessibleName(QStringLiteral("Properties of the selected object"));
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::SelectedClicked);
    fill();
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        // Changes made by fill or setPropertyText, edits in the name column and edits of the
        // caption row are ignored.
        if (filling_ || column != 1 || item == category_)
            return;
        setPropertyText(item->text(0), item->text(1));
    });
}

void ObjectInspector::fill()
{
    filling_ = true;
    // clear deletes every row, the old caption included; category_ is replaced just below.
    clear();
    category_ = new QTreeWidgetItem(this, {object_->property("Name").toString()});
    QFont bold = category_->font(0);
    bold.setBold(true);
    category_->setFont(0, bold);
    const QMetaObject* meta = object_->metaObject();
    // Starting past QObject's own properties leaves objectName out of the grid.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QString name = QLatin1String(property.name());
        if (HiddenProperties().contains(name) || !property.isReadable())
            continue;
        auto* item = new QTreeWidgetItem(category_, {name, shownText(property, object_)});
        // Read-only properties are shown but cannot be edited.
        if (property.isWritable())
            item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    category_->setExpanded(true);
    resizeColumnToContents(0);
    filling_ = false;
}

QTreeWidgetItem* ObjectInspector::row(const QString& property) const
{
    // The category_ test covers calls made before any fill. The first row with a matching name
    // wins.
    for (int i = 0; category_ && i < category_->childCount(); ++i) {
        if (category_->child(i)->text(0) == property)
            return category_->child(i);
    }
    return nullptr;
}

bool ObjectInspector::setPropertyText(const QString& name, const QString& text)
{
    const QMetaObject* meta = object_->metaObject();
    const int index = meta->indexOfProperty(name.toUtf8().constData());
    // Hidden names are refused even when the property exists, so this path cannot reach anything
    // the grid leaves out.
    if (index < 0 || HiddenProperties().contains(name))
        return false;
    const QMetaProperty property = meta->property(index);
    const std::optional<QVariant> value = readValue(property, text);
    // The write is attempted only for parsed text on a writable property, and the write itself can
    // still fail.
    const bool written = value && property.isWritable() && property.write(object_, *value);
    // Show what the object holds now: the value written, its clamped form, or the old one.
    filling_ = true;
    if (QTreeWidgetItem* item = row(name))
        item->setText(1, shownText(property, object_));
    // The caption is refreshed in case Name was the property just edited.
    category_->setText(0, object_->property("Name").toString());
    filling_ = false;
    // Refused or failed edits emit nothing.
    if (written)
        emit propertyEdited(name);
    return written;
}
