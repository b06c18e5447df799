#pragma once
#include <QHeaderView>
#include <vector>

class QLineEdit;

namespace grid {

// A horizontal header of caption height 23 with the filter row beneath it: one line edit per
// section, kept over its section on resize, move and scroll. While no filter is typed a
// prompt covers the row; a click on it opens the cell under the mouse. Dragging a section
// up out of the header asks for grouping by it.
class FilterHeader : public QHeaderView
{
    Q_OBJECT
public:
    static constexpr int CaptionHeight = 23;

    explicit FilterHeader(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    void setFilterRowHeight(int height);
    QLineEdit* editor(int logical) const;
    void setFilterable(int logical, bool on);
    void setPromptText(const QString& text);
    // Editors shown (true) or the prompt (false).
    void setEditing(bool on);
    bool isEditing() const { return editing_; }
    void placeEditors();
    int firstShownSection() const; // logical index; -1 when every section is hidden

    QSize sizeHint() const override;

signals:
    void filterEdited(int logical, const QString& text);
    void promptClicked(int logical);
    void groupDragStarted(int logical);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuildEditors();
    void cancelSectionMove();

    std::vector<QLineEdit*> editors_;
    QWidget* prompt_;
    QString promptText_;
    int filterHeight_ = 21;
    bool editing_ = false;
    int pressed_ = -1;
    QPoint pressPos_;
};

} // namespace grid
