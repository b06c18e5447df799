#pragma once
#include <QComboBox>
#include <QPointer>

#include "fb/Dataset.h"

namespace widgets {

class FieldLink;

// A choice from the rows of a look-up dataset: the list shows one of its fields, in the rows'
// order, without header or grid lines, and the bound field receives the chosen row's key (as
// text when the bound field is text). Typed letters choose the first entry that begins with
// them, spaces included. Delete clears the choice. The list follows its dataset,
// so an entry saved in a reference editor can be chosen at once.
class DBLookupCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit DBLookupCombo(QWidget* parent = nullptr);

    void bind(fb::Dataset* dataset, const QString& fieldName);
    void setListSource(fb::Dataset* list, const QString& keyField, const QString& listField);
    FieldLink* link() const { return link_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fillList();
    void showField();
    void choose(int index);

    FieldLink* link_;
    QPointer<fb::Dataset> list_;
    QString keyField_, listField_;
    QList<QMetaObject::Connection> listConnections_;
    QList<QVariant> keys_;     // the key of each item, in item order
    QStringList keyTexts_;     // the same keys as text, to find the stored one
};

} // namespace widgets
