/*
 * Edits a bound text field in a multi-line editor, writing every change into the record and
 * keeping typed, composed and pasted text within what the validator admits. showField sets
 * read-only from the link's writability, hands the field's length to the validator and replaces
 * the text only when it differs; showing_ keeps that replacement from being written back.
 * keyPressEvent, inputMethodEvent and insertFromMimeData each pass new text through admit and hand
 * on a trimmed version when the validator cut anything.
 */
#include "DBMemo.h"
#include "FieldLink.h"
#include "TextInputValidator.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QScopedValueRollback>

using namespace Qt::StringLiterals;

namespace widgets {

namespace {

// The text a key press would type: none for shortcuts and editing keys.
QString typedText(const QKeyEvent* event)
{
    // Return and Enter type one line break, so they count toward the length limit.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return u"\n"_s;
    const QString text = event->text();
    // Keys whose text is a control character, such as Backspace, type nothing and go to the base
    // class unchecked.
    if (text.isEmpty() || text.front().category() == QChar::Other_Control)
        return {};
    return text;
}

} // namespace

DBMemo::DBMemo(QWidget* parent)
    : QPlainTextEdit(parent), link_(new FieldLink(this)), input_(new TextInputValidator(this))
{
    setTabChangesFocus(true);
    connect(link_, &FieldLink::refreshNeeded, this, &DBMemo::showField);
    connect(this, &QPlainTextEdit::textChanged, this, &DBMemo::writeField);
    showField();
}

void DBMemo::bind(fb::Dataset* dataset, const QString& fieldName)
{
    link_->bind(dataset, fieldName);
}

void DBMemo::showField()
{
    setReadOnly(!link_->isWritable());
    const fb::Field f = link_->field();
    // With no field the limit is 0, which the validator takes as no length limit.
    input_->setMaxLength(f.isValid() ? f.maxLength() : 0);
    // Notes written on Windows end their lines with CR LF; the editor knows only LF.
    QString stored = f.isValid() ? f.asString() : QString();
    stored.replace(u"\r\n"_s, u"\n"_s);
    // Equal text returns early, so a refresh caused elsewhere does not reset the cursor in text
    // the user already sees.
    if (toPlainText() == stored)
        return;
    // showing_ is set only while setPlainText runs, so its textChanged is not written back.
    QScopedValueRollback guard(showing_, true);
    setPlainText(stored);
}

void DBMemo::writeField()
{
    if (showing_)
        return;
    const QString value = toPlainText();
    link_->write([&](fb::Field f) { f.setString(value); });
}

QString DBMemo::admit(const QString& text) const
{
    // Characters that survive the insertion: 10 in the editor with 3 selected leaves 7, so a limit
    // of 8 admits one more.
    const qsizetype kept = toPlainText().size() - textCursor().selectedText().size();
    return input_->admit(text, kept);
}

void DBMemo::keyPressEvent(QKeyEvent* event)
{
    const QString typed = isReadOnly() ? QString() : typedText(event);
    if (!typed.isEmpty()) {
        const QString admitted = admit(typed);
        // When admit cut the text, the admitted part is inserted here and the key swallowed;
        // unchanged text goes through the normal handling.
        if (admitted != typed) {
            if (!admitted.isEmpty())
                insertPlainText(admitted);
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void DBMemo::inputMethodEvent(QInputMethodEvent* event)
{
    const QString committed = event->commitString();
    const QString admitted = committed.isEmpty() || isReadOnly() ? committed : admit(committed);
    if (admitted == committed) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // Carries the same preedit and attributes with the commit string cut to what was admitted.
    QInputMethodEvent trimmed(event->preeditString(), event->attributes());
    trimmed.setCommitString(admitted, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&trimmed);
}

void DBMemo::insertFromMimeData(const QMimeData* source)
{
    // Pasted line breaks become one character each in the editor, and are counted so.
    const QString text = source->text().replace(u"\r\n"_s, u"\n"_s);
    // A read-only editor checks nothing and lets the base class decide.
    const QString admitted = isReadOnly() ? text : admit(text);
    if (admitted == text) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // Nothing left to insert leaves the selection in place.
    if (admitted.isEmpty())
        return;
    // A fresh QMimeData with only the admitted plain text, so no longer rich or other format slips
    // through.
    QMimeData trimmed;
    trimmed.setText(admitted);
    QPlainTextEdit::insertFromMimeData(&trimmed);
}

} // namespace widgets
