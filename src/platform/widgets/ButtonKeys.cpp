/*
 * An application-wide filter turns a bare Return or Enter (the keypad is allowed) on the focused,
 * enabled push or tool button into a click, and swallows the key.
 */
#include "ButtonKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace widgets {

bool ButtonKeys::eventFilter(QObject* watched, QEvent* event)
{
    // Only the delivery to the focused widget itself counts, not the same key travelling up to its
    // parents.
    if (event->type() != QEvent::KeyPress || watched != QApplication::focusWidget())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (!enter || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || !(qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)) || !button->isEnabled())
        return false;
    button->click();
    return true;
}

} // namespace widgets
