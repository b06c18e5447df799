/*
 * Builds the program's main window: a bar of large buttons with the "Tanımlar" menu, a navigation
 * tree on the left and a tab widget holding the three list pages. The pages all receive the one
 * query record `Tbl_Sorgu`, so it is declared before the pages are built. The window is pinned to
 * the screen's work area and moved back when dragged. On its first show it restores each page's
 * grid layout and opens the reference tables; on close it clears grid filters and saves the
 * layouts, both skipped per file while Shift is held. Focus leaving a page for another control of
 * this window calls that page's `leaveTab`.
 */
#include "AnaForm.h"
#include "AppInfo.h"
#include "AppPaths.h"
#include "CapsLock.h"
#include "Desktop.h"
#include "Hakkinda.h"
#include "Yetki.h"

#include "ClientsPage.h"
#include "ReferenceEditors.h"
#include "DataModule.h"
#include "FilesPage.h"
#include "MovementsPage.h"

#include "fb/Dataset.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace app {

// Set by the first main window constructed and cleared only by that same window's destructor, so a
// second instance never replaces it.
TFRMANAFORM* FRMANAFORM = nullptr;

// Reads the live keyboard state on each call; being a replaceable static function, layout restore
// and save can be driven without a real key press.
std::function<bool()> TFRMANAFORM::shiftHeld = [] {
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
};

