#pragma once
#include <QMainWindow>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QToolButton;
class QTreeWidget;

namespace data {
class FirmDatabase;
class RegistryDatabase;
}
namespace fb { class Dataset; }
namespace kit { class ListPage; }
namespace clients { class ClientsPage; }
namespace casefiles { class CaseFilesPage; }
namespace movements { class MovementsPage; }

namespace shell {

// The main window: the frame around the three list tabs, with the bar of large buttons,
// the navigation tree, the "Tanımlar" menu, the filter record shared by the tabs and the
// grid layout files.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // What a navigation tree item does.
    enum class TreeAction { None, Clients, CaseFiles, Movements, FirmInfo, Users, WebPage, Email, About,
                            ProgramFolder, Exit };

    MainWindow(data::RegistryDatabase& registry, data::FirmDatabase& db, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Whether Shift is held; tests replace it.
    static std::function<bool()> shiftHeld;

public slots:
    void showClients();    // "Müvekkiller"
    void showCaseFiles();  // "Dosyalar"
    void showMovements();  // "İşlemler"
    void confirmExit();    // "Programdan Çıkış"
    void showAbout();      // "Hakkında"
    void openMakerWeb();   // the banner above the tree
    void runTreeItem();    // a double click or Enter on the tree

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The layout file of each page's grid, in the order they are restored and saved.
    struct GridLayoutFile { kit::ListPage* page; const char* file; };
    QList<GridLayoutFile> gridLayoutFiles() const;
    QList<kit::ListPage*> pages() const;

    void buildBar();
    void buildTree(QWidget* parent);
    void buildPages();
    void placeOnWorkArea();
    void prepareForUser();
    void enterPage(kit::ListPage* page);
    void runTreeAction(TreeAction action);
    void onFocusChanged(QWidget* old, QWidget* now);

    data::RegistryDatabase& registry_;
    data::FirmDatabase& db_;
    fb::Dataset* filterRecord_;

    QToolButton* clientsButton_;
    QToolButton* caseFilesButton_;
    QToolButton* movementsButton_;
    QToolButton* definitionsButton_; // "Tanımlar"
    QToolButton* aboutButton_;
    QToolButton* exitButton_;
    QMenu* definitionsMenu_;
    QLabel* banner_;
    QTreeWidget* navigationTree_;
    QTabWidget* pages_;
    movements::MovementsPage* movementsPage_;
    clients::ClientsPage* clientsPage_;
    casefiles::CaseFilesPage* caseFilesPage_;

    bool shown_ = false;
    QPoint fixedPosition_;
    bool placing_ = false;
};

} // namespace shell
