/*
 * Ties a check box to a dataset field through a FieldLink: a refresh of the link re-reads the
 * field, and a user click writes "True" or "False".
 */
#include "DBCheckBox.h"
#include "FieldLink.h"

using namespace Qt::StringLiterals;

namespace widgets {

DBCheckBox::DBCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent), link_(new FieldLink(this))
{
    connect(link_, &FieldLink::refreshNeeded, this, &DBCheckBox::showField);
    // clicked fires only on user action, not on setChecked, so showField never writes back to the
    // field.
    connect(this, &QCheckBox::clicked, this, &DBCheckBox::writeField);
}

void DBCheckBox::bind(fb::Dataset* dataset, const QString& fieldName)
{
    link_->bind(dataset, fieldName);
}

void DBCheckBox::showField()
{
    const fb::Field f = link_->field();
    setChecked(f.isValid() && f.asString() == u"True"_s);
}

void DBCheckBox::writeField(bool checked)
{
    const QString value = checked ? u"True"_s : u"False"_s;
    link_->write([&](fb::Field f) { f.setString(value); });
}

} // namespace widgets
