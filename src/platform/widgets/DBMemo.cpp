#include "DBMemo.h"
#include "FieldLink.h"

#include <QScopedValueRollback>

using namespace Qt::StringLiterals;

namespace widgets {

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent), link_(new FieldLink(this))
{
    setTabChangesFocus(true);
    connect(link_, &FieldLink::refreshNeeded, this, &DBMemo::showField);
    connect(this, &QPlainTextEdit::textChanged, this, &DBMemo::writeField);
    showField();
}

void DBMemo::bind(fb::Dataset* dataset, const QString& fieldName)
{
    link_->bind(dataset, fieldName);
}

void DBMemo::showField()
{
    setReadOnly(!link_->isWritable());
    const fb::Field f = link_->field();
    // Notes written on Windows end their lines with CR LF; the editor knows only LF.
    QString stored = f.isValid() ? f.asString() : QString();
    stored.replace(u"\r\n"_s, u"\n"_s);
    if (toPlainText() == stored)
        return;
    QScopedValueRollback guard(showing_, true);
    setPlainText(stored);
}

void DBMemo::writeField()
{
    if (showing_)
        return;
    const QString value = toPlainText();
    link_->write([&](fb::Field f) { f.setString(value); });
}

} // namespace widgets
