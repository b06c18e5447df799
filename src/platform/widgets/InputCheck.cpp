#include "InputCheck.h"
#include "MessageBox.h"

#include <QFocusEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace widgets {

bool checkTypedInput(QWidget* window)
{
    const auto children = window->findChildren<QWidget*>();
    for (QWidget* child : children) {
        if (auto* input = dynamic_cast<CheckedInput*>(child); input && !input->checkInput())
            return false;
    }
    return true;
}

void refuseInput(QWidget* editor, const QString& message)
{
    MessageBox::warning(editor->window(), message);
    editor->setFocus(Qt::OtherFocusReason);
}

void checkWhenLeft(QWidget* editor, CheckedInput* input, const QFocusEvent* event)
{
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    // A message box shown in the middle of a focus change would leave the focus astray.
    QTimer::singleShot(0, editor, [editor = QPointer<QWidget>(editor), input] {
        // Already refused (a save that checked first), or the window has closed.
        if (editor && !editor->hasFocus() && editor->isVisible())
            input->checkInput();
    });
}

} // namespace widgets
