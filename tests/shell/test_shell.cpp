// The login, the main window, the administrator check and the about window, driven as a
// user would, on a real data folder made for each test.
#include "shell/LoginDialog.h"
#include "shell/MainWindow.h"

#include "data/FirmDatabase.h"
#include "data/RegistryDatabase.h"
#include "kit/AdministratorCheck.h"
#include "kit/CapsLock.h"
#include "kit/Desktop.h"
#include "kit/ProgramPaths.h"
#include "ManyMovements.h"
#include "ServerFirm.h"
#include "Committed.h"
#include "Modal.h"
#include "Committed.h"
#include "Find.h"
#include "RestrictedDisk.h"
#include "TempDataFolder.h"
#include "data/DataFolder.h"
#include "fb/Database.h"
#include "kit/RecordMode.h"

#include "fb/Dataset.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "grid/DataGrid.h"
#include "settings/IniFile.h"
#include "settings/PasswordCodec.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using widgets::MessageBox;

namespace {

// Caps Lock whose state each test sets through `on` and whose toggle requests are only counted, so
// a test can see whether the program asked to switch it; init installs it with
// kit::CapsLock::setCurrent.
class FakeCapsLock : public kit::CapsLock
{
public:
    // An empty optional reports the state as unknown; init resets it to empty before each test.
    std::optional<bool> on;
    // Counts toggle() calls; init sets it back to 0. A sign-in with `on` false expects 1, and one
    // with `on` true expects 0.
    int toggles = 0;
    std::optional<bool> isOn() override { return on; }
    void toggle() override { ++toggles; }
};

// Runs `action` on the next modal window that opens, e.g. to close it.
void onNextModal(std::function<void(QWidget*)> action)
{
    // A zero-delay timer fires only once control is back in an event loop, which is the loop of
    // the modal window that the next call opens. activeModalWidget() then returns that window. If
    // no modal window is open when the timer fires, `action` is not run at all.
    QTimer::singleShot(0, [action] {
        if (QWidget* w = QApplication::activeModalWidget())
            action(w);
    });
}

using testsupport::childNamed;

// Looks widgets up by object name, so the tests do not depend on the window's layout.
QTreeWidget* navigationTree(shell::MainWindow* main) { return childNamed<QTreeWidget>(main, u"navigationTree"_s); }
QTabWidget* pages(shell::MainWindow* main) { return childNamed<QTabWidget>(main, u"pages"_s); }

// The page button `button` ("backButton" or "forwardButton") of the tab `page`.
QPushButton* pageButton(shell::MainWindow* main, const QString& page, const QString& button)
{
    // Finds the page first and the button inside it, because every page has buttons with the same
    // names; for example, "forwardButton" exists on both clientsPage and caseFilesPage.
    return childNamed<QPushButton>(childNamed<QWidget>(main, page), button);
}

// The record the three tabs' filter panels share.
fb::Dataset* filterRecord(shell::MainWindow* main)
{
    // Only a dataset that is a direct child of the main window matches. findChild returns null if
    // there is none, and mainWindowOpensOnTheMovementsTab checks for that.
    return main->findChild<fb::Dataset*>(u"Sorgu"_s, Qt::FindDirectChildrenOnly);
}

// Double-clicks the tree item whose text is `text`, wherever it sits in the tree, the way a mouse
// would.
void doubleClickTreeItem(shell::MainWindow* main, const QString& text)
{
    QTreeWidget* tree = navigationTree(main);
    // The match is exact and recursive, so a nested item such as "Kullanıcılar" is found by its
    // text alone; the callers name items that exist.
    QTreeWidgetItem* item = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive).first();
    // The item's rectangle is only inside the viewport once it has been scrolled into view;
    // without this, the clicks could land outside it.
    tree->scrollToItem(item);
    const QPoint at = tree->visualItemRect(item).center();
    // QTest's double click is the second press alone; the first click comes before it.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    // The release ends the second press, so the tree sees a complete click pair.
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

// Drives LoginDialog and MainWindow as a user would. Each test gets a new data folder, registry
// and firm database from init, and cleanup tears them down in an order that lets windows go before
// the databases they use.
class TestShell : public QObject
{
    Q_OBJECT

private:
    // Made fresh in init; its root is set as the program folder, so the Ayarlar settings files are
    // read from and written to it.
    std::unique_ptr<testsupport::TempDataFolder> folder_;
    // Created unopened in init; the login dialog opens it, and cleanup closes it before deleting
    // it.
    std::unique_ptr<data::RegistryDatabase> registry_;
    std::unique_ptr<data::FirmDatabase> db_;
    // Kept here rather than on the stack so that cleanup can delete the dialog before the
    // databases it holds references to.
    std::unique_ptr<shell::LoginDialog> login_;
    FakeCapsLock caps_;

    // The file where a successful login stores, or clears, the remembered firm, user and password.
    QString loginSettingsPath() const { return folder_->root() + u"/Ayarlar/Acilis.ini"_s; }

    // Writes each pair into the ACILIS section in the order given; an empty list writes nothing.
    void writeLoginSettings(const QList<QPair<QString, QString>>& keys)
    {
        platform::IniFile ini(loginSettingsPath());
        for (const auto& [k, v] : keys)
            ini.writeString(u"ACILIS"_s, k, v);
    }

    // Assigning a new dialog destroys any earlier one first. processEvents lets the events queued
    // by show() be handled before the test reads the dialog's state.
    shell::LoginDialog* showLogin()
    {
        // The dialog takes both databases by reference, so they must outlive it; cleanup resets
        // login_ before db_ and registry_.
        login_ = std::make_unique<shell::LoginDialog>(*registry_, *db_);
        login_->show();
        QCoreApplication::processEvents();
        return login_.get();
    }

    QComboBox* firmCodeCombo() const { return childNamed<QComboBox>(login_.get(), u"firmCodeCombo"_s); }
    QLineEdit* userNameEdit() const { return childNamed<QLineEdit>(login_.get(), u"userNameEdit"_s); }
    QLineEdit* passwordEdit() const { return childNamed<QLineEdit>(login_.get(), u"passwordEdit"_s); }
    QCheckBox* rememberCheck() const { return childNamed<QCheckBox>(login_.get(), u"rememberCheck"_s); }
    QPushButton* okButton() const { return childNamed<QPushButton>(login_.get(), u"okButton"_s); }

