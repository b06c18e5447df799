/*
 * Shows and sets a bound field through a list filled from another dataset's rows. Each item's text
 * comes from the list field, and its key is kept in keys_ at the same index. A refresh from the
 * FieldLink, or any change in the list dataset, ends in showField, which finds the stored value
 * among the trimmed key texts and selects that item or none. Picking an item or pressing Delete
 * runs choose, which writes that key, or a null QVariant, through the link.
 */
#include "DBLookupCombo.h"
#include "FieldLink.h"

#include "fb/Dataset.h"

#include <QKeyEvent>

namespace widgets {

DBLookupCombo::DBLookupCombo(QWidget* parent) : QComboBox(parent), link_(new FieldLink(this))
{
    // Only listed entries can be chosen; no free text reaches the field.
    setEditable(false);
    connect(link_, &FieldLink::refreshNeeded, this, &DBLookupCombo::showField);
    connect(this, &QComboBox::activated, this, &DBLookupCombo::choose);
    // An unbound combo starts with no item selected.
    showField();
}

void DBLookupCombo::bind(fb::Dataset* dataset, const QString& fieldName)
{
    link_->bind(dataset, fieldName);
}

void DBLookupCombo::setListSource(fb::Dataset* list, const QString& keyField, const QString& listField)
{
    // Drops the previous list dataset's connections so it no longer refills this combo.
    for (const auto& c : std::as_const(listConnections_))
        disconnect(c);
    listConnections_.clear();
    list_ = list;
    keyField_ = keyField;
    listField_ = listField;
    if (list) {
        using D = fb::Dataset;
        for (auto signal : {&D::rowInserted, &D::rowUpdated, &D::rowRemoved})
            listConnections_ << connect(list, signal, this, &DBLookupCombo::fillList);
        listConnections_ << connect(list, &D::rowsReset, this, &DBLookupCombo::fillList);
    }
    fillList();
}

void DBLookupCombo::fillList()
{
    clear();
    keys_.clear();
    keyTexts_.clear();
    // A null or closed list, or a missing column (a negative index), leaves the combo empty but
    // still clears the old keys.
    const int keyColumn = list_ && list_->isOpen() ? list_->fieldIndex(keyField_) : -1;
    const int textColumn = list_ && list_->isOpen() ? list_->fieldIndex(listField_) : -1;
    if (keyColumn >= 0 && textColumn >= 0) {
        QStringList texts;
        for (int row = 0; row < list_->rowCount(); ++row) {
            const QVariant key = list_->value(row, keyColumn);
            keys_ << key;
            // Both sides are trimmed, so a stored key with trailing spaces still matches its item.
            keyTexts_ << key.toString().trimmed();
            texts << list_->value(row, textColumn).toString();
        }
        insertItems(0, texts);
    }
    showField();
}

void DBLookupCombo::showField()
{
    const fb::Field f = link_->field();
    const QString stored = f.isValid() && !f.isNull() ? f.asString().trimmed() : QString();
    // A stored key absent from the list selects nothing (-1); duplicate keys select the first.
    setCurrentIndex(stored.isEmpty() ? -1 : int(keyTexts_.indexOf(stored)));
}

void DBLookupCombo::choose(int index)
{
    // An index of -1 (Delete) or out of range writes a null QVariant and so clears the field.
    const QVariant key = index >= 0 && index < keys_.size() ? keys_[index] : QVariant();
    link_->write([&](fb::Field f) { f.setValue(key); });
    // Shows what the field holds after the write, so a refused write puts the previous selection
    // back.
    showField();
}

void DBLookupCombo::keyPressEvent(QKeyEvent* event)
{
    // The keypad flag is masked off, so the keypad's Delete also clears the choice.
    if (event->key() == Qt::Key_Delete && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        choose(-1);
        return;
    }
    if (event->key() == Qt::Key_Space && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // A space belongs to the typed beginning of an entry ("Av. M"), as in a Windows list;
        // F4 or Alt+Down open the list.
        QKeyEvent typed(event->type(), Qt::Key_unknown, Qt::NoModifier, event->text());
        // The key code becomes Key_unknown while the text stays, so the base class takes the space
        // only as typed text for its search.
        QComboBox::keyPressEvent(&typed);
        return;
    }
    QComboBox::keyPressEvent(event);
}

} // namespace widgets
