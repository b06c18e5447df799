#include "TextInputValidator.h"

#include "text/Win1254.h"

#include <QToolTip>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace widgets {

namespace {

// Refused characters are listed once each, a few at most, so the hint stays short.
constexpr qsizetype ListedCharacters = 5;

} // namespace

TextInputValidator::TextInputValidator(QWidget* editor) : QValidator(editor), editor_(editor) {}

QString TextInputValidator::admit(const QString& inserted, qsizetype kept) const
{
    QString admitted;
    QStringList refused;
    for (qsizetype i = 0; i < inserted.size(); ++i) {
        const QChar ch = inserted[i];
        if (platform::hasWin1254Byte(ch)) {
            admitted += ch;
            continue;
        }
        // A character outside the BMP comes as two halves; it is named whole.
        const bool pair = ch.isHighSurrogate() && i + 1 < inserted.size() && inserted[i + 1].isLowSurrogate();
        const QString whole = inserted.mid(i, pair ? 2 : 1);
        if (!refused.contains(whole) && refused.size() < ListedCharacters)
            refused.append(whole);
        if (pair)
            ++i;
    }
    QStringList hints;
    if (!refused.isEmpty())
        hints << u"Bu karakterler kaydedilemez: %1\nYalnızca Türkçe Windows (1254) karakterleri yazılabilir."_s.arg(
            refused.join(u' '));
    const qsizetype room = maxLength_ > 0 ? qMax<qsizetype>(0, maxLength_ - kept) : admitted.size();
    if (admitted.size() > room) {
        admitted.truncate(room);
        hints << u"Bu alana en fazla %1 karakter yazılabilir."_s.arg(maxLength_);
    }
    if (!hints.isEmpty())
        showHint(hints.join(u'\n'));
    return admitted;
}

QValidator::State TextInputValidator::validate(QString& input, int& pos) const
{
    // The new part is what lies between the head and the tail that the text shares with the last one.
    const qsizetype shorter = qMin(input.size(), current_.size());
    qsizetype head = 0;
    while (head < shorter && input[head] == current_[head])
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && input[input.size() - 1 - tail] == current_[current_.size() - 1 - tail])
        ++tail;
    const qsizetype insertedSize = input.size() - head - tail;
    if (insertedSize > 0) {
        const QString admitted = admit(input.mid(head, insertedSize), input.size() - insertedSize);
        if (admitted.size() != insertedSize) {
            input.replace(head, insertedSize, admitted);
            pos = int(head + admitted.size());
        }
    }
    current_ = input;
    return Acceptable;
}

void TextInputValidator::showHint(const QString& hint) const
{
    QToolTip::showText(editor_->mapToGlobal(QPoint(0, editor_->height())), hint, editor_);
}

} // namespace widgets
