#pragma once
#include <QList>

class QWidget;

namespace kit {

// Tab (and, in the record windows, Enter) goes through `controls` in this order.
void setKeyboardOrder(const QList<QWidget*>& controls);

} // namespace kit
