#pragma once
#include <QString>

class QFocusEvent;
class QWidget;

namespace widgets {

// An editor whose typed text may be something it cannot store whole (an impossible date, an
// amount with letters). Such a text is never dropped or cut quietly: the user is told, in
// Turkish, and the focus goes back to the editor.
class CheckedInput
{
public:
    virtual ~CheckedInput() = default;
    // True when the typed text is stored (or there is nothing to store); otherwise says why,
    // gives the focus back to the editor and returns false.
    virtual bool checkInput() = 0;
};

// Checks every checked editor of `window` before its record is stored; false at the first
// refusal (the user has been told).
bool checkTypedInput(QWidget* window);

// Tells the user `message` and gives the focus back to `editor`.
void refuseInput(QWidget* editor, const QString& message);

// The focus has left `editor`: once that change is done, its text is checked. Leaving for a
// popup or another window (a message box) checks nothing: the focus comes back.
void checkWhenLeft(QWidget* editor, CheckedInput* input, const QFocusEvent* event);

} // namespace widgets
