#pragma once
#include <QWidget>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace fb { class Dataset; }

namespace app {

// One of the main window's three list tabs. The main window shows a page, then calls
// enterTab(); when the keyboard focus leaves the page for another control of the main window
// it calls leaveTab(), which closes the page's list and the query record.
class ListPage : public QWidget
{
    Q_OBJECT
public:
    ListPage(const QString& objectName, const QString& title, fb::Dataset* query, QWidget* parent = nullptr);

    virtual void enterTab() = 0;
    virtual void leaveTab();
    virtual fb::Dataset* listDataset() const = 0;
    virtual QPushButton* newButton() const = 0;

    // The page's grid layout file, and its filters; nothing until the page has a grid.
    virtual void restoreGridLayout(const QString& file) { Q_UNUSED(file); }
    virtual void saveGridLayout(const QString& file) { Q_UNUSED(file); }
    virtual void clearGridFilters() {}

signals:
    void backRequested();    // "Bir Sayfa Geri"
    void forwardRequested(); // "Bir Sayfa İleri"

protected:
    // Opens the query record, begins its one row and, on the case file and movement tabs,
    // chooses open files ("False").
    void openQueryRecord(bool openFilesOnly);
    void addPageButtons(QHBoxLayout* row, const char* backName, bool backEnabled, const char* forwardName,
                        bool forwardEnabled);
    QPushButton* actionButton(const char* name, const QString& caption, bool bold);

    QVBoxLayout* body() const { return body_; }
    QHBoxLayout* queryPanel() const { return queryPanel_; }
    QHBoxLayout* actionStrip() const { return actionStrip_; }
    fb::Dataset* query() const { return query_; }

private:
    fb::Dataset* query_;
    QVBoxLayout* body_;
    QHBoxLayout* queryPanel_;
    QHBoxLayout* actionStrip_;
};

} // namespace app
