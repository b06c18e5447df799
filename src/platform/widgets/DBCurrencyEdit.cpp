/*
 * Edits a money amount held by a FieldLink as kuruş. readAmount parses Turkish-style text into an
 * integer count of kuruş or a message, and inputProblem adds the writability and no-minus rules.
 * writeField stores each edit that passes. showField redraws from the field unless the focused
 * editor already shows the stored amount or holds a refused text. Focus changes switch between a
 * plain editing form and the display form, and leaving with a bad text hands over to
 * checkWhenLeft.
 */
#include "DBCurrencyEdit.h"
#include "FieldLink.h"

#include "text/TextFormat.h"

#include <QKeyEvent>
#include <QRegularExpression>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace widgets {

namespace {

// NUMERIC(18,2): 16 digits of lira and 2 of kuruş.
constexpr int MaxWholeDigits = 16;

const QString NotANumber = u"Tutar yalnız rakamla yazılır: binlik ayırıcı nokta (.), kuruş ayırıcı virgül (,); "
                           u"örneğin 1.234,56"_s;

bool allDigits(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

DBCurrencyEdit::DBCurrencyEdit(QWidget* parent) : QLineEdit(parent), link_(new FieldLink(this))
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(link_, &FieldLink::refreshNeeded, this, &DBCurrencyEdit::showField);
    connect(this, &QLineEdit::textEdited, this, &DBCurrencyEdit::writeField);
    showField();
}

void DBCurrencyEdit::bind(fb::Dataset* dataset, const QString& fieldName)
{
    link_->bind(dataset, fieldName);
}

DBCurrencyEdit::Reading DBCurrencyEdit::readAmount(QString text)
{
    // Spaces are dropped anywhere, so "1 234,5" reads as "1234,5".
    text.remove(u' ');
    if (text.isEmpty())
        return {};
    const bool negative = text.startsWith(u'-');
    if (negative)
        text.remove(0, 1);
    if (text.count(u',') > 1)
        return {std::nullopt, NotANumber};
    const qsizetype comma = text.indexOf(u',');
    QString whole = comma < 0 ? text : text.left(comma);
    const QString fraction = comma < 0 ? QString() : text.mid(comma + 1);
    // A lone "," or "-" is refused, while ",75" and "12," pass with an empty whole or fraction
    // part.
    if ((whole.isEmpty() && fraction.isEmpty()) || !allDigits(fraction) || !allDigits(QString(whole).remove(u'.')))
        return {std::nullopt, NotANumber};
    if (fraction.size() > 2)
        return {std::nullopt, u"Kuruş en çok iki hane yazılır (1.234,56)."_s};
    if (whole.contains(u'.')) {
        // The groups must be exact: "1.234.567" passes, but "12.34" and "1234.567" do not.
        static const QRegularExpression grouped(u"^[0-9]{1,3}(\\.[0-9]{3})+$"_s);
        if (!grouped.match(whole).hasMatch())
            return {std::nullopt, u"Binlik ayırıcı nokta üç hanede bir yazılır; kuruş virgülle ayrılır (1.234,56)."_s};
        whole.remove(u'.');
    }
    // Leading zeros are dropped before the digit limit is checked, so they never make a text too
    // long; a lone "0" remains.
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    if (whole.size() > MaxWholeDigits)
        return {std::nullopt, u"Tutar çok büyük: en çok %1 haneli bir lira tutarı yazılabilir."_s.arg(MaxWholeDigits)};
    // Example: "1.234,5" gives whole 1234 and fraction "50", so 123450 kuruş. Sixteen digits of
    // lira times 100 still fits in qint64.
    const qint64 cents = whole.toLongLong() * 100 + fraction.leftJustified(2, u'0').toLongLong();
    return {negative ? -cents : cents, {}};
}

QString DBCurrencyEdit::inputProblem() const
{
    if (!link_->isWritable())
        return {};
    const Reading reading = readAmount(text());
    if (!reading.problem.isEmpty())
        return reading.problem;
    if (reading.cents && *reading.cents < 0)
        return u"Tutar eksi yazılamaz: borç ya da alacak olduğunu işlem türü belirler."_s;
    return {};
}

bool DBCurrencyEdit::checkInput()
{
    const QString problem = inputProblem();
    if (problem.isEmpty())
        return true;
    refuseInput(this, problem);
    return false;
}

void DBCurrencyEdit::showField()
{
    setReadOnly(!link_->isWritable());
    if (hasFocus()) {
        // Leave what the user is typing alone when it already means the stored amount, or
        // cannot be stored at all (the user is told on leaving).
        const fb::Field f = link_->field();
        const bool empty = !f.isValid() || f.isNull();
        const Reading typed = readAmount(text());
        // For a null field an empty text counts as matching; otherwise the parsed kuruş must equal
        // the stored value.
        if (!inputProblem().isEmpty() || (empty ? !typed.cents : typed.cents == f.asCents()))
            return;
    }
    showStored();
}

void DBCurrencyEdit::showStored()
{
    const fb::Field f = link_->field();
    // The focused form drops every '.' from the fixed-point text, so editing never has to keep
    // thousand groups intact.
    if (!f.isValid() || f.isNull())
        setText(QString());
    else if (hasFocus())
        setText(platform::formatFixed(f.asCents(), 2).remove(u'.'));
    else
        setText(platform::formatMoney(f.asCents()));
}

void DBCurrencyEdit::writeField()
{
    // A refused text writes nothing, and the field keeps its last good value until the text is
    // mended.
    if (!inputProblem().isEmpty())
        return;
    const Reading reading = readAmount(text());
    if (reading.cents)
        link_->write([&](fb::Field f) { f.setCents(*reading.cents); });
    else
        link_->write([](fb::Field f) { f.clear(); });
}

void DBCurrencyEdit::keyPressEvent(QKeyEvent* event)
{
    const bool keypadDecimal = event->modifiers().testFlag(Qt::KeypadModifier)
                               && (event->key() == Qt::Key_Period || event->key() == Qt::Key_Comma);
    if (keypadDecimal) {
        // The keypad's decimal key gives "." on many layouts; there it means the kuruş comma.
        QKeyEvent comma(event->type(), Qt::Key_Comma, event->modifiers(), u","_s);
        QLineEdit::keyPressEvent(&comma);
        // The original event takes over the acceptance of the substituted one, so its propagation
        // is unchanged.
        event->setAccepted(comma.isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DBCurrencyEdit::focusInEvent(QFocusEvent* event)
{
    // A refused text is left for the user to mend instead of being replaced by the stored amount.
    if (inputProblem().isEmpty())
        showStored();
    QLineEdit::focusInEvent(event);
}

void DBCurrencyEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A popup over the editor gives the focus back, so nothing is checked or redrawn.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    if (!inputProblem().isEmpty()) {
        checkWhenLeft(this, this, event);
        return;
    }
    showField();
}

} // namespace widgets
