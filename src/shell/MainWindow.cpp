/*
 * Builds the program's main window after sign-in: a tool bar, a navigation tree on the left, and a
 * tab widget holding the movements, clients and case-files list pages with its tab bar hidden. The
 * bar, the tree, Esc and the pages' own back, forward and double-click signals all lead to
 * enterPage, which makes the old page leave and the new one enter. A double click also writes a
 * value into the shared filter record and runs the target page's query. The window fills the
 * screen's work area, cannot be resized and is moved back when dragged. Grid layouts are restored
 * on the first show and saved on close unless Shift is held, and a ten-minute timer compacts the
 * firm database's balance rows.
 */
#include "shell/MainWindow.h"
#include "shell/AboutDialog.h"

#include "admin/FirmsDialog.h"
#include "admin/UsersDialog.h"
#include "casefiles/CaseFilesPage.h"
#include "clients/ClientsPage.h"
#include "data/FirmDatabase.h"
#include "data/FirmSchema.h"
#include "data/RegistryDatabase.h"
#include "kit/AdministratorCheck.h"
#include "kit/CapsLock.h"
#include "kit/Desktop.h"
#include "kit/FilterRecord.h"
#include "kit/ProgramInfo.h"
#include "kit/ProgramPaths.h"
#include "movements/MovementsPage.h"
#include "references/ReferenceListDialog.h"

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
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace shell {

using namespace kit;

namespace {

// The firm and user windows open only for an administrator; they check nothing themselves.
void openForAdministrator(QWidget* parent, data::RegistryDatabase& registry,
                          void (*open)(QWidget*, data::RegistryDatabase&))
{
    // checkAdministrator gets the parent so it can speak to the user; open runs only when it
    // returns true.
    if (checkAdministrator(parent, registry))
        open(parent, registry);
}

} // namespace

// Asks for the modifiers at the moment of the call, not from the last event. Being a static
// std::function, the check can be swapped out without changing its callers.
std::function<bool()> MainWindow::shiftHeld = [] {
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
};

MainWindow::MainWindow(data::RegistryDatabase& registry, data::FirmDatabase& db, QWidget* parent)
    : QMainWindow(parent), registry_(registry), db_(db)
{
    setObjectName(u"mainWindow"_s);
    // With WA_DeleteOnClose, close() deletes the window; the login dialog's QPointer to it then
    // reads null.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(WindowTitle);
    // A single border with the system menu and the minimise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Sets the process-wide default locale, so every QLocale made afterwards, in any window,
    // formats numbers and dates for Turkish in Turkey.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));

    // The filter record must exist before buildPages, which hands it by reference to all three
    // pages.
    filterRecord_ = makeFilterRecord(this);
    buildBar();
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    // buildTree adds its column to central's row layout first, so the tree sits left of the pages,
    // which get stretch 1 and take the remaining width.
    buildTree(central);
    buildPages();
    row->addWidget(pages_, 1);
    setCentralWidget(central);

    placeOnWorkArea();
    switchCapsLockOn(CapsLock::current());
    // Now and then, while the user is not in a window of their own, the balance rows that
    // bookings add are folded together, so the lists stay quick through a long day.
    auto* compaction = new QTimer(this);
    connect(compaction, &QTimer::timeout, this, [this] {
        // The turn is skipped while any modal window is open or no firm database is open, so
        // compaction never runs under a dialog.
        if (QApplication::activeModalWidget() || !db_.isOpen())
            return;
        try {
            data::firmschema::compactBalances(*db_.database);
        } catch (const std::exception&) {
            // Left for the next time: the next action reports what is wrong with the connection.
        }
    });
    // Ten minutes: 10 × 60 × 1000 = 600000 ms.
    compaction->start(10 * 60 * 1000);
    // Every focus change in the whole application reaches onFocusChanged, which keeps only those
    // in this window; the destructor undoes this connection.
    connect(qApp, &QApplication::focusChanged, this, &MainWindow::onFocusChanged);
}

MainWindow::~MainWindow()
{
    // Hiding the window while it is destroyed moves the focus; this half-gone object must not hear of it.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

// The bar cannot be moved, floated or hidden through a context menu, so it stays at the top.
void MainWindow::buildBar()
{
    auto* bar = new QToolBar(u"Ana Menü"_s, this);
    bar->setObjectName(u"mainBar"_s);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    bar->setIconSize(QSize(32, 32));
    addToolBar(Qt::TopToolBarArea, bar);

    // large makes a tool button with its caption under the icon and the same caption as tooltip,
    // adds it to the bar and returns it so the caller can keep it in a member.
    auto large = [&](const QString& name, const QString& caption, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(bar);
        b->setObjectName(name);
        b->setText(caption);
        b->setToolTip(caption);
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        bar->addWidget(b);
        return b;
    };
    auto gap = [&] { bar->addSeparator(); };

    clientsButton_ = large(u"clientsButton"_s, u"Müvekkiller"_s, QStyle::SP_DirHomeIcon);
    caseFilesButton_ = large(u"caseFilesButton"_s, u"Dosyalar"_s, QStyle::SP_DirIcon);
    movementsButton_ = large(u"movementsButton"_s, u"İşlemler"_s, QStyle::SP_FileDialogListView);
    gap();
    definitionsButton_ = large(u"definitionsButton"_s, u"Tanımlar"_s, QStyle::SP_FileDialogDetailedView);
    aboutButton_ = large(u"aboutButton"_s, u"Hakkında"_s, QStyle::SP_MessageBoxInformation);
    gap();
    // The expanding spacer pushes the exit button to the far end of the bar.
    auto* spacer = new QWidget(bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);
    exitButton_ = large(u"exitButton"_s, u"Programdan Çıkış"_s, QStyle::SP_DialogCloseButton);

    definitionsMenu_ = new QMenu(this);
    definitionsMenu_->setObjectName(u"definitionsMenu"_s);
    auto item = [&](const QString& name, const QString& caption) {
        QAction* a = definitionsMenu_->addAction(caption);
        a->setObjectName(name);
        return a;
    };
    // Every reference item opens the same dialog with a different list; list is captured by value,
    // so each action keeps its own.
    auto referenceItem = [&](const QString& name, const QString& caption, references::ReferenceList list) {
        connect(item(name, caption), &QAction::triggered, this,
                [this, list] { references::ReferenceListDialog::open(this, db_, list); });
    };
    using references::ReferenceList;
    referenceItem(u"clientGroupsAction"_s, u"Müvekkil Grup Tanımları"_s, ReferenceList::ClientGroups);
    referenceItem(u"staffAction"_s, u"Personel Tanımları"_s, ReferenceList::Staff);
    referenceItem(u"courtsAction"_s, u"Mahkeme Tanımları"_s, ReferenceList::Courts);
    referenceItem(u"movementTypesAction"_s, u"İşlem Türü Tanımları"_s, ReferenceList::MovementTypes);
    referenceItem(u"actionTypesAction"_s, u"Yapılan İşlem Tanımları"_s, ReferenceList::ActionTypes);
    definitionsMenu_->addSeparator();
    connect(item(u"usersAction"_s, u"Kullanıcı Tanımları"_s), &QAction::triggered, this,
            [this] { openForAdministrator(this, registry_, admin::UsersDialog::open); });
    connect(item(u"firmsAction"_s, u"Büro Tanımları"_s), &QAction::triggered, this,
            [this] { openForAdministrator(this, registry_, admin::FirmsDialog::open); });
    // MenuButtonPopup splits the button: its arrow opens the menu by itself, and its main part
    // emits clicked, which the connection below answers by popping up the same menu at the cursor.
    definitionsButton_->setMenu(definitionsMenu_);
    definitionsButton_->setPopupMode(QToolButton::MenuButtonPopup);

    connect(clientsButton_, &QToolButton::clicked, this, &MainWindow::showClients);
    connect(caseFilesButton_, &QToolButton::clicked, this, &MainWindow::showCaseFiles);
    connect(movementsButton_, &QToolButton::clicked, this, &MainWindow::showMovements);
    connect(definitionsButton_, &QToolButton::clicked, this, [this] { definitionsMenu_->popup(QCursor::pos()); });
    connect(aboutButton_, &QToolButton::clicked, this, &MainWindow::showAbout);
    connect(exitButton_, &QToolButton::clicked, this, &MainWindow::confirmExit);
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    // Esc reaches the window only when no control took it: one that closes a drop-down list, a
    // menu or a completer does nothing else. A list still loading is stopped first; Esc once
    // more asks to leave the program.
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier) {
        // Any other key, or Esc together with a modifier, goes to the base class unchanged.
        QMainWindow::keyPressEvent(event);
        return;
    }
    // When stopLoading stops a load, that press ends there. When it does not, or when the current
    // widget is not a ListPage, the exit question follows.
    if (auto* page = qobject_cast<ListPage*>(pages_->currentWidget()); page && page->stopLoading())
        return;
    confirmExit();
}

void MainWindow::buildTree(QWidget* parent)
{
    auto* column = new QWidget(parent);
    column->setFixedWidth(290); // wide enough for the longest item, nothing cut off
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(4, 4, 4, 4);
    banner_ = new QLabel(column);
    banner_->setObjectName(u"banner"_s);
    banner_->setAlignment(Qt::AlignCenter);
    banner_->setText(u"<span style='font-size:20pt; font-weight:bold; color:#2c4a6e'>⚖ Tirvo</span>"_s);
    banner_->setStyleSheet(u"background: #e8eef5; padding: 8px;"_s);
    // The banner works as a link through this window's event filter: a mouse release on it opens
    // the web page.
    banner_->setCursor(Qt::PointingHandCursor);
    banner_->setToolTip(MakerWeb);
    banner_->installEventFilter(this);
    layout->addWidget(banner_);

    navigationTree_ = new QTreeWidget(column);
    navigationTree_->setObjectName(u"navigationTree"_s);
    navigationTree_->setHeaderHidden(true);
    navigationTree_->setRootIsDecorated(false);
    navigationTree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    navigationTree_->setCursor(Qt::PointingHandCursor);
    navigationTree_->installEventFilter(this);
    // Each item keeps its TreeAction as an int under Qt::UserRole, and runTreeItem reads it back;
    // a null parent makes a top-level item.
    auto add = [this](QTreeWidgetItem* under, const QString& text, TreeAction action, QStyle::StandardPixmap icon) {
        auto* item = under ? new QTreeWidgetItem(under) : new QTreeWidgetItem(navigationTree_);
        item->setText(0, text);
        item->setData(0, Qt::UserRole, int(action));
        item->setIcon(0, style()->standardIcon(icon));
        return item;
    };
    // The root and the "Ayarlar" and "Yardım" items carry TreeAction::None and only group the
    // items under them.
    QTreeWidgetItem* root = add(nullptr, u"Tirvo Müvekkil Hesap Takip 1.0.3"_s, TreeAction::None, QStyle::SP_ComputerIcon);
    add(root, u"Müvekkiller"_s, TreeAction::Clients, QStyle::SP_DirHomeIcon);
    add(root, u"Dosyalar"_s, TreeAction::CaseFiles, QStyle::SP_DirIcon);
    add(root, u"İşlemler"_s, TreeAction::Movements, QStyle::SP_FileDialogListView);
    QTreeWidgetItem* settings = add(root, u"Ayarlar"_s, TreeAction::None, QStyle::SP_FileDialogDetailedView);
    add(settings, u"Büro Bilgisi"_s, TreeAction::FirmInfo, QStyle::SP_DriveHDIcon);
    add(settings, u"Kullanıcılar"_s, TreeAction::Users, QStyle::SP_DirLinkIcon);
    QTreeWidgetItem* help = add(root, u"Yardım"_s, TreeAction::None, QStyle::SP_DialogHelpButton);
    add(help, u"Tirvo Yazılım Web Sayfası ..."_s, TreeAction::WebPage, QStyle::SP_DriveNetIcon);
    add(help, u"Tirvo Yazılım'a E-Mail Gönder ..."_s, TreeAction::Email, QStyle::SP_FileLinkIcon);
    add(help, u"Hakkında"_s, TreeAction::About, QStyle::SP_MessageBoxInformation);
    add(help, u"Programın Çalıştığı Klasör"_s, TreeAction::ProgramFolder, QStyle::SP_DirOpenIcon);
    add(root, u"Programdan Çıkış"_s, TreeAction::Exit, QStyle::SP_DialogCloseButton);
    // Items run on a double click or, through the event filter, on Enter; a single click only
    // selects.
    connect(navigationTree_, &QTreeWidget::itemDoubleClicked, this, &MainWindow::runTreeItem);
    layout->addWidget(navigationTree_, 1);
    parent->layout()->addWidget(column);
}

void MainWindow::buildPages()
{
    // The order of addTab sets the indexes: movements is 0, which prepareForUser selects first.
    // All three pages share one filter record.
    pages_ = new QTabWidget(this);
    pages_->setObjectName(u"pages"_s);
    movementsPage_ = new movements::MovementsPage(registry_, db_, *filterRecord_, pages_);
    clientsPage_ = new clients::ClientsPage(registry_, db_, *filterRecord_, pages_);
    caseFilesPage_ = new casefiles::CaseFilesPage(registry_, db_, *filterRecord_, pages_);
    pages_->addTab(movementsPage_, u"işlemler"_s);
    pages_->addTab(clientsPage_, u"Müvekkiller"_s);
    pages_->addTab(caseFilesPage_, u"Dosyalar"_s);

    // "Bir Sayfa Geri" / "Bir Sayfa İleri": clients, case files, movements.
    connect(clientsPage_, &ListPage::forwardRequested, this, &MainWindow::showCaseFiles);
    connect(caseFilesPage_, &ListPage::backRequested, this, &MainWindow::showClients);
    connect(caseFilesPage_, &ListPage::forwardRequested, this, &MainWindow::showMovements);
    connect(movementsPage_, &ListPage::backRequested, this, &MainWindow::showCaseFiles);
    // A double click enters the next tab with the row's name or number in the filter record.
    auto enterWithFilter = [this](ListPage* page, const QString& field, const QString& value) {
        enterPage(page);
        filterRecord_->open();
        filterRecord_->edit();
        filterRecord_->field(field).setString(value);
        filterRecord_->post();
    };
    connect(clientsPage_, &clients::ClientsPage::caseFilesRequested, this, [this, enterWithFilter](const QString& name) {
        enterWithFilter(caseFilesPage_, u"UNVANI"_s, name);
        caseFilesPage_->runQuery();
    });
    // A numbered case file's double click: its movements, listed by the file number.
    connect(caseFilesPage_, &casefiles::CaseFilesPage::movementsRequested, this,
            [this, enterWithFilter](const QString& number) {
                enterWithFilter(movementsPage_, u"DOSYA_NO"_s, number);
                movementsPage_->runQuery();
            });
}

QList<MainWindow::GridLayoutFile> MainWindow::gridLayoutFiles() const
{
    // Pairs each page with the file, in the settings folder, that holds its grid layout; the
    // clients page, for example, uses the settings folder plus "/GrdMuvekkil".
    return {{movementsPage_, "GrdIslem"}, {clientsPage_, "GrdMuvekkil"}, {caseFilesPage_, "GrdDosya"}};
}

QList<ListPage*> MainWindow::pages() const
{
    return {movementsPage_, clientsPage_, caseFilesPage_};
}

void MainWindow::placeOnWorkArea()
{
    // Uses the screen the window is on, or the primary screen when it has none yet. placing_ tells
    // moveEvent that this move is the window's own and not a drag. The fixed size equals the work
    // area, so the window cannot be resized.
    const QRect area = (screen() ? screen() : QGuiApplication::primaryScreen())->availableGeometry();
    placing_ = true;
    setGeometry(area);
    setFixedSize(area.size());
    placing_ = false;
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    // The window stays where it was put: a drag is answered by moving it back. A shift of a
    // few pixels is the platform settling the frame, not a drag; answering it could ping-pong.
    constexpr int FrameSettling = 8;
    // Example: with fixedPosition_ at (0,0), a move to (3,4) has a Manhattan length of 7 and is
    // left alone, while a move to (5,4) gives 9 and is moved back. Before the first show, or while
    // placing_ is set, nothing is undone.
    if (shown_ && !placing_ && (pos() - fixedPosition_).manhattanLength() > FrameSettling) {
        placing_ = true;
        move(fixedPosition_);
        placing_ = false;
    }
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    // The position is taken once the window is first shown, so it includes however the platform
    // placed the frame.
    fixedPosition_ = pos();
    prepareForUser();
}

void MainWindow::prepareForUser()
{
    // Shift is checked once for each page, so holding it at start-up skips the saved layouts and
    // the pages keep the ones they were built with.
    for (const GridLayoutFile& g : gridLayoutFiles())
        if (!shiftHeld())
            g.page->restoreGridLayout(settingsFolder() + u'/' + QString::fromLatin1(g.file));

    // The filter record is always opened; the staff, movement-type and client-group datasets are
    // opened only when a firm database is open.
    filterRecord_->open();
    if (db_.isOpen()) {
        db_.references.staff->open();
        db_.references.movementTypes->open();
        db_.clients.groups->open();
    }

    // With the tab bar hidden, the page changes only through the tree, the tool bar and the pages'
    // signals.
    pages_->setCurrentIndex(0);
    pages_->tabBar()->hide();
    navigationTree_->expandAll();
    navigationTree_->setCurrentItem(navigationTree_->topLevelItem(0)->child(0));
    navigationTree_->setFocus();
    showMovements();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Every page's grid filters are cleared first. Each layout is then saved unless Shift is held
    // at that moment, and the close is always accepted.
    for (ListPage* page : pages())
        page->clearGridFilters();
    for (const GridLayoutFile& g : gridLayoutFiles())
        if (!shiftHeld())
            g.page->saveGridLayout(settingsFolder() + u'/' + QString::fromLatin1(g.file));
    event->accept();
}

void MainWindow::enterPage(ListPage* page)
{
    // The page on screen is left even when the focus never moved off it (the top bar's buttons
    // take none): the tab entered starts with empty query fields, whatever was typed before.
    if (auto* current = qobject_cast<ListPage*>(pages_->currentWidget()))
        current->leaveTab();
    pages_->setCurrentWidget(page);
    page->enterTab();
}

void MainWindow::showClients() { enterPage(clientsPage_); }
void MainWindow::showCaseFiles() { enterPage(caseFilesPage_); }
void MainWindow::showMovements() { enterPage(movementsPage_); }
void MainWindow::showAbout() { AboutDialog::open(this); }
void MainWindow::openMakerWeb() { Desktop::openWeb(MakerWeb); }

void MainWindow::confirmExit()
{
    const int answer = widgets::MessageBox::show(this, u"Programdan çıkmak istiyor musunuz ?"_s, u"Uyarı"_s,
                                                 widgets::MessageBox::Icon::Information,
                                                 widgets::MessageBox::Yes | widgets::MessageBox::No);
    // Only a Yes answer leaves. The firm database is closed before the window, and because of
    // WA_DeleteOnClose the close also deletes the window.
    if (answer != widgets::MessageBox::Yes)
        return;
    db_.close();
    close();
}

void MainWindow::runTreeItem()
{
    // Acts on the tree's current item, for both a double click and Enter; nothing happens when no
    // item is current.
    if (QTreeWidgetItem* item = navigationTree_->currentItem())
        runTreeAction(TreeAction(item->data(0, Qt::UserRole).toInt()));
}

void MainWindow::runTreeAction(TreeAction action)
{
    switch (action) {
    case TreeAction::Clients: showClients(); break;
    case TreeAction::CaseFiles: showCaseFiles(); break;
    case TreeAction::Movements: showMovements(); break;
    case TreeAction::FirmInfo: openForAdministrator(this, registry_, admin::FirmsDialog::open); break;
    case TreeAction::Users: openForAdministrator(this, registry_, admin::UsersDialog::open); break;
    case TreeAction::WebPage: Desktop::openWeb(MakerWeb); break;
    case TreeAction::Email: Desktop::openMail(MakerEmail, u"Tirvo Müvekkil Hesap Takip 1.0.3 hakkinda..."_s); break;
    case TreeAction::About: showAbout(); break;
    case TreeAction::ProgramFolder:
        // Shows the program folder with a slash added, then opens that folder in the system's file
        // browser.
        widgets::MessageBox::information(this, u"Programın Çalıştığı Klasör :\r"_s + programFolder() + u'/');
        Desktop::openFolder(programFolder());
        break;
    case TreeAction::None:
    case TreeAction::Exit:
        break; // the root, "Ayarlar", "Yardım" and "Programdan Çıkış" do nothing
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Enter on the tree runs its current item and is consumed. The banner's mouse release opens
    // the web page, and everything else goes to the base class.
    if (watched == navigationTree_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            runTreeItem();
            return true;
        }
    }
    if (watched == banner_ && event->type() == QEvent::MouseButtonRelease) {
        openMakerWeb();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Runs for every focus change in the application. A move into another top-level window, such as a
// modal dialog opened from a page, returns early, so the page stays as it is under that window.
// Otherwise each page that held the old focus but not the new one leaves its tab; for example,
// going from a field of the clients page to the navigation tree closes the clients list.
void MainWindow::onFocusChanged(QWidget* old, QWidget* now)
{
    // Leaving a page for another control of this window closes its list and the query
    // record; a modal window opened from the page does not count.
    if (!old || !now || now->window() != this)
        return;
    for (ListPage* page : pages()) {
        if (page->isAncestorOf(old) && !page->isAncestorOf(now))
            page->leaveTab();
    }
}

} // namespace shell