    // setEditText puts the text in the combo's editor even when it matches no listed firm, so an
    // unknown code such as "1" can be typed.
    void typeLogin(const QString& firm, const QString& user, const QString& password)
    {
        firmCodeCombo()->setEditText(firm);
        userNameEdit()->setText(user);
        passwordEdit()->setText(password);
    }

    // Signs in with the firm and user that the made data folder holds. It returns null if the
    // login was refused.
    shell::MainWindow* signIn()
    {
        showLogin();
        typeLogin(u"01"_s, u"admin"_s, u"1234"_s);
        QTest::mouseClick(okButton(), Qt::LeftButton);
        return login_->mainWindow();
    }

    // Changes the signed-in user's YONETICI value in the registry and commits it; a null QVariant
    // stores an empty value.
    void setAdministrator(const QVariant& value)
    {
        fb::Dataset* users = registry_->users;
        users->open();
        // Moves to the "admin" row, which the made registry contains.
        users->locate(u"KULLANICI_ADI"_s, u"admin"_s);
        users->edit();
        users->field(u"YONETICI"_s).setValue(value);
        users->post();
        registry_->transaction->commit();
        users->close();
        // The signInUsers dataset is refreshed so that it reads the committed value rather than
        // the one it loaded at sign-in.
        registry_->signInUsers->refresh();
    }

private slots:
    // Runs before each test and builds new state, so no test sees another's windows, files or
    // answers.
    void init()
    {
        // In test mode, MessageBox and Desktop record their calls instead of showing or opening
        // anything; the tests read these records through shown() and opened().
        MessageBox::setTestMode(true);
        kit::Desktop::setTestMode(true);
        caps_.on.reset();
        caps_.toggles = 0;
        kit::CapsLock::setCurrent(&caps_);
        // A Shift key that is never held, so saved grid layouts are loaded unless a test replaces
        // this function.
        shell::MainWindow::shiftHeld = [] { return false; };
        folder_ = std::make_unique<testsupport::TempDataFolder>();
        // Must come before the databases and dialogs are made, since they find their settings
        // under the program folder.
        kit::setProgramFolder(folder_->root());
        registry_ = std::make_unique<data::RegistryDatabase>();
        db_ = std::make_unique<data::FirmDatabase>();
    }

    // Runs after each test. It frees the main windows, then the login, closes both databases, and
    // only then removes the folder holding their files.
    void cleanup()
    {
        // Main windows, shown or closed and awaiting deletion, go before the databases they use.
        // Deleting one frees its own windows (menus) too, so they are watched, not listed bare.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == u"mainWindow"_s)
                windows << w;
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        login_.reset();
        // Both databases are closed before their objects are destroyed, and folder_ is reset last,
        // so the files are no longer open when the folder is removed.
        db_->close();
        registry_->database->close();
        db_.reset();
        registry_.reset();
        folder_.reset();
    }

    // --- login

    void loginSaysWhenCapsLockIsOn()
    {
        // Passwords are case-sensitive and the program turns Caps Lock on at every start.
        caps_.on = true;
        // `on` is true before the dialog is shown, so the hint must be visible at once.
        showLogin();
        auto* hint = childNamed<QLabel>(login_.get(), u"capsLockLabel"_s);
        QVERIFY(hint->isVisible());
        QCOMPARE(hint->text(), u"Caps Lock açık"_s);
        caps_.on = false;
        // The hint does not change in the same call that changes `on`, so the check is retried
        // until the label hides or the wait runs out.
        QTRY_VERIFY(!hint->isVisible());
    }

    // Rows for a login remembered with ANIMSA=True, and for settings that have the other keys but
    // no ANIMSA key at all.
    void rememberedLoginFillsTheWindow_data()
    {
        QTest::addColumn<QString>("remember");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("focused");
        QTest::newRow("remembered") << u"True"_s << true << u"okButton"_s;
        // A null string marks the row where the ANIMSA key is left out; an empty one would still
        // be written.
        QTest::newRow("ANIMSA missing") << QString() << false << u"firmCodeCombo"_s;
    }

    void rememberedLoginFillsTheWindow()
    {
        QFETCH(QString, remember);
        QFETCH(bool, ticked);
        QFETCH(QString, focused);
        QList<QPair<QString, QString>> keys{{u"FIRMA"_s, u"01"_s},
                                            {u"KULLANICI"_s, u"admin"_s},
                                            {u"SIFRE"_s, platform::encodePassword(u"1234"_s)}};
        // ANIMSA goes first and only when the row gives a value, so the "ANIMSA missing" row
        // writes just FIRMA, KULLANICI and SIFRE.
        if (!remember.isNull())
            keys.prepend({u"ANIMSA"_s, remember});
        writeLoginSettings(keys);
        auto* login = showLogin();
        // Index 0 shows that "01" was loaded into the combo's list from the registry, not only
        // typed into its editor.
        QCOMPARE(firmCodeCombo()->findText(u"01"_s), 0); // the firm list from the registry
        QCOMPARE(firmCodeCombo()->currentText(), u"01"_s);
        QCOMPARE(userNameEdit()->text(), u"admin"_s);
        QCOMPARE(passwordEdit()->text(), u"1234"_s);
        QCOMPARE(rememberCheck()->isChecked(), ticked);
        login->activateWindow();
        // An editable combo gives focus to its inner editor, so when the combo should have focus,
        // the name compared is that of its focusWidget().
        QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
                 focused == u"firmCodeCombo"_s ? firmCodeCombo()->focusWidget()->objectName() : focused);
        // Only a remembered login puts focus on "Tamam", so Enter there is only tried in that row.
        if (ticked) { // Enter on "Tamam" signs in at once
            QTest::keyClick(okButton(), Qt::Key_Return);
            QVERIFY(login->mainWindow());
        }
    }

