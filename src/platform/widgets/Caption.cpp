/*
 * Builds an editor's caption label and derives the editor's accessible name from the caption text.
 */
#include "Caption.h"

#include <QLabel>

namespace widgets {

QString accessibleCaption(const QString& text)
{
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A lone '&' at the very end is kept as text, since there is nothing after it to mark.
        if (text[i] == u'&' && i + 1 < text.size())
            ++i; // "&x" is a mnemonic; "&&" stands for "&"
        plain += text[i];
    }
    plain = plain.trimmed();
    if (plain.endsWith(u':'))
        plain.chop(1);
    return plain.trimmed();
}

QLabel* captionFor(QWidget* editor, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent ? parent : editor->parentWidget());
    label->setBuddy(editor);
    editor->setAccessibleName(accessibleCaption(text));
    return label;
}

} // namespace widgets
