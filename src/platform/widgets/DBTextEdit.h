#pragma once
#include <QLineEdit>

namespace fb { class Dataset; }

namespace widgets {

class FieldLink;
class TextInputValidator;

// A one-line text editor bound to a field. Every keystroke goes into the record, so a save
// reached by any means sees what was typed; an emptied editor stores null. It takes no more
// characters than the column holds and none that Windows-1254 lacks.
class DBTextEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DBTextEdit(QWidget* parent = nullptr);

    void bind(fb::Dataset* dataset, const QString& fieldName);
    FieldLink* link() const { return link_; }

protected:
    // The text to store; empty stores null.
    virtual QString valueText() const { return text(); }

private:
    void showField();
    void writeField();

    FieldLink* link_;
    TextInputValidator* input_;
};

// A text editor with an input mask ("99.99.9999" style, Qt notation). A mask left without any
// typed character stores null.
class DBMaskEdit : public DBTextEdit
{
    Q_OBJECT
public:
    explicit DBMaskEdit(const QString& mask, QWidget* parent = nullptr);

protected:
    QString valueText() const override;

private:
    QString blankText_; // what text() gives when nothing is typed
};

} // namespace widgets
