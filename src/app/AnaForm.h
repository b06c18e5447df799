#pragma once
#include <QMainWindow>
#include <functional>

class QLabel;
class QMenu;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QAction;

namespace fb { class Dataset; }
namespace clients { class ClientsPage; }
namespace files { class FilesPage; }
namespace movements { class MovementsPage; }

namespace app {

class ListPage;

// The main window: the frame around the three list tabs, with the bar of large buttons,
// the navigation tree, the "Tanımlar" menu, the query record shared by the tabs and the
// grid layout files.
class TFRMANAFORM : public QMainWindow
{
    Q_OBJECT
public:
    // Navigation tree action codes.
    enum TreeAction { Clients = 0, Files = 1, FirmInfo = 2, Users = 3, WebPage = 4, Email = 5,
                      Movements = 6, About = 7, ProgramFolder = 8, Exit = 9, None = -1 };

    explicit TFRMANAFORM(QWidget* parent = nullptr);
    ~TFRMANAFORM() override;

    // Whether Shift is held; tests replace it.
    static std::function<bool()> shiftHeld;

    // --- handlers
    void FormShow();
    void Tree1DblClick();
    void dxBarLargeButton1Click(); // "Müvekkiller"
    void dxBarLargeButton5Click(); // "Dosyalar"
    void dxBarLargeButton2Click(); // "İşlemler"
    void dxBarLargeButton4Click(); // "Programdan Çıkış"
    void dxBarLargeButton6Click(); // "Hakkında"
    void Image2Click();

    // --- components
    QToolButton* dxBarLargeButton1;
    QToolButton* dxBarLargeButton5;
    QToolButton* dxBarLargeButton2;
    QToolButton* dxBarLargeButton7; // "Tanımlar"
    QToolButton* dxBarLargeButton6;
    QToolButton* dxBarLargeButton4;
    QMenu* pm_tanim;
    QAction* dxBarButton2; // "Müvekkil Grup Tanımları"
    QAction* dxBarButton1; // "Personel Tanımları"
    QAction* dxBarButton3; // "Mahkeme Tanımları"
    QAction* dxBarButton4; // "İşlem Türü Tanımları"
    QAction* dxBarButton5; // "Yapılan İşlem Tanımları"
    QAction* dxBarButton6; // "Kullanıcı Tanımları"
    QAction* dxBarButton7; // "Büro Tanımları"
    QLabel* Image2;
    QTreeWidget* Tree1;
    QTabWidget* cxPageControl1;
    movements::MovementsPage* tb_islem;
    clients::ClientsPage* tb_muvekkil;
    files::FilesPage* tb_dosya;
    fb::Dataset* Tbl_Sorgu;

    // The layout file of each page's grid, in the order they are restored and saved.
    struct GridLayoutFile { ListPage* page; const char* file; };
    QList<GridLayoutFile> gridLayoutFiles() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildBar();
    void buildTree(QWidget* parent);
    void buildPages();
    void declareQueryRecord();
    void placeOnWorkArea();
    void enterPage(ListPage* page);
    void runTreeAction(int code);
    void onFocusChanged(QWidget* old, QWidget* now);

    bool shown_ = false;
    QPoint fixedPosition_;
    bool placing_ = false;
};

extern TFRMANAFORM* FRMANAFORM;

} // namespace app