TFRMANAFORM::TFRMANAFORM(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(u"FRMANAFORM"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(WindowTitle);
    // A single border with the system menu and the minimise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Every `QLocale` built by default from here on uses Turkish conventions, which covers the
    // widgets created after this line.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));

    // Must come before `buildPages`, because each page is handed the `Tbl_Sorgu` pointer in its
    // constructor and would otherwise get a null one.
    declareQueryRecord();
    buildBar();
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    // `buildTree` adds its column to `central`'s layout itself, so the tree sits left of the tab
    // widget added below. Stretch 1 gives the tab widget all the spare width.
    buildTree(central);
    buildPages();
    row->addWidget(cxPageControl1, 1);
    setCentralWidget(central);

    placeOnWorkArea();
    switchCapsLockOn(CapsLock::current());
    // Disconnected in the destructor before teardown; see `onFocusChanged` for what a focus move
    // does.
    connect(qApp, &QApplication::focusChanged, this, &TFRMANAFORM::onFocusChanged);
    if (!FRMANAFORM)
        FRMANAFORM = this;
}

TFRMANAFORM::~TFRMANAFORM()
{
    // Hiding the window while it is destroyed moves the focus; this half-gone object must not hear of it.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    if (FRMANAFORM == this)
        FRMANAFORM = nullptr;
}

void TFRMANAFORM::declareQueryRecord()
{
    // The record is parented to the window, so it is deleted with it. Its fields are the query
    // values the pages share by name; for example `UNVANI` is written when a client's case files
    // are asked for.
    Tbl_Sorgu = new fb::Dataset(u"Tbl_Sorgu"_s, this);
    Tbl_Sorgu->declareField(u"UNVANI"_s, fb::FieldType::Text);
    Tbl_Sorgu->declareField(u"GRUP_ID"_s, fb::FieldType::Text);
    Tbl_Sorgu->declareField(u"DOSYA_NO"_s, fb::FieldType::Text);
    Tbl_Sorgu->declareField(u"PERSONEL"_s, fb::FieldType::Integer);
    Tbl_Sorgu->declareField(u"ISLEM_TURU"_s, fb::FieldType::Integer);
    Tbl_Sorgu->declareField(u"ftarih"_s, fb::FieldType::Date);
    Tbl_Sorgu->declareField(u"etarih"_s, fb::FieldType::Date);
    Tbl_Sorgu->declareField(u"KAPANDI"_s, fb::FieldType::Text);
}

void TFRMANAFORM::buildBar()
{
    auto* bar = new QToolBar(u"Ana Menü"_s, this);
    bar->setObjectName(u"dxBarManager1Bar1"_s);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    bar->setIconSize(QSize(32, 32));
    addToolBar(Qt::TopToolBarArea, bar);

    // Adds a text-under-icon button to the bar and returns it so the caller can store it and
    // connect its click.
    auto large = [&](const char* name, const QString& caption, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setToolTip(caption);
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        bar->addWidget(b);
        return b;
    };
    auto gap = [&] { bar->addSeparator(); };

    dxBarLargeButton1 = large("dxBarLargeButton1", u"Müvekkiller"_s, QStyle::SP_DirHomeIcon);
    dxBarLargeButton5 = large("dxBarLargeButton5", u"Dosyalar"_s, QStyle::SP_DirIcon);
    dxBarLargeButton2 = large("dxBarLargeButton2", u"İşlemler"_s, QStyle::SP_FileDialogListView);
    gap();
    dxBarLargeButton7 = large("dxBarLargeButton7", u"Tanımlar"_s, QStyle::SP_FileDialogDetailedView);
    dxBarLargeButton6 = large("dxBarLargeButton6", u"Hakkında"_s, QStyle::SP_MessageBoxInformation);
    gap();
    // The expanding spacer pushes the exit button to the right end of the bar.
    auto* spacer = new QWidget(bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);
    dxBarLargeButton4 = large("dxBarLargeButton4", u"Programdan Çıkış"_s, QStyle::SP_DialogCloseButton);

    pm_tanim = new QMenu(this);
    pm_tanim->setObjectName(u"pm_tanim"_s);
    // An item without a window to open (yet) is shown disabled.
    auto item = [&](const char* name, const QString& caption, void (*open)(QWidget*, lists::OpenedFrom)) {
        QAction* a = pm_tanim->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setEnabled(open != nullptr);
        if (open)
            connect(a, &QAction::triggered, this, [this, open] { open(this, lists::OpenedFrom::Menu); });
        return a;
    };
    dxBarButton2 = item("dxBarButton2", u"Müvekkil Grup Tanımları"_s, &lists::ShowMuvekkilGrup);
    dxBarButton1 = item("dxBarButton1", u"Personel Tanımları"_s, &lists::ShowPersonel);
    dxBarButton3 = item("dxBarButton3", u"Mahkeme Tanımları"_s, &lists::ShowMahkeme);
    dxBarButton4 = item("dxBarButton4", u"İşlem Türü Tanımları"_s, &lists::ShowIslemTuru);
    dxBarButton5 = item("dxBarButton5", u"Yapılan İşlem Tanımları"_s, &lists::ShowIslemTuruDetay);
    pm_tanim->addSeparator();
    dxBarButton6 = item("dxBarButton6", u"Kullanıcı Tanımları"_s, nullptr);
    dxBarButton7 = item("dxBarButton7", u"Büro Tanımları"_s, nullptr);
    // With `MenuButtonPopup` the arrow part opens the menu directly. The main part emits
    // `clicked`, which the connection below also answers by popping the menu up at the cursor.
    dxBarLargeButton7->setMenu(pm_tanim);
    dxBarLargeButton7->setPopupMode(QToolButton::MenuButtonPopup);

    connect(dxBarLargeButton1, &QToolButton::clicked, this, &TFRMANAFORM::dxBarLargeButton1Click);
    connect(dxBarLargeButton5, &QToolButton::clicked, this, &TFRMANAFORM::dxBarLargeButton5Click);
    connect(dxBarLargeButton2, &QToolButton::clicked, this, &TFRMANAFORM::dxBarLargeButton2Click);
    connect(dxBarLargeButton7, &QToolButton::clicked, this, [this] { pm_tanim->popup(QCursor::pos()); });
    connect(dxBarLargeButton6, &QToolButton::clicked, this, &TFRMANAFORM::dxBarLargeButton6Click);
    connect(dxBarLargeButton4, &QToolButton::clicked, this, &TFRMANAFORM::dxBarLargeButton4Click);
    // Esc goes through the same confirmation as the exit button instead of closing at once.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &TFRMANAFORM::dxBarLargeButton4Click);
}

void TFRMANAFORM::buildTree(QWidget* parent)
{
    auto* column = new QWidget(parent);
    column->setFixedWidth(290); // wide enough for the longest item, nothing cut off
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(4, 4, 4, 4);
    Image2 = new QLabel(column);
    Image2->setObjectName(u"Image2"_s);
    Image2->setAlignment(Qt::AlignCenter);
    Image2->setText(u"<span style='font-size:20pt; font-weight:bold; color:#2c4a6e'>⚖ Tirvo</span>"_s);
    Image2->setStyleSheet(u"background: #e8eef5; padding: 8px;"_s);
    Image2->setCursor(Qt::PointingHandCursor);
    Image2->setToolTip(MakerWeb);
    // A `QLabel` has no click signal, so the mouse release is caught in `eventFilter` and turned
    // into `Image2Click`.
    Image2->installEventFilter(this);
    layout->addWidget(Image2);

    Tree1 = new QTreeWidget(column);
    Tree1->setObjectName(u"Tree1"_s);
    Tree1->setHeaderHidden(true);
    Tree1->setRootIsDecorated(false);
    Tree1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tree1->setCursor(Qt::PointingHandCursor);
    // Filtered so that Return or Enter on the tree runs the current item's action, the same as a
    // double click.
    Tree1->installEventFilter(this);
    // Stores the `TreeAction` code in `Qt::UserRole`, which is where `Tree1DblClick` reads it
    // back. A null `under` makes a top-level item.
    auto add = [this](QTreeWidgetItem* under, const QString& text, int code, QStyle::StandardPixmap icon) {
        auto* item = under ? new QTreeWidgetItem(under) : new QTreeWidgetItem(Tree1);
        item->setText(0, text);
        item->setData(0, Qt::UserRole, code);
        item->setIcon(0, style()->standardIcon(icon));
        return item;
    };
    QTreeWidgetItem* root = add(nullptr, u"Tirvo Müvekkil Hesap Takip 1.0.3"_s, None, QStyle::SP_ComputerIcon);
    add(root, u"Müvekkiller"_s, Clients, QStyle::SP_DirHomeIcon);
    add(root, u"Dosyalar"_s, Files, QStyle::SP_DirIcon);
    add(root, u"İşlemler"_s, Movements, QStyle::SP_FileDialogListView);
    // Group nodes carry `None`, so double-clicking them only expands or collapses them.
    QTreeWidgetItem* settings = add(root, u"Ayarlar"_s, None, QStyle::SP_FileDialogDetailedView);
    add(settings, u"Büro Bilgisi"_s, FirmInfo, QStyle::SP_DriveHDIcon);
    add(settings, u"Kullanıcılar"_s, Users, QStyle::SP_DirLinkIcon);
    QTreeWidgetItem* help = add(root, u"Yardım"_s, None, QStyle::SP_DialogHelpButton);
    add(help, u"Tirvo Yazılım Web Sayfası ..."_s, WebPage, QStyle::SP_DriveNetIcon);
    add(help, u"Tirvo Yazılım'a E-Mail Gönder ..."_s, Email, QStyle::SP_FileLinkIcon);
    add(help, u"Hakkında"_s, About, QStyle::SP_MessageBoxInformation);
    add(help, u"Programın Çalıştığı Klasör"_s, ProgramFolder, QStyle::SP_DirOpenIcon);
    add(root, u"Programdan Çıkış"_s, Exit, QStyle::SP_DialogCloseButton);
    // `Tree1DblClick` acts on the tree's current item, not on the item passed by the signal.
    connect(Tree1, &QTreeWidget::itemDoubleClicked, this, &TFRMANAFORM::Tree1DblClick);
    layout->addWidget(Tree1, 1);
    // Relies on `parent` already having its `QHBoxLayout`, which the constructor creates before
    // calling this.
    parent->layout()->addWidget(column);
}

void TFRMANAFORM::buildPages()
{
    cxPageControl1 = new QTabWidget(this);
    cxPageControl1->setObjectName(u"cxPageControl1"_s);
    // The movements page is added first, at index 0, so it is the tab shown by
    // `setCurrentIndex(0)` in `FormShow`.
    tb_islem = new movements::MovementsPage(Tbl_Sorgu, cxPageControl1);
    tb_muvekkil = new clients::ClientsPage(Tbl_Sorgu, cxPageControl1);
    tb_dosya = new files::FilesPage(Tbl_Sorgu, cxPageControl1);
    cxPageControl1->addTab(tb_islem, u"işlemler"_s);
    cxPageControl1->addTab(tb_muvekkil, u"Müvekkiller"_s);
    cxPageControl1->addTab(tb_dosya, u"Dosyalar"_s);

    // "Bir Sayfa Geri" / "Bir Sayfa İleri": clients, case files, movements.
    connect(tb_muvekkil, &ListPage::forwardRequested, this, &TFRMANAFORM::dxBarLargeButton5Click);
    // The three pages form a chain: clients, then case files, then movements. Each forward or back
    // request enters the neighbouring page through the same handler as the bar button.
    connect(tb_dosya, &ListPage::backRequested, this, &TFRMANAFORM::dxBarLargeButton1Click);
    connect(tb_dosya, &ListPage::forwardRequested, this, &TFRMANAFORM::dxBarLargeButton2Click);
    connect(tb_islem, &ListPage::backRequested, this, &TFRMANAFORM::dxBarLargeButton5Click);
    // A named client's double click: the case file tab with the name in its query.
    connect(tb_muvekkil, &clients::ClientsPage::caseFilesRequested, this, [this](const QString& name) {
        // The case files tab is entered before the client name is written into the shared record
        // and posted.
        dxBarLargeButton5Click();
        Tbl_Sorgu->open();
        Tbl_Sorgu->edit();
        Tbl_Sorgu->field(u"UNVANI"_s).setString(name);
        Tbl_Sorgu->post();
    });
}

QList<TFRMANAFORM::GridLayoutFile> TFRMANAFORM::gridLayoutFiles() const
{
    // Restore in `FormShow` and save in `closeEvent` both iterate this list; each file name is
    // joined to `settingsFolder()`.
    return {{tb_islem, "GrdIslem"}, {tb_muvekkil, "GrdMuvekkil"}, {tb_dosya, "GrdDosya"}};
}

void TFRMANAFORM::placeOnWorkArea()
{
    // Before the first show the window may have no screen yet; the primary screen is used then.
    const QRect area = (screen() ? screen() : QGuiApplication::primaryScreen())->availableGeometry();
    // `setGeometry` raises a move event, and `placing_` keeps `moveEvent` from treating that as a
    // drag. The fixed size also removes resizing.
    placing_ = true;
    setGeometry(area);
    setFixedSize(area.size());
    placing_ = false;
}

void TFRMANAFORM::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    // The window stays where it was put: a drag is answered by moving it back. A shift of a
    // few pixels is the platform settling the frame, not a drag; answering it could ping-pong.
    constexpr int FrameSettling = 8;
    // Nothing happens until the first show has stored `fixedPosition_`. Example: a frame shift of
    // (3, 2) gives 5, which is not above 8, so it is kept; a drag of (30, 10) gives 40, so the
    // window is moved back. `placing_` stops the `move` call from re-entering this branch.
    if (shown_ && !placing_ && (pos() - fixedPosition_).manhattanLength() > FrameSettling) {
        placing_ = true;
        move(fixedPosition_);
        placing_ = false;
    }
}

