/*
 * Shows a field as one of a fixed set of choices and writes a choice's stored text back when the
 * user picks it. Each added choice redraws the box, so choices added after binding still show the
 * field.
 */
#include "DBImageCombo.h"
#include "FieldLink.h"

namespace widgets {

DBImageCombo::DBImageCombo(QWidget* parent) : QComboBox(parent), link_(new FieldLink(this))
{
    setEditable(false);
    connect(link_, &FieldLink::refreshNeeded, this, &DBImageCombo::showField);
    connect(this, &QComboBox::activated, this, &DBImageCombo::choose);
}

void DBImageCombo::addChoice(const QString& caption, const QString& storedValue, const QIcon& icon)
{
    addItem(icon, caption, storedValue);
    showField();
}

void DBImageCombo::bind(fb::Dataset* dataset, const QString& fieldName)
{
    link_->bind(dataset, fieldName);
}

void DBImageCombo::showField()
{
    // A stored text that matches no choice's data gives index -1, which leaves the box empty.
    const fb::Field f = link_->field();
    // A closed dataset shows nothing, even where a choice stands for "no value".
    setCurrentIndex(f.isValid() ? findData(f.asString(), Qt::UserRole, Qt::MatchExactly) : -1);
}

void DBImageCombo::choose(int index)
{
    const QString value = itemData(index).toString();
    link_->write([&](fb::Field f) { f.setString(value); });
    // Redrawing after the write puts the box back on what the field actually holds.
    showField();
}

} // namespace widgets
