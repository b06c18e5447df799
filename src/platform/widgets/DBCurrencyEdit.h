#pragma once
#include "InputCheck.h"

#include <QLineEdit>
#include <optional>

namespace fb { class Dataset; }

namespace widgets {

class FieldLink;

// A money amount bound to a field, as kuruş: shown as "1.234,50", typed the way it is written
// in Turkish: "." between thousands, "," before the kuruş (the keypad's decimal key types the
// comma). A text the field cannot take whole (letters, an exponent, a third kuruş digit, more
// than the column's 16 digits of lira, a minus: the movement type decides debit or credit) is
// refused with a message and the focus kept; it is never cut or rounded. An emptied editor
// stores null.
class DBCurrencyEdit : public QLineEdit, public CheckedInput
{
    Q_OBJECT
public:
    explicit DBCurrencyEdit(QWidget* parent = nullptr);

    void bind(fb::Dataset* dataset, const QString& fieldName);
    FieldLink* link() const { return link_; }

    bool checkInput() override;

    // What a typed text means: kuruş, or in `problem` why it means no amount (in Turkish).
    // An empty text gives neither.
    struct Reading {
        std::optional<qint64> cents;
        QString problem;
    };
    // Reads "1234,5", "1.234,50", ",75" or "-12" (negative: the editor refuses it, the reading
    // does not).
    static Reading readAmount(QString text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Why the text cannot be stored; empty when it can.
    QString inputProblem() const;
    void showField();
    void showStored();
    void writeField();

    FieldLink* link_;
};

} // namespace widgets