    void successfulLoginRemembersTheLoginOnRequest_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::newRow("remember") << true;
        QTest::newRow("do not remember") << false;
    }

    // A successful login writes all four ACILIS keys either way. When "remember" is off, ANIMSA is
    // "False" and the other three are empty.
    void successfulLoginRemembersTheLoginOnRequest()
    {
        QFETCH(bool, ticked);
        showLogin();
        typeLogin(u"01"_s, u"admin"_s, u"1234"_s);
        rememberCheck()->setChecked(ticked);
        QTest::mouseClick(okButton(), Qt::LeftButton);
        QVERIFY(login_->mainWindow());
        QCOMPARE(login_->result(), int(QDialog::Accepted));
        platform::IniFile ini(loginSettingsPath());
        QCOMPARE(ini.keys(u"ACILIS"_s), (QStringList{u"ANIMSA"_s, u"FIRMA"_s, u"KULLANICI"_s, u"SIFRE"_s}));
        QCOMPARE(ini.readString(u"ACILIS"_s, u"ANIMSA"_s), ticked ? u"True"_s : u"False"_s);
        // The default "?" tells a key that is missing apart from a key written with an empty
        // value; with "do not remember", the expected value is empty, not "?".
        QCOMPARE(ini.readString(u"ACILIS"_s, u"FIRMA"_s, u"?"_s), ticked ? u"01"_s : QString());
        QCOMPARE(ini.readString(u"ACILIS"_s, u"KULLANICI"_s, u"?"_s), ticked ? u"admin"_s : QString());
        QCOMPARE(ini.readString(u"ACILIS"_s, u"SIFRE"_s, u"?"_s),
                 ticked ? platform::encodePassword(u"1234"_s) : QString());
        QVERIFY(db_->isOpen());
        // After sign-in, signInUsers is positioned on the user who signed in.
        QCOMPARE(registry_->signInUsers->field(u"KULLANICI_ADI"_s).asString(), u"admin"_s);
    }

    // Each row gives what is typed, the single message expected, whether it carries the error
    // icon, and which field gets focus afterwards.
    void refusedLogins_data()
    {
        QTest::addColumn<QString>("firm");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("errorIcon");
        QTest::addColumn<QString>("focus");
        // "1" is not "01", so a firm code must match exactly.
        QTest::newRow("firm code") << u"1"_s << u"admin"_s << u"1234"_s << u"Firma kodu bulunamadı !"_s << false
                                   << u"firmCodeCombo"_s;
        QTest::newRow("empty user") << u"01"_s << QString() << u"1234"_s << u"Kullanıcı adını yazınız !"_s << false
                                    << u"userNameEdit"_s;
        QTest::newRow("empty password") << u"01"_s << u"admin"_s << QString() << u"Şifreyi yazınız !"_s << false
                                        << u"passwordEdit"_s;
        // "Admin" is refused although "admin" exists, so user names are compared with case; wrong
        // names and passwords use the error icon, while empty fields and an unknown firm only
        // warn.
        QTest::newRow("user case") << u"01"_s << u"Admin"_s << u"1234"_s << u"Yanlış Kullanıcı Adı"_s << true
                                   << u"userNameEdit"_s;
        QTest::newRow("password") << u"01"_s << u"admin"_s << u"12345"_s << u"Yanlış Şifre"_s << true
                                  << u"passwordEdit"_s;
    }

    void refusedLogins()
    {
        QFETCH(QString, firm);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(bool, errorIcon);
        QFETCH(QString, focus);
        showLogin();
        login_->activateWindow();
        typeLogin(firm, user, password);
        QTest::mouseClick(okButton(), Qt::LeftButton);
        QVERIFY(!login_->mainWindow());
        // Exactly one message: a refused login stops at the first check that fails.
        QCOMPARE(MessageBox::shown().size(), 1);
        QCOMPARE(MessageBox::shown().last().text, message);
        QCOMPARE(MessageBox::shown().last().caption, u"Uyarı"_s);
        QCOMPARE(MessageBox::shown().last().icon, errorIcon ? MessageBox::Icon::Error : MessageBox::Icon::Warning);
        QWidget* expected = childNamed(login_.get(), focus);
        // The focused field may be a child of the expected one, as with the firm combo's editor.
        QVERIFY(expected->hasFocus() || expected->isAncestorOf(QApplication::focusWidget()));
        // A refused login writes no settings file.
        QVERIFY(!QFile::exists(loginSettingsPath()));
    }

    // A second "admin" row with password "ikinci" is added. The login with that password is still
    // refused as a wrong password, so only the first row with the name is compared.
    void firstOfTwoSameNamedUsersIsCompared()
    {
        showLogin();
        fb::Dataset* users = registry_->users;
        users->open();
        users->append();
        users->field(u"KULLANICI_ADI"_s).setString(u"admin"_s);
        users->field(u"SIFRE"_s).setString(u"ikinci"_s);
        users->post();
        // Committed before the login is tried, so the dialog's reading of the registry can see the
        // new row.
        registry_->transaction->commit();
        users->close();
        typeLogin(u"01"_s, u"admin"_s, u"ikinci"_s);
        QTest::mouseClick(okButton(), Qt::LeftButton);
        QVERIFY(!login_->mainWindow());
        QCOMPARE(MessageBox::shown().last().text, u"Yanlış Şifre"_s);
    }

    // The registry is changed directly, before the login opens it, to hold two firms with code
    // "01"; the login then names the shared code and lists both.
    void firmCodesThatSeveralFirmsShareAreNamedAtTheLogin()
    {
        // A registry from before codes were kept unique, holding "01" twice.
        {
            // This connection lives only inside the braces and is closed there, before showLogin
            // opens the same registry file.
            fb::Database registry;
            registry.setDatabaseName(folder_->made().registryFile);
            registry.open();
            for (const QString& sql : {u"alter table firma_tanim drop constraint uq_firma_tanim_kodu"_s,
                                       u"delete from sema_surumu"_s,
                                       u"insert into firma_tanim (id, firma_kodu, unvani) values (900, '01', 'İkinci')"_s})
                testsupport::executeCommitted(&registry, sql);
        }
        showLogin();
        // The named code comes first in the message; the QVERIFY2 text shows the actual message if
        // it does not.
        QVERIFY(MessageBox::shown().size() > 0);
        QVERIFY2(MessageBox::shown().last().text.startsWith(u"Birden çok firma aynı firma kodunu kullanıyor: 01."_s),
                 qPrintable(MessageBox::shown().last().text));
        QCOMPARE(firmCodeCombo()->count(), 2);
    }

    // The firm's database file is deleted after the registry lists the firm, so only signing in
    // can fail. The dialog stays open with a "Hata" message that names the firm's data path.
    void missingFirmDatabaseKeepsTheLoginOpen()
    {
        QVERIFY(QFile::remove(folder_->made().firmFile));
        showLogin();
        typeLogin(u"01"_s, u"admin"_s, u"1234"_s);
        QTest::mouseClick(okButton(), Qt::LeftButton);
        QVERIFY(!login_->mainWindow());
        QVERIFY(login_->isVisible());
        QCOMPARE(MessageBox::shown().last().caption, u"Hata"_s);
        QVERIFY(MessageBox::shown().last().text.contains(folder_->made().firmDataYol));
        QVERIFY(!QFile::exists(loginSettingsPath()));
    }

    void wrongDataFolderEndsTheProgram()
    {
        // Points the settings at a folder that does not exist, so opening the data fails as the
        // login starts.
        platform::IniFile(folder_->root() + u"/Ayarlar/Db_Ayar.ini"_s)
            .writeString(u"DB_YOL"_s, u"Veri Tabanı Yol"_s, u"/yok/klasor"_s);
        auto* login = showLogin();
        QVERIFY(login->startFailed());
        QCOMPARE(MessageBox::shown().size(), 1);
        QVERIFY(MessageBox::shown().first().text.contains(u"/yok/klasor/FIRMA.FDB"_s));
        // The dialog hides itself after the message rather than during show(), so the check is
        // retried.
        QTRY_VERIFY(!login->isVisible()); // closes itself; the program then ends
    }

    // Grows the settings file to one byte over IniFile::MaxFileSize. Appending keeps its existing
    // data-folder line in front, and the message states the size limit.
    void oversizedSettingsFileEndsTheProgramWithAClearMessage()
    {
        const QString settings = folder_->root() + u"/Ayarlar/Db_Ayar.ini"_s;
        QFile file(settings);
        QVERIFY(file.open(QIODevice::Append));
        QVERIFY(file.resize(platform::IniFile::MaxFileSize + 1)); // the data folder's line, then padding
        file.close();
        auto* login = showLogin();
        QVERIFY(login->startFailed());
        QCOMPARE(MessageBox::shown().size(), 1);
        QCOMPARE(MessageBox::shown().first().text, u"Ayar dosyası okunamadı: %1\nDosya bir ayar dosyası için "
                                                   u"fazla büyük (en çok 1 MB olabilir)."_s.arg(settings));
        QTRY_VERIFY(!login->isVisible());
    }

    // A second process holding the embedded registry makes the login fail at start, with a message
    // pointing to the database server.
    void registryHeldByAnotherProgramEndsTheProgramWithAClearMessage()
    {
        // Another program has the embedded registry open, as a second copy of this one would.
        QProcess other;
        // isql-fb opens the registry file as SYSDBA; if the tool cannot start, the test is skipped
        // rather than failed.
        other.start(u"isql-fb"_s, {u"-user"_s, u"SYSDBA"_s, folder_->made().registryFile});
        if (!other.waitForStarted())
            QSKIP("isql-fb is not installed");
        other.write("select 'hazir' from rdb$database;\n");
        // The registry counts as held once the query's answer "hazir" has been read. Reading stops
        // when it appears, or when no output arrives for ten seconds.
        while (!other.readAllStandardOutput().contains("hazir") && other.waitForReadyRead(10000)) {}

        auto* login = showLogin();
        QVERIFY(login->startFailed());
        QCOMPARE(MessageBox::shown().size(), 1);
        QVERIFY(MessageBox::shown().first().text.contains(u"veri tabanı sunucusunu kullanın"_s));
        // Closing its input ends the isql session, so the process exits and releases the file
        // before cleanup.
        other.closeWriteChannel();
        QVERIFY(other.waitForFinished(10000));
    }

    // The registry cannot be written: the program says so and ends; the firm's database cannot:
    // the login says so and stays, to be left with "Vazgeç" or another firm.
    void readOnlyDataIsNamedAtTheLogin_data()
    {
        // `registry` picks the file made read-only; `lead` is the start of the expected message.
        QTest::addColumn<bool>("registry");
        QTest::addColumn<QString>("lead");
        QTest::newRow("registry") << true << u"Firma kayıtları yazmaya açılamadı: veri klasörü"_s;
        QTest::newRow("firm database") << false << u"Firma veri tabanı yazmaya açılamadı."_s;
    }

    void readOnlyDataIsNamedAtTheLogin()
    {
        QFETCH(bool, registry);
        QFETCH(QString, lead);
        const QString file = registry ? folder_->made().registryFile : folder_->made().firmFile;
        testsupport::ReadOnlyFile readOnly(file);
        // Skipped when a read-only file cannot be made here, for example if the user can write
        // regardless of the file's mode.
        if (!readOnly.isMade())
            QSKIP("this machine cannot make a file read-only for this user");
        auto* login = showLogin();
        // With a read-only firm database the login still starts and refuses only the sign-in; with
        // a read-only registry it fails at start and closes.
        if (!registry) {
            QVERIFY(!login->startFailed());
            typeLogin(u"01"_s, u"admin"_s, u"1234"_s);
            QTest::mouseClick(okButton(), Qt::LeftButton);
            QVERIFY(!login->mainWindow());
            QVERIFY(login->isVisible());
        } else {
            QVERIFY(login->startFailed());
            QTRY_VERIFY(!login->isVisible()); // closes itself; the program then ends
        }
        const QString text = MessageBox::shown().last().text;
        QVERIFY2(text.startsWith(lead), qPrintable(text));
        // Both messages say that the file is read-only and name it.
        QVERIFY2(text.contains(u"salt okunur"_s) && text.contains(file), qPrintable(text));
    }

    // Return and Down move to the next field and Up to the previous one; Return in the password
    // field signs in.
    void keyboardMovesBetweenFields()
    {
        auto* login = showLogin();
        login->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(login));
        auto focused = [] { return QApplication::focusWidget(); };
        firmCodeCombo()->setFocus();
        QTest::keyClick(focused(), Qt::Key_Return);
        QCOMPARE(focused(), userNameEdit());
        QTest::keyClick(focused(), Qt::Key_Up);
        // Up from the user name goes to the firm combo, whose inner editor may hold the focus.
        QVERIFY(firmCodeCombo()->isAncestorOf(focused()) || focused() == firmCodeCombo());
        userNameEdit()->setFocus();
        QTest::keyClick(focused(), Qt::Key_Down);
        QCOMPARE(focused(), passwordEdit());
        QTest::keyClick(focused(), Qt::Key_Up);
        QCOMPARE(focused(), userNameEdit());
        QTest::keyClick(focused(), Qt::Key_Return);
        QCOMPARE(focused(), passwordEdit());
        typeLogin(u"01"_s, u"admin"_s, u"1234"_s);
        QTest::keyClick(passwordEdit(), Qt::Key_Return); // Enter in the password signs in
        QVERIFY(login->mainWindow());
    }

    // Both links go through kit::Desktop, whose record holds two URLs. The mail link is second,
    // and its decoded query carries the program's version.
    void makerLinksOpenTheDesktopsPrograms()
    {
        auto* login = showLogin();
        QTest::mouseClick(childNamed<QLabel>(login, u"webLink"_s), Qt::LeftButton);
        QTest::mouseClick(childNamed<QLabel>(login, u"mailLink"_s), Qt::LeftButton);
        QCOMPARE(kit::Desktop::opened().size(), 2);
        QCOMPARE(kit::Desktop::opened()[1].scheme(), u"mailto"_s);
        QVERIFY(kit::Desktop::opened()[1].query(QUrl::FullyDecoded).contains(u"Sürüm 1.0.3"_s));
    }

    // --- main window

    void mainWindowOpensOnTheMovementsTab()
    {
        // Caps Lock reported as off means the program should switch it on once, which the check at
        // the end of this test expects.
        caps_.on = false;
        shell::MainWindow* main = signIn();
        QVERIFY(main);
        QCOMPARE(main->objectName(), u"mainWindow"_s);
        QCOMPARE(pages(main)->currentWidget()->objectName(), u"movementsPage"_s);
        // The tab bar is hidden; pages are changed through the tree, the top bar and the page
        // buttons.
        QVERIFY(!pages(main)->tabBar()->isVisible());
        QCOMPARE(navigationTree(main)->currentItem()->text(0), u"Müvekkiller"_s);
        fb::Dataset* filter = filterRecord(main);
        QVERIFY(filter);
        QVERIFY(filter->isOpen());
        // The filter record starts with KAPANDI "False", so the listings begin without closed
        // files.
        QCOMPARE(filter->field(u"KAPANDI"_s).asString(), u"False"_s);
        QVERIFY(db_->references.staff->isOpen());
        QVERIFY(db_->clients.groups->isOpen());
        QCOMPARE(main->windowTitle(), u"Tirvo Yazılım - Müvekkil Hesap Takip 1.0.3"_s);
        QCOMPARE(caps_.toggles, 1);
        // The first page has no back button target and the last has no forward target, so both
        // buttons are disabled.
        QVERIFY(!pageButton(main, u"clientsPage"_s, u"backButton"_s)->isEnabled());
        QVERIFY(!pageButton(main, u"movementsPage"_s, u"forwardButton"_s)->isEnabled());
    }

    // The main window takes the screen's whole work area, cannot be resized, and returns to its
    // place when moved.
    void windowFillsTheWorkAreaAndStaysInPlace()
    {
        shell::MainWindow* main = signIn();
        const QRect area = main->screen()->availableGeometry();
        QCOMPARE(main->size(), area.size());
        QCOMPARE(main->minimumSize(), main->maximumSize()); // not resizable by the user
        const QPoint placed = main->pos();
        main->move(placed + QPoint(40, 30)); // a drag of the title bar
        QCoreApplication::processEvents();
        // A move of 40 by 30 must be undone to within 8 pixels, which allows for the window frame.
        QVERIFY((main->pos() - placed).manhattanLength() <= 8); // back, give or take the frame
    }

    void capsLockAlreadyOnIsLeftAlone()
    {
        caps_.on = true;
        QVERIFY(signIn());
        QCOMPARE(caps_.toggles, 0);
    }

    // Each row names a tree item, the page that should be current after activating it, the start
    // of any message, and the URL scheme that should be opened, if any.
    void treeActions_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("opened");
        QTest::newRow("clients") << u"Müvekkiller"_s << u"clientsPage"_s << QString() << QString();
        QTest::newRow("files") << u"Dosyalar"_s << u"caseFilesPage"_s << QString() << QString();
        QTest::newRow("movements") << u"İşlemler"_s << u"movementsPage"_s << QString() << QString();
        QTest::newRow("web") << u"Tirvo Yazılım Web Sayfası ..."_s << u"movementsPage"_s << QString() << u"http"_s;
        QTest::newRow("mail") << u"Tirvo Yazılım'a E-Mail Gönder ..."_s << u"movementsPage"_s << QString()
                              << u"mailto"_s;
        // The message ends with "\r" and then the program folder with a trailing "/", which
        // treeActions appends to the text before comparing.
        QTest::newRow("folder") << u"Programın Çalıştığı Klasör"_s << u"movementsPage"_s
                                << u"Programın Çalıştığı Klasör :\r"_s << u"file"_s;
        // These items neither change the page nor show or open anything when activated.
        for (const QString& none : {u"Ayarlar"_s, u"Yardım"_s, u"Programdan Çıkış"_s,
                                    u"Tirvo Müvekkil Hesap Takip 1.0.3"_s})
            QTest::newRow(qPrintable(none)) << none << u"movementsPage"_s << QString() << QString();
    }

    void treeActions()
    {
        QFETCH(QString, item);
        QFETCH(QString, page);
        QFETCH(QString, message);
        QFETCH(QString, opened);
        shell::MainWindow* main = signIn();
        QTreeWidget* tree = navigationTree(main);
        const auto items = tree->findItems(item, Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(items.size(), 1);
        tree->setCurrentItem(items.first());
        // Return on the current item activates it, as a double-click would.
        QTest::keyClick(tree, Qt::Key_Return);
        QCOMPARE(pages(main)->currentWidget()->objectName(), page);
        // A row without a message expects no message box at all.
        QCOMPARE(MessageBox::shown().isEmpty(), message.isEmpty());
        if (!message.isEmpty()) {
            QCOMPARE(MessageBox::shown().last().text, message + folder_->root() + u'/');
            QCOMPARE(MessageBox::shown().last().caption, u"Bilgi"_s);
        }
        QCOMPARE(kit::Desktop::opened().isEmpty(), opened.isEmpty());
        if (!opened.isEmpty())
            QVERIFY(kit::Desktop::opened().last().scheme().startsWith(opened));
    }

    void aboutWindowFromTheTreeAndTheBar()
    {
        shell::MainWindow* main = signIn();
        bool seen = false;
        // Closes the about window with its close button as soon as it opens, and notes whether it
        // had the expected name, title and button.
        onNextModal([&](QWidget* w) {
            auto* close = w->findChild<QPushButton*>(u"closeButton"_s);
            seen = w->objectName() == u"aboutDialog"_s && w->windowTitle() == u"Hakkında"_s && close;
            QTest::mouseClick(close, Qt::LeftButton);
        });
        QTest::mouseClick(childNamed<QToolButton>(main, u"aboutButton"_s), Qt::LeftButton);
        QVERIFY(seen);
        // The window is deleted only after it closes, so the check is retried until it is gone.
        QTRY_VERIFY(!main->findChild<QDialog*>(u"aboutDialog"_s)); // freed on close
        seen = false;
        onNextModal([&](QWidget* w) {
            seen = w->objectName() == u"aboutDialog"_s;
            // Escape closes the about window as well as its button does.
            QTest::keyClick(w, Qt::Key_Escape);
        });
        doubleClickTreeItem(main, u"Hakkında"_s);
        QVERIFY(seen);
        QTRY_VERIFY(!main->findChild<QDialog*>(u"aboutDialog"_s));
    }

    void exitAsksFirst()
    {
        // A QPointer becomes null when the window is deleted, which the final check waits for.
        QPointer<shell::MainWindow> main = signIn();
        // The queued answer is given to the next question, so "No" keeps the program running.
        MessageBox::queueAnswer(MessageBox::No);
        QTest::mouseClick(childNamed<QToolButton>(main, u"exitButton"_s), Qt::LeftButton);
        QCOMPARE(MessageBox::shown().last().text, u"Programdan çıkmak istiyor musunuz ?"_s);
        QCOMPARE(MessageBox::shown().last().icon, MessageBox::Icon::Information);
        QVERIFY(main->isVisible());
        QVERIFY(db_->isOpen());

        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        // Esc while a listing is still loading stops it and asks nothing.
        testsupport::addDailyMovements(db_->database, 1, 400, u"2010-01-01"_s);
        QTest::mouseClick(pageButton(main, u"movementsPage"_s, u"allButton"_s), Qt::LeftButton);
        QVERIFY(db_->movements.list->isLoading());
        const auto asked = MessageBox::shown().size();
        // Escape stops the loading listing, and no exit question is asked.
        QTest::keyClick(navigationTree(main), Qt::Key_Escape);
        QVERIFY(!db_->movements.list->isLoading());
        QCOMPARE(MessageBox::shown().size(), asked);

        MessageBox::queueAnswer(MessageBox::Yes);
        QTest::keyClick(navigationTree(main), Qt::Key_Escape); // Esc anywhere in the window
        // Answering "Yes" deletes the main window and closes the firm database.
        QTRY_VERIFY(!main);
        QVERIFY(!db_->isOpen());
    }

    // Only the exact text "True" makes a user an administrator; other cases of the word, "False"
    // and a null value all refuse.
    void administratorCheckReadsTheFlagAfresh_data()
    {
        QTest::addColumn<QVariant>("flag");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("True") << QVariant(u"True"_s) << true;
        QTest::newRow("true") << QVariant(u"true"_s) << false;
        QTest::newRow("TRUE") << QVariant(u"TRUE"_s) << false;
        QTest::newRow("False") << QVariant(u"False"_s) << false;
        QTest::newRow("empty/null") << QVariant() << false;
    }

    void administratorCheckReadsTheFlagAfresh()
    {
        QFETCH(QVariant, flag);
        QFETCH(bool, allowed);
        shell::MainWindow* main = signIn();
        // Before the change the made "admin" user is an administrator.
        QVERIFY(kit::checkAdministrator(main, *registry_));
        setAdministrator(flag);
        QCOMPARE(kit::checkAdministrator(main, *registry_), allowed);
        if (!allowed) {
            QCOMPARE(MessageBox::shown().last().text, u"Giriş Yetkiniz Yok !"_s);
            QCOMPARE(MessageBox::shown().last().caption, u"Uyarı"_s);
            QCOMPARE(MessageBox::shown().last().icon, MessageBox::Icon::Warning);
        }
        // The administrator-only items of the tree and the "Tanımlar" menu ask first, then open
        // their window.
        const QList<QPair<QString, std::function<void()>>> items{
            {u"usersDialog"_s, [&] { doubleClickTreeItem(main, u"Kullanıcılar"_s); }},
            {u"firmsDialog"_s, [&] { doubleClickTreeItem(main, u"Büro Bilgisi"_s); }},
            {u"usersDialog"_s, [&] { childNamed<QAction>(main, u"usersAction"_s)->trigger(); }},
            {u"firmsDialog"_s, [&] { childNamed<QAction>(main, u"firmsAction"_s)->trigger(); }}};
        // Each of the four ways in must ask the administrator check first. When allowed, it opens
        // the named window, which is closed at once; when refused, it opens nothing and shows
        // exactly one message.
        for (const auto& [window, open] : items) {
            // Messages are cleared for each item, so the count refers to that item alone.
            MessageBox::clearShown();
            QString opened;
            if (allowed)
                onNextModal([&opened](QWidget* w) {
                    opened = w->objectName();
                    childNamed<QPushButton>(w, u"closeButton"_s)->click();
                });
            open();
            QCOMPARE(opened, allowed ? window : QString());
            QCOMPARE(MessageBox::shown().size(), allowed ? 0 : 1);
        }
    }

    // Closing the main window saves the clients grid's layout to GrdMuvekkil; with Shift held at
    // sign-in, the designed layout is shown and the saved file is kept unchanged.
    void gridLayoutsAreKeptUnlessShiftIsHeld()
    {
        const QString file = folder_->root() + u"/Ayarlar/GrdMuvekkil"_s;
        auto clientsGrid = [](shell::MainWindow* main) {
            return childNamed<grid::DataGrid>(childNamed(main, u"clientsPage"_s), u"clientsGrid"_s);
        };
        shell::MainWindow* main = signIn();
        clientsGrid(main)->setColumnVisible(u"TEL"_s, false);
        main->close();
        // The file is written when the window closes, after TEL was hidden.
        QVERIFY(QFile::exists(file));
        const QByteArray saved = [&] { QFile f(file); f.open(QIODevice::ReadOnly); return f.readAll(); }();

        // Shift held: the designed layout is shown, and the file is left as it was.
        shell::MainWindow::shiftHeld = [] { return true; };
        // Signing in again makes a new main window, which takes its layout according to shiftHeld.
        main = signIn();
        QVERIFY(clientsGrid(main)->isColumnVisible(u"TEL"_s));
        clientsGrid(main)->setColumnVisible(u"GSM"_s, false);
        main->close();
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Hiding GSM while Shift was held did not rewrite the file.
        QCOMPARE(f.readAll(), saved);

        // Without Shift the saved layout comes back.
        shell::MainWindow::shiftHeld = [] { return false; };
        main = signIn();
        // The saved layout, with TEL hidden, is loaded again.
        QVERIFY(!clientsGrid(main)->isColumnVisible(u"TEL"_s));
    }

    void leavingATabClosesItsListAndTheFilterRecord()
    {
        shell::MainWindow* main = signIn();
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        auto* clientsButton = childNamed<QToolButton>(main, u"clientsButton"_s);
        QTest::mouseClick(clientsButton, Qt::LeftButton);
        QWidget* clientsPage = childNamed(main, u"clientsPage"_s);
        QCOMPARE(pages(main)->currentWidget(), clientsPage);
        // Entering the clients tab puts focus on its "new" button.
        QVERIFY(childNamed<QPushButton>(clientsPage, u"newButton"_s)->hasFocus());
        QVERIFY(filterRecord(main)->isOpen());
        navigationTree(main)->setFocus();
        // Moving focus out of the tab closes the filter record.
        QVERIFY(!filterRecord(main)->isOpen());
        // The page buttons go clients → case files → movements and back.
        QTest::mouseClick(clientsButton, Qt::LeftButton);
        QTest::mouseClick(pageButton(main, u"clientsPage"_s, u"forwardButton"_s), Qt::LeftButton);
        QCOMPARE(pages(main)->currentWidget()->objectName(), u"caseFilesPage"_s);
        QTest::mouseClick(pageButton(main, u"caseFilesPage"_s, u"forwardButton"_s), Qt::LeftButton);
        QCOMPARE(pages(main)->currentWidget()->objectName(), u"movementsPage"_s);
        QTest::mouseClick(pageButton(main, u"movementsPage"_s, u"backButton"_s), Qt::LeftButton);
        QTest::mouseClick(pageButton(main, u"caseFilesPage"_s, u"backButton"_s), Qt::LeftButton);
        QCOMPARE(pages(main)->currentWidget(), clientsPage);
    }

    // A double-click on a client opens the case files tab filtered to that client's open files. A
    // double-click on a file opens the movements tab filtered to it.
    void doubleClicksLeadFromAClientToItsFilesAndFromAFileToItsMovements()
    {
        shell::MainWindow* main = signIn();
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        {
            // The rows are inserted and committed in one transaction before the clients listing is
            // opened.
            fb::Transaction tr(db_->database);
            fb::Statement s(db_->database, &tr);
            for (const QString& row : {u"insert into muvekkil (id, adi_unvani) values (1, 'Ali Veli')"_s,
                                       u"insert into muvekkil (id, adi_unvani) values (2, 'Ali Velioğlu')"_s,
                                       u"insert into muvekkil (id, adi_unvani) values (3, 'Cem Ak')"_s,
                                       u"insert into dosya (id, dosya_no, muvekkil_id) values (1, '2024/5', 1)"_s,
                                       u"insert into dosya (id, dosya_no, muvekkil_id) values (2, '2024/6', 3)"_s,
                                       u"insert into dosya (id, dosya_no, muvekkil_id, kapandi) "
                                       u"values (3, '2024/7', 2, 'True')"_s}) {
                s.setSql(row);
                s.execute();
            }
            tr.commit();
        }
        auto gridOf = [main](const QString& page, const QString& grid) {
            return childNamed<grid::DataGrid>(childNamed(main, page), grid);
        };
        QTest::mouseClick(childNamed<QToolButton>(main, u"clientsButton"_s), Qt::LeftButton);
        // Client 1, "Ali Veli", becomes the current row so that its double-click can be sent.
        QVERIFY(db_->clients.list->locateKey(1));
        emit gridOf(u"clientsPage"_s, u"clientsGrid"_s)->rowDoubleClicked(db_->clients.list->currentRow());

        // The client's open files, its name in the name field.
        QWidget* caseFilesPage = childNamed(main, u"caseFilesPage"_s);
        QCOMPARE(pages(main)->currentWidget(), caseFilesPage);
        QCOMPARE(childNamed<QLineEdit>(caseFilesPage, u"nameFilterEdit"_s)->text(), u"Ali Veli"_s);
        fb::Dataset* files = db_->caseFiles.list;
        // Only 2024/5 is listed: 2024/6 belongs to Cem Ak, and 2024/7 belongs to "Ali Velioğlu",
        // whose name starts with "Ali Veli" but whose file is closed.
        QCOMPARE(files->rowCount(), 1);
        QCOMPARE(files->field(u"DOSYA_NO"_s).asString(), u"2024/5"_s);

        emit gridOf(u"caseFilesPage"_s, u"caseFilesGrid"_s)->rowDoubleClicked(files->currentRow());
        QCOMPARE(pages(main)->currentWidget()->objectName(), u"movementsPage"_s);
        // The movements filter receives the file number, and KAPANDI stays "False".
        QCOMPARE(filterRecord(main)->field(u"DOSYA_NO"_s).asString(), u"2024/5"_s);
        QCOMPARE(filterRecord(main)->field(u"KAPANDI"_s).asString(), u"False"_s);
    }

    void aTabEnteredFromTheTopBarStartsWithEmptyQueryFields()
    {
        // A name typed and queried on the clients tab, a message there, then the other tabs from
        // the top bar: the focus never left the tab, yet each starts empty and lists unfiltered.
        shell::MainWindow* main = signIn();
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        // Two clients with one file each, so an unfiltered listing shows 2 rows on both tabs.
        for (const QString& row : {u"insert into muvekkil (id, adi_unvani) values (1, 'Ali Veli')"_s,
                                   u"insert into muvekkil (id, adi_unvani) values (2, 'Cem Ak')"_s,
                                   u"insert into dosya (id, dosya_no, muvekkil_id) values (1, '2024/5', 1)"_s,
                                   u"insert into dosya (id, dosya_no, muvekkil_id) values (2, '2024/6', 2)"_s})
            testsupport::executeCommitted(db_->database, row);
        QTest::mouseClick(childNamed<QToolButton>(main, u"clientsButton"_s), Qt::LeftButton);
        QWidget* clientsPage = childNamed(main, u"clientsPage"_s);
        auto* name = childNamed<QLineEdit>(clientsPage, u"nameFilterEdit"_s);
        name->setFocus();
        testsupport::typeText(name, u"kimse"_s);
        QTest::mouseClick(childNamed<QPushButton>(clientsPage, u"queryButton"_s), Qt::LeftButton);
        QTest::mouseClick(childNamed<QPushButton>(clientsPage, u"editButton"_s), Qt::LeftButton);
        // "kimse" matches no client, so editing finds no record and says so.
        QCOMPARE(MessageBox::shown().last().text, u"Kayıt bulunumadı !"_s);

        QTest::mouseClick(childNamed<QToolButton>(main, u"caseFilesButton"_s), Qt::LeftButton);
        QVERIFY(childNamed<QLineEdit>(childNamed(main, u"caseFilesPage"_s), u"nameFilterEdit"_s)->text().isEmpty());
        // The case files tab starts with an empty name field and lists both files.
        QCOMPARE(db_->caseFiles.list->rowCount(), 2);
        QTest::mouseClick(childNamed<QToolButton>(main, u"movementsButton"_s), Qt::LeftButton);
        QVERIFY(childNamed<QLineEdit>(childNamed(main, u"movementsPage"_s), u"clientFilterEdit"_s)->text().isEmpty());
        QTest::mouseClick(childNamed<QToolButton>(main, u"clientsButton"_s), Qt::LeftButton);
        // Coming back to the clients tab clears the earlier "kimse" and lists both clients again.
        QVERIFY(name->text().isEmpty());
        QCOMPARE(db_->clients.list->rowCount(), 2);
    }

    // Escape that only closes the combo's drop-down neither asks to exit nor closes the window;
    // Escape that nothing else handles still asks.
    void escThatClosesADropDownDoesNothingElse()
    {
        shell::MainWindow* main = signIn();
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        QTest::mouseClick(childNamed<QToolButton>(main, u"caseFilesButton"_s), Qt::LeftButton);
        auto* closed = childNamed<QComboBox>(childNamed(main, u"caseFilesPage"_s), u"closedFilterCombo"_s);
        closed->setFocus();
        const auto asked = MessageBox::shown().size();
        // Tried five times, so an Escape left over from an earlier drop-down closing would also
        // show up as a question.
        for (int i = 0; i < 5; ++i) {
            closed->showPopup();
            QTRY_VERIFY(QApplication::activePopupWidget());
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            QTRY_VERIFY(!QApplication::activePopupWidget());
            // A short wait lets the closed drop-down's events be handled before the next round.
            QTest::qWait(20);
        }
        QCOMPARE(MessageBox::shown().size(), asked);
        QVERIFY(main->isVisible());
        // Esc that nothing else takes still asks.
        MessageBox::queueAnswer(MessageBox::No);
        QTest::keyClick(closed, Qt::Key_Escape);
        QCOMPARE(MessageBox::shown().size(), asked + 1);
        QCOMPARE(MessageBox::shown().last().text, u"Programdan çıkmak istiyor musunuz ?"_s);
    }

    // --- several workstations

    void twoWorkstationsShareADataFolderOnTheServer()
    {
        // The steps of the server setup: a data folder made on the server machine, each
        // workstation's settings pointed at it by the setup tool, both signed in.
        if (!testsupport::FirebirdServer::isInstalled())
            QSKIP("the Firebird server package is not installed");
        // Skipped when the Firebird server is not installed; otherwise a server is started for
        // this test.
        testsupport::FirebirdServer server;
        const QString onServer = testsupport::createServerDataFolder(server).onServer;

        // Each workstation has its own settings folder, registry, firm database and login. Members
        // are destroyed in reverse order, so the login goes before the databases.
        struct Workstation {
            QString folder;
            data::RegistryDatabase registry;
            data::FirmDatabase db;
            std::unique_ptr<shell::LoginDialog> login;
        };
        Workstation first, second;
        for (Workstation* w : {&first, &second}) {
            w->folder = folder_->root() + (w == &first ? u"/first"_s : u"/second"_s);
            // The setup tool writes this workstation's settings to point at the server's data
            // folder; it must exit with 0.
            QCOMPARE(QProcess::execute(QString::fromUtf8(TIRVO_SETUP_TOOL),
                                       {u"--ayarlar"_s, w->folder + u"/Ayarlar"_s, u"--sunucu"_s, onServer}),
                     0);
            // Set before the dialog is made, so this workstation's login reads the settings just
            // written.
            kit::setProgramFolder(w->folder);
            w->login = std::make_unique<shell::LoginDialog>(w->registry, w->db);
            w->login->show();
            QCoreApplication::processEvents();
            childNamed<QComboBox>(w->login.get(), u"firmCodeCombo"_s)->setEditText(u"01"_s);
            childNamed<QLineEdit>(w->login.get(), u"userNameEdit"_s)->setText(u"admin"_s);
            childNamed<QLineEdit>(w->login.get(), u"passwordEdit"_s)->setText(u"1234"_s);
            QTest::mouseClick(childNamed<QPushButton>(w->login.get(), u"okButton"_s), Qt::LeftButton);
            QVERIFY(w->login->mainWindow());
            // The firm database opened on each workstation is the one on the server.
            QCOMPARE(w->db.database->databaseName().left(onServer.size()), onServer);
        }

        fb::Dataset& added = *first.db.clients.record;
        // The record is prepared as a new client before it is edited and posted.
        kit::prepareRecord(added, kit::RecordMode::New);
        added.edit();
        added.field(u"ADI_UNVANI"_s).setString(u"Sunucu Müvekkili"_s);
        added.post();
        // commitRetaining makes the row visible to other connections while keeping the transaction
        // open.
        first.db.cardTransaction->commitRetaining();

        QTest::mouseClick(childNamed<QToolButton>(second.login->mainWindow(), u"clientsButton"_s), Qt::LeftButton);
        fb::Dataset& listed = *second.db.clients.list;
        // The second workstation's clients listing, opened after the commit, finds the client that
        // the first one added.
        QVERIFY(listed.locate(u"ADI_UNVANI"_s, u"Sunucu Müvekkili"_s));

        // Each main window is deleted before its login and databases, as in cleanup.
        for (Workstation* w : {&first, &second}) {
            delete w->login->mainWindow();
            w->login.reset();
            w->db.close();
            w->registry.database->close();
        }
    }
};

// QTEST_MAIN makes a QApplication, which the dialogs and windows here need.
QTEST_MAIN(TestShell)
#include "test_shell.moc"
