/*
 * Shows modal message boxes with Turkish button labels, mapping the program's Icon and Button
 * flags to QMessageBox's. In test mode it records each call and returns queued answers instead.
 * information, warning, error and confirm all go through show. The test state is one
 * function-local static, reset by setTestMode.
 */
#include "MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace widgets {

namespace {

struct TestState {
    bool on = false;
    QList<int> answers;
    QList<MessageBox::Shown> shown;
};

TestState& state()
{
    static TestState s;
    return s;
}

QMessageBox::Icon toQt(MessageBox::Icon icon)
{
    switch (icon) {
    case MessageBox::Icon::Information: return QMessageBox::Information;
    case MessageBox::Icon::Warning: return QMessageBox::Warning;
    case MessageBox::Icon::Error: return QMessageBox::Critical;
    case MessageBox::Icon::Question: return QMessageBox::Question;
    // None falls through to NoIcon below.
    case MessageBox::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

int MessageBox::show(QWidget* parent, const QString& text, const QString& caption, Icon icon, int buttons)
{
    TestState& s = state();
    if (s.on) {
        s.shown.append({text, caption, icon, buttons});
        if (!s.answers.isEmpty())
            return s.answers.takeFirst();
        // With no queued answer, a box with Ok answers Ok; any other box answers No, even one with
        // only Cancel.
        return (buttons & Ok) ? Ok : No;
    }

    // With no parent, the box is centred on the active window.
    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setWindowTitle(caption);
    box.setText(text);
    box.setIcon(toQt(icon));
    // Pairs each of our flags with Qt's button and its Turkish label; buttons are added in this
    // order.
    const struct { Button ours; QMessageBox::StandardButton qt; const char* label; } all[] = {
        {Ok, QMessageBox::Ok, "Tamam"}, {Yes, QMessageBox::Yes, "Evet"},
        {No, QMessageBox::No, "Hayır"}, {Cancel, QMessageBox::Cancel, "İptal"}};
    for (const auto& b : all) {
        if (buttons & b.ours)
            box.addButton(b.qt)->setText(QString::fromUtf8(b.label));
    }
    // exec returns the standard button value of the pressed button.
    const int pressed = box.exec();
    for (const auto& b : all)
        if (pressed == b.qt)
            return b.ours;
    // Any other result gives Cancel if offered, else No, else Ok.
    return (buttons & Cancel) ? Cancel : (buttons & No) ? No : Ok;
}

void MessageBox::information(QWidget* parent, const QString& text, const QString& caption)
{
    show(parent, text, caption, Icon::Information, Ok);
}

void MessageBox::warning(QWidget* parent, const QString& text, const QString& caption)
{
    show(parent, text, caption, Icon::Warning, Ok);
}

void MessageBox::error(QWidget* parent, const QString& text, const QString& caption)
{
    show(parent, text, caption, Icon::Error, Ok);
}

bool MessageBox::confirm(QWidget* parent, const QString& text, const QString& caption)
{
    // Only Yes confirms; No or any fallback answer gives false.
    return show(parent, text, caption, Icon::Warning, Yes | No) == Yes;
}

void MessageBox::setTestMode(bool on)
{
    state() = TestState{};
    state().on = on;
}

bool MessageBox::testMode() { return state().on; }
void MessageBox::queueAnswer(int button) { state().answers.append(button); }
const QList<MessageBox::Shown>& MessageBox::shown() { return state().shown; }
void MessageBox::clearShown() { state().shown.clear(); }

} // namespace widgets