void TFRMANAFORM::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Later shows, such as a restore from minimised, do not re-run the setup.
    if (shown_)
        return;
    shown_ = true;
    // The position is taken after the platform has placed the window, so it is the one `moveEvent`
    // defends.
    fixedPosition_ = pos();
    FormShow();
}

void TFRMANAFORM::FormShow()
{
    // Shift is checked once per file, so releasing it part-way through restores only the remaining
    // layouts.
    for (const GridLayoutFile& g : gridLayoutFiles())
        if (!shiftHeld())
            g.page->restoreGridLayout(settingsFolder() + u'/' + QString::fromLatin1(g.file));

    Tbl_Sorgu->open();
    // The reference tables are opened only when the data module exists and its database is already
    // open; otherwise they stay closed.
    if (data::Frm_DataModule && data::Frm_DataModule->IBDatabase->isOpen()) {
        data::Frm_DataModule->Tbl_Personel->open();
        data::Frm_DataModule->Tbl_Islem_Turu->open();
        data::Frm_DataModule->Tbl_Muvekkil_Grup->open();
    }

    cxPageControl1->setCurrentIndex(0);
    // With the tab bar hidden, pages can be changed only through the bar buttons, the tree and the
    // pages' own forward and back requests.
    cxPageControl1->tabBar()->hide();
    Tree1->expandAll();
    // The first child of the root is the "Müvekkiller" item.
    Tree1->setCurrentItem(Tree1->topLevelItem(0)->child(0));
    Tree1->setFocus();
    dxBarLargeButton2Click();
}

