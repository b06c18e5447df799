#pragma once
#include <QLineEdit>
#include <optional>

namespace fb { class Dataset; }

namespace widgets {

class FieldLink;

// A money amount bound to a field, as kuruş: shown as "1.234,50", edited as a plain number
// with a decimal comma ("1234,5"; the "." key types the comma). An emptied editor stores null.
class DBCurrencyEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DBCurrencyEdit(QWidget* parent = nullptr);

    void bind(fb::Dataset* dataset, const QString& fieldName);
    FieldLink* link() const { return link_; }

    // Reads "1234,5", "-12", ",75" or "1.234,50" as kuruş; nullopt for an empty or incomplete text.
    static std::optional<qint64> parseAmount(QString text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showField();
    void showStored();
    void writeField();

    FieldLink* link_;
};

} // namespace widgets
