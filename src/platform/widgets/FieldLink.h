#pragma once
#include "fb/Dataset.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace widgets {

// Ties one editor to one field of a dataset's current record. The link tells the editor when to
// show the value again (another row, a reopened dataset, a posted or cancelled record, a change
// made elsewhere) and carries the editor's changes into the record, putting it into edit first.
class FieldLink : public QObject
{
    Q_OBJECT
public:
    explicit FieldLink(QWidget* editor);

    void bind(fb::Dataset* dataset, const QString& fieldName);
    fb::Dataset* dataset() const { return dataset_; }
    const QString& fieldName() const { return fieldName_; }

    // The field of the current or new record; invalid while the dataset is closed, has no
    // record or lacks the field, so the editor shows empty.
    fb::Field field() const;
    // Whether typing may change the value: the dataset is open and allows modification.
    bool isWritable() const;

    // Puts the record into edit and hands the field to `change`. A dataset that refuses (view
    // mode, closed) changes nothing and says nothing: the editor is asked to show the stored
    // value again and false comes back. An error of the data layer is shown in the standard
    // error box, and the stored value is shown again.
    bool write(const std::function<void(fb::Field)>& change);

signals:
    // The editor should show the field's value (and its writability) again.
    void refreshNeeded();

private:
    void refresh();
    void onFieldChanged(int column);

    QPointer<fb::Dataset> dataset_;
    QString fieldName_;
    QList<QMetaObject::Connection> connections_;
    bool writing_ = false; // our own change must not reset the editor under the user's hands
};

} // namespace widgets