void TFRMANAFORM::closeEvent(QCloseEvent* event)
{
    // Filters are cleared on every page before any layout is saved.
    for (ListPage* page : {static_cast<ListPage*>(tb_dosya), static_cast<ListPage*>(tb_muvekkil),
                           static_cast<ListPage*>(tb_islem)})
        page->clearGridFilters();
    for (const GridLayoutFile& g : gridLayoutFiles())
        if (!shiftHeld())
            g.page->saveGridLayout(settingsFolder() + u'/' + QString::fromLatin1(g.file));
    // Close is always accepted here. The exit question is asked only in `dxBarLargeButton4Click`,
    // so a close that comes from elsewhere saves and closes without it; `WA_DeleteOnClose` then
    // deletes the window.
    event->accept();
}

void TFRMANAFORM::enterPage(ListPage* page)
{
    cxPageControl1->setCurrentWidget(page);
    // The tab is made current before the page is told it has been entered.
    page->enterTab();
}

void TFRMANAFORM::dxBarLargeButton1Click() { enterPage(tb_muvekkil); }
void TFRMANAFORM::dxBarLargeButton5Click() { enterPage(tb_dosya); }
void TFRMANAFORM::dxBarLargeButton2Click() { enterPage(tb_islem); }
void TFRMANAFORM::dxBarLargeButton6Click() { ShowHakkinda(this); }
void TFRMANAFORM::Image2Click() { Desktop::openWeb(MakerWeb); }

