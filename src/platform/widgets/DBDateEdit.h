#pragma once
#include <QLineEdit>

class QCalendarWidget;

namespace fb { class Dataset; }

namespace widgets {

class FieldLink;

// A date typed as dd.MM.yyyy into a mask, bound to a field. Null shows empty; the Delete key
// empties the field. A date goes into the record as soon as it is complete and valid; a date
// left unfinished or impossible when the editor loses the focus is dropped and the stored one
// shown again. F4, Alt+Down or the button at the right open a calendar.
class DBDateEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DBDateEdit(QWidget* parent = nullptr);

    void bind(fb::Dataset* dataset, const QString& fieldName);
    FieldLink* link() const { return link_; }

    void showCalendar();
    QCalendarWidget* calendar() const { return calendar_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QDate storedDate() const;
    QString typedText() const; // the text without the mask's blanks, "" when nothing is typed
    void useMask(bool on);
    void showField();
    void typed();
    void writeDate(const QDate& date);

    FieldLink* link_;
    QCalendarWidget* calendar_ = nullptr;
};

} // namespace widgets
