/*
 * Connects one editor to a named field of a dataset and tells it, through refreshNeeded, when to
 * show the value again. bind swaps the dataset signals listened to. field and isWritable read the
 * dataset's state. write puts the record into edit and applies the editor's change; while writing_
 * is set, it holds back the refreshes that the change itself raises.
 */
#include "FieldLink.h"
#include "Application.h"

#include "fb/Dataset.h"

#include <QScopedValueRollback>
#include <QWidget>

namespace widgets {

FieldLink::FieldLink(QWidget* editor) : QObject(editor) {}

void FieldLink::bind(fb::Dataset* dataset, const QString& fieldName)
{
    // The previous dataset's connections are dropped so it no longer refreshes this editor.
    for (const auto& c : std::as_const(connections_))
        disconnect(c);
    connections_.clear();
    dataset_ = dataset;
    fieldName_ = fieldName;
    if (dataset) {
        using D = fb::Dataset;
        for (auto signal : {&D::opened, &D::closed, &D::rowsReset})
            connections_ << connect(dataset, signal, this, &FieldLink::refresh);
        for (auto signal : {&D::currentChanged, &D::rowUpdated, &D::rowInserted, &D::rowRemoved})
            connections_ << connect(dataset, signal, this, &FieldLink::refresh);
        connections_ << connect(dataset, &D::stateChanged, this, &FieldLink::refresh);
        connections_ << connect(dataset, &D::fieldChanged, this, &FieldLink::onFieldChanged);
    }
    // Emitted at once, so the editor shows the new binding even with no dataset.
    emit refreshNeeded();
}

fb::Field FieldLink::field() const
{
    if (!dataset_ || !dataset_->isOpen())
        return {};
    // A record being edited or inserted has a field even when there is no current row.
    if (!dataset_->isEditing() && dataset_->currentRow() < 0)
        return {};
    return dataset_->findField(fieldName_);
}

bool FieldLink::isWritable() const
{
    return dataset_ && dataset_->isOpen() && dataset_->canModify();
}

bool FieldLink::write(const std::function<void(fb::Field)>& change)
{
    bool done = false;
    try {
        QScopedValueRollback guard(writing_, true);
        if (isWritable() && !dataset_->isEditing())
            dataset_->edit();
        const fb::Field f = field();
        // Checked again after edit(), which may leave the dataset out of edit.
        if (isWritable() && dataset_->isEditing() && f.isValid()) {
            change(f);
            done = true;
        }
    } catch (...) {
        Application::showCurrentException();
    }
    if (!done)
        refresh();
    return done;
}

void FieldLink::refresh()
{
    if (!writing_)
        emit refreshNeeded();
}

void FieldLink::onFieldChanged(int column)
{
    // Ignores out-of-range columns; the name is matched case-insensitively.
    if (dataset_ && column >= 0 && column < dataset_->fieldCount()
        && dataset_->column(column).name.compare(fieldName_, Qt::CaseInsensitive) == 0)
        refresh();
}

} // namespace widgets
