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
    return t.count(u'.') == t.size() ? QString() : t;
}

void DBDateEdit::useMask(bool on)
{
    if (on == !inputMask().isEmpty())
        return;
    const QString shown = platform::formatDate(storedDate());
    setInputMask(on ? dateMask : QString());
    setText(shown);
}

void DBDateEdit::showField()
{
    setReadOnly(!link_->isWritable());
    useMask(hasFocus());
    const QString stored = platform::formatDate(storedDate());
    if (typedText() != stored)
        setText(stored);
}

void DBDateEdit::typed()
{
    const QString t = typedText();
    if (t.isEmpty()) {
        writeDate(QDate());
        return;
    }
    const QDate date = platform::parseDate(t);
    if (date.isValid())
        writeDate(date);
}

void DBDateEdit::writeDate(const QDate& date)
{
    link_->write([&](fb::Field f) { f.setDate(date); });
}

void DBDateEdit::keyPressEvent(QKeyEvent* event)
{
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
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
}

void DBDateEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason)
        return; // the calendar (or a menu) is open over the editor; the focus comes back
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
        connect(calendar_, &QCalendarWidget::activated, this, [this](const QDate& date) {
            calendar_->hide();
            writeDate(date);
            showField();
        });
        connect(calendar_, &QCalendarWidget::clicked, calendar_, &QCalendarWidget::activated);
    }
    const QDate stored = storedDate();
    calendar_->setSelectedDate(stored.isValid() ? stored : QDate::currentDate());
    calendar_->move(mapToGlobal(rect().bottomLeft()));
    calendar_->show();
    calendar_->setFocus(Qt::PopupFocusReason);
}

} // namespace widgets
