#pragma once
#include "InputCheck.h"

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;

namespace fb { class Dataset; }

namespace widgets {

class FieldLink;

// A date typed as dd.MM.yyyy into a mask, bound to a field. Null shows empty; the Delete key
// empties the field. The caret of an empty date waits at its start. A date goes into the
// record as soon as it is complete and valid; day and month alone ("3112") get the current
// year when the editor is left. Anything else left in the editor (31.02.2026, 05.03.09) is
// refused with "Geçersiz tarih" and the focus stays. F4, Alt+Down or the button at the right
// open a calendar.
class DBDateEdit : public QLineEdit, public CheckedInput
{
    Q_OBJECT
public:
    explicit DBDateEdit(QWidget* parent = nullptr);

    void bind(fb::Dataset* dataset, const QString& fieldName);
    FieldLink* link() const { return link_; }

    bool checkInput() override;

    void showCalendar();
    QCalendarWidget* calendar() const { return calendar_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QDate storedDate() const;
    QString typedText() const; // the text without the mask's blanks, "" when nothing is typed
    // What the typed text means: a date (completed with the current year when only day and
    // month are typed), or nothing; `valid` is false for a text that is no date.
    struct Reading {
        QDate date;
        bool valid = true;
    };
    Reading readTyped() const;
    void caretToStartIfEmpty();
    void useMask(bool on);
    void showField();
    void typed();
    void writeDate(const QDate& date);

    FieldLink* link_;
    QCalendarWidget* calendar_ = nullptr;
};

} // namespace widgets
