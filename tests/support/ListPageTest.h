#pragma once
// Helpers for testing a list tab on its own, as the main window holds it.
#include "fb/Dataset.h"

#include <QStringList>
#include <QTest>

namespace testsupport {

// Shows the page as the main window does, waits until it is the active window, then enters it.
template <typename Page>
bool showAndEnter(Page& page, int width)
{
    page.resize(width, 600);
    page.show();
    page.activateWindow();
    if (!QTest::qWaitForWindowActive(&page))
        return false;
    page.enterTab();
    return true;
}

// One column of a list's rows as text, in list order.
inline QStringList columnTexts(const fb::Dataset& list, const QString& field)
{
    QStringList texts;
    const int column = list.fieldIndex(field);
    for (int row = 0; row < list.rowCount(); ++row)
        texts << list.rows().text(row, column);
    return texts;
}

} // namespace testsupport
