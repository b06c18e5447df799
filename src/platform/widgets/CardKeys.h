#pragma once
#include <QObject>
#include <QPointer>

class QAbstractButton;
class QWidget;

namespace widgets {

// The keyboard of a card window. The card sees every key before the focused control:
// Enter moves the focus on as Tab does, and any key pressed while the save button has the
// focus clicks it. So Enter through the last editor lands on "Kaydet" and the next Enter
// saves. In a multi-line editor Enter begins a new line and Ctrl+Enter moves on; on another
// button Enter presses it.
class CardKeys : public QObject
{
    Q_OBJECT
public:
    // Installs the rule on `card` (its window), owned by the card. `saveButton` may be null.
    static CardKeys* install(QWidget* card, QAbstractButton* saveButton);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CardKeys(QWidget* card, QAbstractButton* saveButton);
    void moveFocusOn();

    QPointer<QWidget> card_;
    QPointer<QAbstractButton> saveButton_;
};

} // namespace widgets
