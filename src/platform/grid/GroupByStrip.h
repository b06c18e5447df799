#pragma once
#include <QFrame>
#include <QList>

class QMimeData;

namespace grid {

// The group-by box above the headers: a column header dropped here becomes a grouping level
// at the drop place; each level shows as a chip (with the column's filter, if any) that toggles
// its order when clicked, drags to another place, and closes with its "×".
class GroupByStrip : public QFrame
{
    Q_OBJECT
public:
    struct Level {
        QString id;
        QString caption;
        bool descending = false;
        QString filter; // the column's filter text, shown on the chip; empty when none
    };

    // Drags carry the grid and the column id under this type; the strip takes only columns
    // of its own grid (`owner`).
    static QString mimeType();
    static QMimeData* mimeFor(const QWidget* owner, const QString& columnId);

    GroupByStrip(QWidget* owner, QWidget* parent = nullptr);

    void setLevels(const QList<Level>& levels);
    // The level a column dropped at `pos` takes.
    int levelAt(const QPoint& pos) const;

signals:
    void groupRequested(const QString& columnId, int level);
    void ungroupRequested(const QString& columnId);
    void orderToggled(const QString& columnId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The dragged column's id, or empty when the drag is not one of this grid's columns.
    QString columnOf(const QDropEvent* event) const;

    QWidget* owner_;
    QList<QWidget*> chips_;
    // Chips replaced while one of them may still be on the call stack (its close button or
    // its drag); they go at the next change.
    QList<QWidget*> retired_;
};

} // namespace grid
