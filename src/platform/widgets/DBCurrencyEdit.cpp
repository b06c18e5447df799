#include "DBCurrencyEdit.h"
#include "FieldLink.h"

#include "text/TextFormat.h"

#include <QKeyEvent>
#include <algorithm>
#include <QRegularExpressionValidator>

using namespace Qt::StringLiterals;

namespace widgets {

namespace {

bool allDigits(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

DBCurrencyEdit::DBCurrencyEdit(QWidget* parent) : QLineEdit(parent), link_(new FieldLink(this))
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new QRegularExpressionValidator(QRegularExpression(u"-?[0-9.]{0,20}(,[0-9]{0,2})?"_s), this));
    connect(link_, &FieldLink::refreshNeeded, this, &DBCurrencyEdit::showField);
    connect(this, &QLineEdit::textEdited, this, &DBCurrencyEdit::writeField);
    showField();
}

void DBCurrencyEdit::bind(fb::Dataset* dataset, const QString& fieldName)
{
    link_->bind(dataset, fieldName);
}

std::optional<qint64> DBCurrencyEdit::parseAmount(QString text)
{
    text.remove(u'.').remove(u' ');
    const bool negative = text.startsWith(u'-');
    if (negative)
        text.remove(0, 1);
    const qsizetype comma = text.indexOf(u',');
    const QString whole = comma < 0 ? text : text.left(comma);
    const QString fraction = comma < 0 ? QString() : text.mid(comma + 1);
    if ((whole.isEmpty() && fraction.isEmpty()) || whole.size() > 16 || fraction.size() > 2 || !allDigits(whole)
        || !allDigits(fraction))
        return std::nullopt;
    const qint64 cents = whole.toLongLong() * 100 + fraction.leftJustified(2, u'0').toLongLong();
    return negative ? -cents : cents;
}

void DBCurrencyEdit::showField()
{
    setReadOnly(!link_->isWritable());
    if (hasFocus()) {
        // Leave what the user is typing alone when it already means the stored amount.
        const fb::Field f = link_->field();
        const bool empty = !f.isValid() || f.isNull();
        if (empty ? text().trimmed().isEmpty() : parseAmount(text()) == f.asCents())
            return;
    }
    showStored();
}

void DBCurrencyEdit::showStored()
{
    const fb::Field f = link_->field();
    if (!f.isValid() || f.isNull())
        setText(QString());
    else if (hasFocus())
        setText(platform::formatFixed(f.asCents(), 2).remove(u'.'));
    else
        setText(platform::formatMoney(f.asCents()));
}

void DBCurrencyEdit::writeField()
{
    if (text().trimmed().isEmpty()) {
        link_->write([](fb::Field f) { f.clear(); });
        return;
    }
    if (const auto cents = parseAmount(text()))
        link_->write([&](fb::Field f) { f.setCents(*cents); });
}

void DBCurrencyEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->text() == u"."_s) {
        // The keypad's decimal key gives "." on many layouts; amounts take a comma.
        QKeyEvent comma(event->type(), Qt::Key_Comma, event->modifiers(), u","_s);
        QLineEdit::keyPressEvent(&comma);
        event->setAccepted(comma.isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DBCurrencyEdit::focusInEvent(QFocusEvent* event)
{
    showStored();
    QLineEdit::focusInEvent(event);
}

void DBCurrencyEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason)
        showField();
}

} // namespace widgets
