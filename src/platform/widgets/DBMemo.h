#pragma once
#include <QPlainTextEdit>

namespace fb { class Dataset; }

namespace widgets {

class FieldLink;

// A multi-line text editor bound to a field. Tab leaves the editor instead of typing a tab.
class DBMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);

    void bind(fb::Dataset* dataset, const QString& fieldName);
    FieldLink* link() const { return link_; }

private:
    void showField();
    void writeField();

    FieldLink* link_;
    bool showing_ = false; // textChanged also fires when we show the stored text
};

} // namespace widgets
