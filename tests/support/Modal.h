#pragma once
// Drives modal windows in tests: the steps run inside the window's own event loop, once it
// is shown and active, as a user at that window would act.
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <functional>

namespace testsupport {

template <typename Window>
bool whileModal(const std::function<void()>& open, const std::function<void(Window*)>& steps)
{
    bool ran = false;
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (!window)
            return;
        // An activation still queued for the window below may arrive first: insist.
        const bool active = QTest::qWaitFor([window] {
            if (QApplication::activeWindow() == window)
                return true;
            window->activateWindow();
            return false;
        }, 5000);
        if (!active)
            return;
        ran = true;
        steps(window);
        // A step that failed must not leave the test waiting on an open window.
        if (window->isVisible())
            window->done(QDialog::Rejected);
    });
    open();
    return ran;
}

// Types text key by key into a widget; QTest's own key clicks know ASCII only.
inline void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

} // namespace testsupport
