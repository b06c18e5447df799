#pragma once
#include <QValidator>

namespace widgets {

// Decides what a data-bound text editor takes as it is typed or pasted: only characters that
// the Windows-1254 columns can store, and no more than the column's length. What is left out is
// named in a short hint beside the editor, so the server's error is never the user's first sign.
//
// A QLineEdit uses it as its validator; other editors ask admit() before they insert.
class TextInputValidator : public QValidator
{
    Q_OBJECT
public:
    explicit TextInputValidator(QWidget* editor);

    // Characters the editor may hold; 0 for no limit.
    void setMaxLength(int length) { maxLength_ = length; }
    int maxLength() const { return maxLength_; }

    // The part of `inserted` that may go in beside the `kept` characters that stay.
    QString admit(const QString& inserted, qsizetype kept) const;

    // The text the editor is about to show from its record: taken as it is, never trimmed.
    void setCurrentText(const QString& text) { current_ = text; }

    State validate(QString& input, int& pos) const override;

private:
    void showHint(const QString& hint) const;

    QWidget* editor_;
    int maxLength_ = 0;
    mutable QString current_; // the text as of the last validation
};

} // namespace widgets
