#pragma once
#include <QAccessibleWidget>

class QComboBox;

namespace widgets {

// What a screen reader sees of our combo boxes. Qt's own combo box interface offers only
// "open the list", so a reader asking for the focus got nothing; this one also takes the
// focus, and gives the chosen entry as its value.
class AccessibleCombo : public QAccessibleWidget
{
public:
    explicit AccessibleCombo(QComboBox* combo);

    // Makes our combo box classes (namespace widgets) answer with this interface.
    static void install();

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    QComboBox* combo() const;
};

} // namespace widgets
