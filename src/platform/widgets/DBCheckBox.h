#pragma once
#include <QCheckBox>

namespace fb { class Dataset; }

namespace widgets {

class FieldLink;

// A yes/no flag stored as the text "True" or "False". It is ticked only for exactly "True";
// an untouched box leaves the field as it is (null stays null).
class DBCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit DBCheckBox(const QString& text, QWidget* parent = nullptr);

    void bind(fb::Dataset* dataset, const QString& fieldName);
    FieldLink* link() const { return link_; }

private:
    void showField();
    void writeField(bool checked);

    FieldLink* link_;
};

} // namespace widgets
