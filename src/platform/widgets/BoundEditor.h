#pragma once
#include <QString>
#include <QWidget>

namespace fb { class Dataset; }

namespace widgets {

// A data-bound editor (DBTextEdit, DBDateEdit, DBLookupCombo, ...) named for tests and bound to
// `field` of `dataset`.
template <typename Editor>
Editor* boundEditor(QWidget* parent, const QString& objectName, fb::Dataset* dataset, const QString& field)
{
    auto* editor = new Editor(parent);
    editor->setObjectName(objectName);
    editor->bind(dataset, field);
    return editor;
}

// A look-up bound to `field`: the rows of `list` shown by their `listField`, the chosen key
// written to the field.
template <typename Combo>
Combo* boundLookup(QWidget* parent, const QString& objectName, fb::Dataset* dataset, const QString& field,
                   fb::Dataset* list, const QString& listField)
{
    auto* combo = boundEditor<Combo>(parent, objectName, dataset, field);
    combo->setListSource(list, QStringLiteral("ID"), listField);
    return combo;
}

} // namespace widgets
