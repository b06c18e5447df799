#pragma once
#include <QList>
#include <QString>

class QWidget;

namespace widgets {

// Every message the program shows goes through here, so tests can answer them and read
// back what was shown.
class MessageBox
{
public:
    enum class Icon { None, Information, Warning, Error, Question };
    enum Button { Ok = 0x1, Yes = 0x2, No = 0x4, Cancel = 0x8 };

    struct Shown {
        QString text;
        QString caption;
        Icon icon;
        int buttons;
    };

    // Shows a modal box and returns the button pressed.
    static int show(QWidget* parent, const QString& text, const QString& caption, Icon icon, int buttons = Ok);

    // The program's usual boxes.
    static void information(QWidget* parent, const QString& text, const QString& caption = QStringLiteral("Bilgi"));
    static void warning(QWidget* parent, const QString& text, const QString& caption = QStringLiteral("Uyarı"));
    static void error(QWidget* parent, const QString& text, const QString& caption = QStringLiteral("Uyarı"));
    // "Dikkat" with Yes/No and the warning icon; true for Yes.
    static bool confirm(QWidget* parent, const QString& text, const QString& caption = QStringLiteral("Dikkat"));

    // --- for tests: no box appears; each call is recorded and answered from the queue
    // (an empty queue answers Ok, or No when there is no Ok button).
    static void setTestMode(bool on);
    static bool testMode();
    static void queueAnswer(int button);
    static const QList<Shown>& shown();
    static void clearShown();
};

} // namespace widgets
