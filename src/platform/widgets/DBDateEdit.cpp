/*
 * Edits a date held by a FieldLink as a dd.MM.yyyy text, with the input mask on only while the
 * editor has the focus. typed writes each complete valid date at once, and empties the field when
 * nothing is left. Leaving the editor reads what remains through readTyped, which completes a
 * missing year, and hands a bad text to checkWhenLeft. A calendar popup, created on first use,
 * writes the chosen date and redraws through showField.
 */
#include "DBDateEdit.h"
#include "FieldLink.h"

#include "text/TextFormat.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace widgets {

namespace {
// The mask is on only while the editor has the focus, so an empty date looks empty.
const QString dateMask = u"00.00.0000;_"_s;
} // namespace

DBDateEdit::DBDateEdit(QWidget* parent) : QLineEdit(parent), link_(new FieldLink(this))
{
    QAction* open = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    open->setToolTip(u"Takvim"_s);
    connect(open, &QAction::triggered, this, &DBDateEdit::showCalendar);
    connect(link_, &FieldLink::refreshNeeded, this, &DBDateEdit::showField);
    connect(this, &QLineEdit::textEdited, this, &DBDateEdit::typed);
    showField();
}

void DBDateEdit::bind(fb::Dataset* dataset, const QString& fieldName)
{
    link_->bind(dataset, fieldName);
}

QDate DBDateEdit::storedDate() const
{
    const fb::Field f = link_->field();
    return f.isValid() ? f.asDate() : QDate();
}

QString DBDateEdit::typedText() const
{
    QString t = text();
    t.remove(u'_').remove(u' ');
    // A text of dots only, which is the mask's separators left once its blanks are removed, counts
    // as nothing typed.
    return t.count(u'.') == t.size() ? QString() : t;
}

DBDateEdit::Reading DBDateEdit::readTyped() const
{
    const QString t = typedText();
    if (t.isEmpty())
        return {};
    const QStringList parts = t.split(u'.');
    const auto digits = [](const QString& part, int least, int most) {
        bool number = false;
        part.toInt(&number);
        return number && part.size() >= least && part.size() <= most;
    };
    // Day and month take one or two digits, so "3.1.2026" reads the same as "03.01.2026".
    if (parts.size() != 3 || !digits(parts[0], 1, 2) || !digits(parts[1], 1, 2))
        return {QDate(), false};
    // The year is written whole; two digits would leave the century to a guess.
    const int year = parts[2].isEmpty() ? QDate::currentDate().year() : digits(parts[2], 4, 4) ? parts[2].toInt() : 0;
    // Example: "31.12." has an empty year and gets the current one. In "3.1.26" the year fails the
    // four-digit test and becomes 0, which makes the QDate invalid.
    const QDate date(year, parts[1].toInt(), parts[0].toInt());
    return {date, date.isValid()};
}

void DBDateEdit::caretToStartIfEmpty()
{
    if (!inputMask().isEmpty() && typedText().isEmpty())
        setCursorPosition(0);
}

void DBDateEdit::useMask(bool on)
{
    if (on == !inputMask().isEmpty())
        return;
    // After the switch the editor shows the stored date, so a text that is only partly typed is
    // dropped.
    const QString shown = platform::formatDate(storedDate());
    setInputMask(on ? dateMask : QString());
    setText(shown);
    caretToStartIfEmpty();
}

void DBDateEdit::showField()
{
    setReadOnly(!link_->isWritable());
    useMask(hasFocus());
    const QString stored = platform::formatDate(storedDate());
    // When the text already shows the stored date it is not reset, which keeps the caret where it
    // is.
    if (typedText() != stored)
        setText(stored);
    caretToStartIfEmpty();
}

bool DBDateEdit::checkInput()
{
    if (!link_->isWritable())
        return true;
    const Reading reading = readTyped();
    // An empty editor reads as valid with a null date, so checkInput clears the field rather than
    // refusing it.
    if (!reading.valid) {
        refuseInput(this, u"Geçersiz tarih: %1\nTarihi gün.ay.yıl olarak, yılı dört haneyle yazınız."_s.arg(text()));
        return false;
    }
    if (reading.date != storedDate())
        writeDate(reading.date);
    return true;
}

void DBDateEdit::typed()
{
    const QString t = typedText();
    if (t.isEmpty()) {
        writeDate(QDate());
        return;
    }
    // Only a whole date goes in while typing; day and month alone are completed on leaving.
    const QDate date = platform::parseDate(t);
    // Requiring ten characters keeps a partly typed text from being stored early, even when
    // parseDate accepts it.
    if (date.isValid() && t.size() == 10)
        writeDate(date);
}

void DBDateEdit::writeDate(const QDate& date)
{
    link_->write([&](fb::Field f) { f.setDate(date); });
}

void DBDateEdit::keyPressEvent(QKeyEvent* event)
{
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Delete always writes null and redraws, which discards whatever was typed.
    if (event->key() == Qt::Key_Delete && modifiers == Qt::NoModifier) {
        writeDate(QDate());
        showField();
        return;
    }
    if ((event->key() == Qt::Key_F4 && modifiers == Qt::NoModifier)
        || (event->key() == Qt::Key_Down && modifiers == Qt::AltModifier)) {
        showCalendar();
        return;
    }
    useMask(true); // keys may arrive before the focus does
    QLineEdit::keyPressEvent(event);
}

void DBDateEdit::focusInEvent(QFocusEvent* event)
{
    useMask(true);
    QLineEdit::focusInEvent(event);
    caretToStartIfEmpty();
}

void DBDateEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // The calendar, a menu or another window is over the editor: the focus comes back.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    const Reading reading = readTyped();
    if (!reading.valid && link_->isWritable()) {
        checkWhenLeft(this, this, event); // the typed text stays until the user mends it
        return;
    }
    if (link_->isWritable() && reading.date != storedDate())
        writeDate(reading.date);
    useMask(false);
    showField();
}

void DBDateEdit::showCalendar()
{
    if (!link_->isWritable())
        return;
    if (!calendar_) {
        calendar_ = new QCalendarWidget(this);
        calendar_->setWindowFlags(Qt::Popup);
        calendar_->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        // Choosing a date hides the popup, stores the date and redraws. A double-click or Enter
        // chooses, and through the next connection so does a single click.
        connect(calendar_, &QCalendarWidget::activated, this, [this](const QDate& date) {
            calendar_->hide();
            writeDate(date);
            showField();
        });
        connect(calendar_, &QCalendarWidget::clicked, calendar_, &QCalendarWidget::activated);
    }
    const QDate stored = storedDate();
    // An empty field opens the calendar on today.
    calendar_->setSelectedDate(stored.isValid() ? stored : QDate::currentDate());
    // The popup is placed under the editor's bottom-left corner, in screen coordinates.
    calendar_->move(mapToGlobal(rect().bottomLeft()));
    calendar_->show();
    calendar_->setFocus(Qt::PopupFocusReason);
}

} // namespace widgets
