#include "CardKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace widgets {

CardKeys* CardKeys::install(QWidget* card, QAbstractButton* saveButton)
{
    return new CardKeys(card, saveButton);
}

CardKeys::CardKeys(QWidget* card, QAbstractButton* saveButton) : QObject(card), card_(card), saveButton_(saveButton)
{
    // An application filter sees the key before the focused control and before the dialog's
    // own Enter handling (its default button).
    qApp->installEventFilter(this);
}

bool CardKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !card_ || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    // Only the first delivery, to the card's focused control; not the same key travelling up
    // to its parents, nor keys of a popup list or calendar (windows of their own).
    if (widget->window() != card_->window() || widget->window()->focusWidget() != widget
        || !(widget == card_ || card_->isAncestorOf(widget)))
        return false;

    const auto* keyEvent = static_cast<QKeyEvent*>(event);
    const int key = keyEvent->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const QPointer<QWidget> card = card_;
    // A lone Shift, Ctrl or Alt is part of another key (Shift+Tab back from "Kaydet"), not a key of its own.
    const bool modifierOnly = key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt
                              || key == Qt::Key_Meta || key == Qt::Key_AltGr;
    if (widget == saveButton_ && !modifierOnly) {
        saveButton_->click();
        // A saved card has closed: the key has nothing left to act on (a second click by
        // Space, a reject by Esc).
        if (!card || !card->isVisible())
            return true;
    }
    if (!enter)
        return false;
    const bool control = keyEvent->modifiers().testFlag(Qt::ControlModifier);
    const bool multiLine = qobject_cast<QPlainTextEdit*>(widget) || qobject_cast<QTextEdit*>(widget);
    const bool button = qobject_cast<QAbstractButton*>(widget) && !qobject_cast<QCheckBox*>(widget);
    if ((multiLine && !control) || button)
        return false; // a new line; a button presses itself
    moveFocusOn();
    return true;
}

void CardKeys::moveFocusOn()
{
    // The window's own Tab handling chooses the next control in the tab order, so it skips what
    // Tab skips; sent to the window, the Tab never reaches a memo that would type it.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(card_->window(), &tab);
}

} // namespace widgets
