#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QString>

class QModelIndex;

namespace fb { class Dataset; }

namespace grid {

class GridModel;
class GridView;

// Keeps the grid's focused line and the dataset's current row in step, both ways; brings the
// focus and the scroll position back after each model reset; and runs the incremental search
// typed on a row.
class RowFollower : public QObject
{
    Q_OBJECT
public:
    // While the fixed band is shown it owns the vertical scroll bar; else the main band does.
    RowFollower(GridModel* model, GridView* main, GridView* fixed, QObject* parent = nullptr);

    void follow(fb::Dataset* dataset);
    int currentLine() const;
    // The focused column, or the first one shown in the main band.
    int currentColumn() const;
    void focusLine(int line, int column, bool moveDataset);
    // Searches the focused column from the focused line for text starting with what was typed
    // within the keyboard interval; a key that would find nothing is refused.
    void search(const QString& typed);

private:
    void remember();
    void restore();
    void onCurrentRowChanged(const QModelIndex& current);
    void onDatasetCurrentChanged(int row);
    GridView* scrollingView() const;
    void showLine(int line, int column);

    GridModel* model_;
    GridView* main_;
    GridView* fixed_;
    bool syncing_ = false;

    struct Saved {
        QString groupPath;
        int column = -1;
        int offset = 0; // focused line minus top line
    } saved_;

    QString searchText_;
    QElapsedTimer searchClock_;
};

} // namespace grid
