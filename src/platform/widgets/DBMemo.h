#pragma once
#include <QPlainTextEdit>

namespace fb { class Dataset; }

namespace widgets {

class FieldLink;
class TextInputValidator;

// A multi-line text editor bound to a field. Tab leaves the editor instead of typing a tab.
// Bound to a VARCHAR it takes no more characters than the column holds; it never takes
// characters that Windows-1254 lacks.
class DBMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);

    void bind(fb::Dataset* dataset, const QString& fieldName);
    FieldLink* link() const { return link_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void showField();
    void writeField();
    // What of `text` may replace the selection.
    QString admit(const QString& text) const;

    FieldLink* link_;
    TextInputValidator* input_;
    bool showing_ = false; // textChanged also fires when we show the stored text
};

} // namespace widgets
