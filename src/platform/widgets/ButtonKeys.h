#pragma once
#include <QObject>

namespace widgets {

// Enter on a focused push or tool button presses it, as Space does; Qt's buttons take Enter
// only as a dialog's default button.
class ButtonKeys : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace widgets
