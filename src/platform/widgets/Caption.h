#pragma once
#include <QString>

class QLabel;
class QWidget;

namespace widgets {

// The caption label of an editor: the label is the editor's buddy, and the editor's accessible
// name is the caption without mnemonics and the trailing colon ("Adı/Ünvanı :" names the editor
// "Adı/Ünvanı"), so screen readers and test drivers find editors by caption. The label's parent
// is `parent`, or the editor's parent when none is given.
QLabel* captionFor(QWidget* editor, const QString& text, QWidget* parent = nullptr);

// "&Adı/Ünvanı :" → "Adı/Ünvanı".
QString accessibleCaption(const QString& text);

} // namespace widgets