void TFRMANAFORM::dxBarLargeButton4Click()
{
    const int answer = widgets::MessageBox::show(this, u"Programdan çıkmak istiyor musunuz ?"_s, u"Uyarı"_s,
                                                 widgets::MessageBox::Icon::Information,
                                                 widgets::MessageBox::Yes | widgets::MessageBox::No);
    // Any answer other than Yes, including dismissing the box, leaves the program running.
    if (answer != widgets::MessageBox::Yes)
        return;
    if (data::Frm_DataModule)
        data::Frm_DataModule->closeFirm();
    // `close()` goes through `closeEvent`, so the grid layouts are still saved after the firm has
    // been closed.
    close();
}

void TFRMANAFORM::Tree1DblClick()
{
    // With no current item nothing runs.
    if (QTreeWidgetItem* item = Tree1->currentItem())
        runTreeAction(item->data(0, Qt::UserRole).toInt());
}

void TFRMANAFORM::runTreeAction(int code)
{
    switch (code) {
    case Clients: dxBarLargeButton1Click(); break;
    case Files: dxBarLargeButton5Click(); break;
    case Movements: dxBarLargeButton2Click(); break;
    // Both codes fall through to the administrator check.
    case FirmInfo:
    case Users:
        // The firm and user windows come with the administration part of the program.
        CheckAdministrator(this);
        break;
    case WebPage: Desktop::openWeb(MakerWeb); break;
    case Email: Desktop::openMail(MakerEmail, u"Tirvo Müvekkil Hesap Takip 1.0.3 hakkinda..."_s); break;
    case About: ShowHakkinda(this); break;
    case ProgramFolder:
        // The `\r` splits the message so the folder path appears on its own line.
        widgets::MessageBox::information(this, u"Programın Çalıştığı Klasör :\r"_s + programFolder() + u'/');
        Desktop::openFolder(programFolder());
        break;
    default: break; // the root, "Ayarlar", "Yardım" and "Programdan Çıkış" do nothing
    }
}

bool TFRMANAFORM::eventFilter(QObject* watched, QEvent* event)
{
    // Return and Enter on the tree are consumed, so the tree's own key handling never sees them.
    if (watched == Tree1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Tree1DblClick();
            return true;
        }
    }
    // Releasing the mouse over the label counts as a click, wherever the press began.
    if (watched == Image2 && event->type() == QEvent::MouseButtonRelease) {
        Image2Click();
        return true;
    }
    // Every other event goes through to the default handling.
    return QMainWindow::eventFilter(watched, event);
}

void TFRMANAFORM::onFocusChanged(QWidget* old, QWidget* now)
{
    // Leaving a page for another control of this window closes its list and the query
    // record; a modal window opened from the page does not count.
    if (!old || !now || now->window() != this)
        return;
    for (ListPage* page : {static_cast<ListPage*>(tb_islem), static_cast<ListPage*>(tb_muvekkil),
                           static_cast<ListPage*>(tb_dosya)}) {
        // Example: moving from a cell of the case files grid to `Tree1` calls `leaveTab` on the
        // case files page only. Moving between two controls inside the same page calls nothing.
        if (page->isAncestorOf(old) && !page->isAncestorOf(now))
            page->leaveTab();
    }
}

} // namespace app
