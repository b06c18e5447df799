/*
 * Links each control to the next with setTabOrder; a list of fewer than two controls changes
 * nothing.
 */
#include "kit/KeyboardOrder.h"

#include <QWidget>

namespace kit {

void setKeyboardOrder(const QList<QWidget*>& controls)
{
    for (qsizetype i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls[i - 1], controls[i]);
}

} // namespace kit
