#pragma once
#include <QComboBox>

namespace fb { class Dataset; }

namespace widgets {

class FieldLink;

// A fixed list of choices, each a picture, a caption and the text it stores: "Borçlandır"
// stores "1", "Tümü" stores nothing (null). A stored value that is in no choice shows empty.
class DBImageCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit DBImageCombo(QWidget* parent = nullptr);

    void addChoice(const QString& caption, const QString& storedValue, const QIcon& icon = QIcon());
    void bind(fb::Dataset* dataset, const QString& fieldName);
    FieldLink* link() const { return link_; }

private:
    void showField();
    void choose(int index);

    FieldLink* link_;
};

} // namespace widgets
