#pragma once

#include <QTreeWidget>

class QObject;

// The property grid of the Edit page: one category captioned with the object's name that
// lists the object's published properties (Qt's property system) except those edited
// elsewhere or not to be touched by hand. An edit writes the property at once; a text
// that does not read as the property's type puts the old value back.
class ObjectInspector : public QTreeWidget {
    Q_OBJECT
public:
    explicit ObjectInspector(QObject* object, QWidget* parent = nullptr);

    // The properties the grid leaves out.
    static const QStringList& HiddenProperties();
    // The row of a property, or null.
    QTreeWidgetItem* row(const QString& property) const;
    // Writes a text into a property as an edit in the grid would; false when refused.
    bool setPropertyText(const QString& property, const QString& text);

    static QString valueText(const QVariant& value);

signals:
    void propertyEdited(const QString& property);

private:
    void fill();
    QObject* object_;
    QTreeWidgetItem* category_ = nullptr;
    bool filling_ = false;
};
