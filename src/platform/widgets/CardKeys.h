#pragma once
#include <QObject>
#include <QPointer>

class QAbstractButton;
class QWidget;

namespace widgets {

// The keyboard of a card window. The card sees every key before the focused control:
// Enter moves the focus on as Tab does (in multi-line editors too), and any key pressed while
// the save button has the focus clicks it. So Enter through the last editor lands on "Kaydet"
// and the next Enter saves.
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
