/*
 * Gives the program's own combo boxes an accessibility interface of their own. A factory installed
 * once with Qt's accessibility layer builds an AccessibleCombo for each QComboBox whose class
 * lives in namespace widgets. That interface reports the current entry as its value and the
 * popup's visibility as expanded or collapsed, and on request it opens or closes the list or takes
 * the focus.
 */
#include "AccessibleCombo.h"

#include <QAbstractItemView>
#include <QComboBox>

using namespace Qt::StringLiterals;

namespace widgets {

namespace {

QAccessibleInterface* comboFactory(const QString& className, QObject* object)
{
    auto* combo = qobject_cast<QComboBox*>(object);
    // Returning nullptr leaves plain Qt combo boxes, and those of other namespaces, to Qt's own
    // interface.
    if (!combo || className != QLatin1StringView(object->metaObject()->className())
        || !className.startsWith(u"widgets::"_s))
        return nullptr;
    return new AccessibleCombo(combo);
}

} // namespace

AccessibleCombo::AccessibleCombo(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

void AccessibleCombo::install()
{
    QAccessible::installFactory(comboFactory);
}

QComboBox* AccessibleCombo::combo() const
{
    return static_cast<QComboBox*>(widget());
}

QString AccessibleCombo::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return combo()->currentText();
    return QAccessibleWidget::text(t);
}

QAccessible::State AccessibleCombo::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.expandable = true;
    s.expanded = combo()->view()->isVisible();
    s.collapsed = !s.expanded;
    return s;
}

QStringList AccessibleCombo::actionNames() const
{
    QStringList names{showMenuAction(), pressAction()};
    if (combo()->focusPolicy() != Qt::NoFocus)
        names << setFocusAction();
    return names;
}

void AccessibleCombo::doAction(const QString& actionName)
{
    if (!combo()->isEnabled())
        return;
    if (actionName == setFocusAction()) {
        combo()->activateWindow();
        combo()->setFocus(Qt::OtherFocusReason);
    } else if (actionName == showMenuAction() || actionName == pressAction()) {
        // Both show-menu and press toggle the list, so a second request closes a list that is
        // open.
        if (combo()->view()->isVisible())
            combo()->hidePopup();
        else
            combo()->showPopup();
    }
}

} // namespace widgets
