/*
 * Binds a line editor to a field. textEdited writes each user edit through the FieldLink, and
 * refreshNeeded shows the stored value again, with the TextInputValidator limiting what is typed.
 * DBMaskEdit swaps the validator for an input mask and overrides valueText, so an untouched mask
 * stores null.
 */
#include "DBTextEdit.h"
#include "FieldLink.h"
#include "TextInputValidator.h"

namespace widgets {

DBTextEdit::DBTextEdit(QWidget* parent)
    : QLineEdit(parent), link_(new FieldLink(this)), input_(new TextInputValidator(this))
{
    setValidator(input_);
    connect(link_, &FieldLink::refreshNeeded, this, &DBTextEdit::showField);
    // textEdited fires for user edits only, not for setText, so showing a stored value is not
    // written back.
    connect(this, &QLineEdit::textEdited, this, &DBTextEdit::writeField);
    showField();
}

void DBTextEdit::bind(fb::Dataset* dataset, const QString& fieldName)
{
    link_->bind(dataset, fieldName);
}

void DBTextEdit::showField()
{
    setReadOnly(!link_->isWritable());
    const fb::Field f = link_->field();
    input_->setMaxLength(f.isValid() ? f.maxLength() : 0);
    const QString stored = f.isValid() ? f.asString() : QString();
    // Setting the same text again would move the cursor under the user's hands.
    if (valueText() != stored) {
        // The validator finds inserted text by comparing with its last text, so it must learn the
        // shown text before setText.
        input_->setCurrentText(stored);
        setText(stored);
    }
}

void DBTextEdit::writeField()
{
    const QString value = valueText();
    link_->write([&](fb::Field f) { f.setString(value); });
}

DBMaskEdit::DBMaskEdit(const QString& mask, QWidget* parent) : DBTextEdit(parent)
{
    setValidator(nullptr); // the mask decides what may be typed
    setInputMask(mask);
    // Right after setInputMask, text() is the mask with no characters typed, which valueText later
    // compares against.
    blankText_ = text();
}

QString DBMaskEdit::valueText() const
{
    return text() == blankText_ ? QString() : text();
}

} // namespace widgets
