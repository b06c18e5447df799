// The firm and user windows on real registries, driven by name and caption as a user would.
#include "Committed.h"
#include "ServerFirm.h"
#include "Modal.h"
#include "TempDataFolder.h"

#include "admin/FirmsDialog.h"
#include "admin/UsersDialog.h"
#include "data/DataFolder.h"
#include "data/NewFirmDatabase.h"
#include "data/RegistryDatabase.h"
#include "data/RegistrySchema.h"
#include "kit/AdministratorCheck.h"
#include "kit/ProgramInfo.h"
#include "kit/ProgramPaths.h"
#include "fb/Database.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "widgets/Application.h"
#include "widgets/MessageBox.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;
using admin::FirmsDialog;
using admin::UsersDialog;
using widgets::MessageBox;

namespace {

// Tests the firm and user administration dialogs against a fresh registry in a temporary data
// folder, finding buttons by object name and editors by their accessible name, the caption a user
// reads. Before each test, init makes a new folder and registry, signs in the folder's user,
// records message boxes instead of showing them, and fixes the firm dialog's clock at Noon;
// cleanup drops the registry before its folder. Each dialog runs modal through inWindow, with the
// test's steps run while it is up. Afterwards a test checks what a fresh read finds committed and
// which .FDB files lie in the data folder. Some tests open a second connection to the registry
// file to act as another workstation.
const QDateTime Noon(QDate(2026, 3, 4), QTime(12, 5, 9));

void click(QWidget* window, const QString& name)
{
    // The button is looked up by object name among all descendants. A missing or disabled button
    // fails the test here instead of silently clicking nothing.
    auto* button = window->findChild<QPushButton*>(name);
    QVERIFY2(button, qPrintable(name));
    QVERIFY2(button->isEnabled(), qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

// The editor whose caption is `caption`.
template <typename Editor = QLineEdit>
Editor* editor(QWidget* window, const QString& caption)
{
    // The first editor of type Editor whose accessibleName equals the caption is returned. QVERIFY
    // cannot be used in a function that returns a pointer, so a missing editor ends the run
    // through qFatal.
    for (Editor* e : window->findChildren<Editor*>())
        if (e->accessibleName() == caption)
            return e;
    qFatal("no editor captioned %s", qPrintable(caption));
}

void type(QWidget* window, const QString& caption, const QString& text)
{
    QLineEdit* e = editor(window, caption);
    // Selecting everything first makes the typed text replace what the editor holds rather than
    // being inserted at the cursor.
    e->selectAll();
    testsupport::typeText(e, text);
}

void showListPage(QWidget* window)
{
    // This moves the dialog's tab widget to its list page, as a user would while a record is still
    // being edited.
    auto* pages = window->findChild<QTabWidget*>(u"pages"_s);
    pages->setCurrentWidget(window->findChild<QWidget*>(u"listPage"_s));
}

bool inEditMode(QWidget* window)
{
    // Edit mode is read from four things at once: save and cancel are enabled, close is disabled,
    // and the definition page is current. If any one is out of step, the dialog does not count as
    // editing.
    return window->findChild<QPushButton*>(u"saveButton"_s)->isEnabled()
           && window->findChild<QPushButton*>(u"cancelButton"_s)->isEnabled()
           && !window->findChild<QPushButton*>(u"closeButton"_s)->isEnabled()
           && window->findChild<QTabWidget*>(u"pages"_s)->currentWidget()->objectName() == u"definitionPage"_s;
}

// The list as shown, row by row, without the picture column.
QList<QStringList> listed(QWidget* window)
{
    const QAbstractItemModel* model = window->findChild<QTableView*>(u"list"_s)->model();
    QList<QStringList> rows;
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList row;
        // Column 0, the picture column, is skipped. Each cell gives its display text, so a
        // password shows as one asterisk per character.
        for (int c = 1; c < model->columnCount(); ++c)
            row << model->index(r, c).data().toString();
        rows << row;
    }
    return rows;
}

void chooseRow(QWidget* window, int row)
{
    auto* list = window->findChild<QTableView*>(u"list"_s);
    // This moves the current index to column 1 of the row, and the change and delete buttons then
    // act on that row.
    list->setCurrentIndex(list->model()->index(row, 1));
}

// In test mode MessageBox records every box; this reads the newest one.
const MessageBox::Shown& lastMessage() { return MessageBox::shown().last(); }

QStringList firmFiles(const QString& folder)
{
    // The files are sorted by name so the result can be compared with a sorted expected list.
    return QDir(folder).entryList({u"*.FDB"_s, u"*.Fdb"_s}, QDir::Files, QDir::Name);
}

} // namespace

class TestAdmin : public QObject
{
    Q_OBJECT

private:
    // The temporary folder holds the registry's files; cleanup releases registry_ first.
    std::unique_ptr<testsupport::TempDataFolder> folder_;
    std::unique_ptr<data::RegistryDatabase> registry_;

    void signInAs(const QString& user)
    {
        // Closing and reopening the sign-in table lets it see rows committed since it was last
        // opened. locate then moves it to the user, and a missing user fails the test.
        registry_->signInUsers->close();
        registry_->signInUsers->open();
        QVERIFY(registry_->signInUsers->locate(u"KULLANICI_ADI"_s, user));
    }

    template <typename Window>
    void inWindow(const std::function<void(Window*)>& steps)
    {
        // whileModal calls the dialog's static open on this registry and runs the steps while that
        // window is modal. A false result fails the test.
        QVERIFY(testsupport::whileModal<Window>([this] { Window::open(nullptr, *registry_); }, steps));
    }

    QList<QStringList> committed(const QString& sql)
    {
        // This reads through the registry's own connection with committedRows, so pending edits
        // held by a dialog are not expected to show.
        return testsupport::committedRows(registry_->database, sql);
    }

    void commitSql(const QString& sql)
    {
        // Each call runs in a transaction of its own and commits at once. An error from execute
        // leaves as fb::Error before the commit, and tests catch it with QVERIFY_THROWS_EXCEPTION.
        fb::Transaction tr(registry_->database);
        fb::Statement s(registry_->database, &tr);
        s.setSql(sql);
        s.execute();
        tr.commit();
    }

    void addSecondAdministrator()
    {
        // This adds user "ikinci" with password "sifre" and the administrator flag. The
        // five-character password is why the list later shows "*****".
        commitSql(u"insert into kullanici (id, kullanici_adi, sifre, yonetici) "
                  u"values (gen_id(GEN_FIRMA_TANIM_ID, 1), 'ikinci', 'sifre', 'True')"_s);
    }

private slots:
    void init()
    {
        // Clearing the record lets lastMessage and shown().size() see only the boxes of this test.
        MessageBox::setTestMode(true);
        MessageBox::clearShown();
        // Every firm added reads this fixed time, so the expected database names are known in
        // advance.
        FirmsDialog::clock = [] { return Noon; };
        folder_ = std::make_unique<testsupport::TempDataFolder>();
        kit::setProgramFolder(folder_->root()); // the firm window reads Ayarlar/Db_Ayar.ini there
        registry_ = std::make_unique<data::RegistryDatabase>();
        // The registry is opened on the temporary data folder.
        registry_->open(folder_->folder());
        // The test signs in as the user the folder was made for, who is the only user and the only
        // administrator.
        signInAs(folder_->request().userName);
    }

    void cleanup()
    {
        // The registry goes first, while the folder's files still exist.
        registry_.reset();
        folder_.reset();
    }

    // --- firms

    void addedFirmsGetDatabasesOfTheirOwnEvenInOneSecond()
    {
        // The firm files from before, so only the new ones need naming.
        const QStringList before = firmFiles(folder_->folder());
        inWindow<FirmsDialog>([](FirmsDialog* w) {
            QCOMPARE(w->windowTitle(), u"Firma Bilgisi"_s);
            click(w, u"addButton"_s);
            QVERIFY(inEditMode(w));
            // Starting an add puts the focus on the code editor.
            QVERIFY(editor(w, u"Firma Kodu"_s)->hasFocus());
            type(w, u"Firma Kodu"_s, u"02"_s);
            type(w, u"Firma Ünvanı"_s, u"İkinci Büro"_s);
            click(w, u"saveButton"_s);
            QVERIFY(!inEditMode(w));
            QVERIFY(!w->findChild<QPushButton*>(u"saveButton"_s)->isEnabled());
            // Two more in the same second, the second begun while the first is still unsaved.
            click(w, u"addButton"_s);
            type(w, u"Firma Kodu"_s, u"03"_s);
            // Firm 03 is still being edited when the list page is shown and the next add starts
            // firm 04.
            showListPage(w);
            click(w, u"addButton"_s);
            type(w, u"Firma Kodu"_s, u"04"_s);
            click(w, u"saveButton"_s);
            // mid(1) skips row 0, the folder's first firm. Firm 03 is listed as saved with no
            // title, although only one save followed it. The names match the fixed clock's 2026,
            // 12, 05 and 09, and the last part steps to 10 and 11 for the two firms added in that
            // same second.
            QCOMPARE(listed(w).mid(1), (QList<QStringList>{{u"02"_s, u"İkinci Büro"_s, u"2026_12_05_09"_s},
                                                          {u"03"_s, u""_s, u"2026_12_05_10"_s},
                                                          {u"04"_s, u""_s, u"2026_12_05_11"_s}}));
            click(w, u"closeButton"_s);
            QVERIFY(!w->isVisible());
        });
        // The registry rows agree with the list, each data_yol being the name shown in the dialog.
        QCOMPARE(committed(u"select firma_kodu, data_yol from firma_tanim where firma_kodu <> '01' order by id"_s),
                 (QList<QStringList>{{u"02"_s, u"2026_12_05_09"_s},
                                     {u"03"_s, u"2026_12_05_10"_s},
                                     {u"04"_s, u"2026_12_05_11"_s}}));
        // There is one new database file per firm, named after its data_yol.
        QStringList expected = before + QStringList{u"2026_12_05_09.FDB"_s, u"2026_12_05_10.FDB"_s, u"2026_12_05_11.FDB"_s};
        expected.sort();
        QCOMPARE(firmFiles(folder_->folder()), expected);
        // What the login opens is an empty firm database.
        fb::Database firm;
        // Firm 03's database is opened the way the login finds it, and it has no clients.
        firm.setDatabaseName(data::firmDatabaseName(folder_->folder(), u"2026_12_05_10"_s));
        firm.open();
        QCOMPARE(testsupport::committedValues(&firm, u"select count(*) from muvekkil"_s), QStringList{u"0"_s});
    }

    void cancelledOrRefusedFirmLeavesNothing()
    {
        const QStringList before = firmFiles(folder_->folder());
        inWindow<FirmsDialog>([](FirmsDialog* w) {
            click(w, u"addButton"_s);
            // With an empty code the save is refused by a box that carries the program title as
            // caption and no icon, and the record stays in edit mode.
            click(w, u"saveButton"_s); // no code
            QCOMPARE(lastMessage().text, u"Firma kodu boş bırakılamaz"_s);
            QCOMPARE(lastMessage().caption, kit::ApplicationTitle);
            QCOMPARE(lastMessage().icon, MessageBox::Icon::None);
            QVERIFY(inEditMode(w));
            // Code 01 is already held by the folder's first firm.
            type(w, u"Firma Kodu"_s, u"01"_s); // the first firm's
            click(w, u"saveButton"_s);
            QCOMPARE(lastMessage().text,
                     u"\"01\" firma kodu başka bir firmada kullanılıyor !\nHer firmaya ayrı bir kod veriniz."_s);
            QVERIFY(inEditMode(w));
            type(w, u"Firma Kodu"_s, u"02"_s);
            // Cancelling after a valid code stores nothing.
            click(w, u"cancelButton"_s);
            QVERIFY(!inEditMode(w));
            QCOMPARE(listed(w).size(), 1);
            click(w, u"closeButton"_s);
        });
        // Only the folder's first firm is committed, and no file was made.
        QCOMPARE(committed(u"select count(*) from firma_tanim"_s), QList<QStringList>{{u"1"_s}});
        QCOMPARE(firmFiles(folder_->folder()), before);
    }

    void aSharedFirmCodeIsRefusedByTheRegistryAndNamedWhereItWasAlreadyHeld()
    {
        const QString copyOfTheFirst = u"insert into firma_tanim (id, firma_kodu, unvani) "
                                       u"values (gen_id(GEN_FIRMA_TANIM_ID, 1), '01', 'İkinci')"_s;
        // The registry itself refuses a second row with code 01 through its unique constraint.
        QVERIFY_THROWS_EXCEPTION(fb::Error, commitSql(copyOfTheFirst));
        // A registry from before codes were kept unique, already holding one code twice: nothing
        // is dropped, the code is named, and the rule comes once the firms are told apart.
        commitSql(u"alter table firma_tanim drop constraint uq_firma_tanim_kodu"_s);
        // With the constraint dropped and the recorded schema version cleared, the next open must
        // bring the schema up again while the registry holds code 01 twice.
        commitSql(u"delete from sema_surumu"_s);
        commitSql(copyOfTheFirst);
        registry_->open(folder_->folder());
        // That open names the duplicated code and keeps both rows.
        QCOMPARE(registry_->duplicateFirmCodes(), QStringList{u"01"_s});
        QCOMPARE(committed(u"select count(*) from firma_tanim"_s), QList<QStringList>{{u"2"_s}});
        // Once the firms have distinct codes, the next open reports no duplicates, reaches the
        // current schema version and refuses the duplicate again.
        commitSql(u"update firma_tanim set firma_kodu = '02' where unvani = 'İkinci'"_s);
        registry_->open(folder_->folder());
        QVERIFY(registry_->duplicateFirmCodes().isEmpty());
        QCOMPARE(data::registryschema::version(*registry_->database), data::registryschema::CurrentVersion);
        QVERIFY_THROWS_EXCEPTION(fb::Error, commitSql(copyOfTheFirst));
    }

    void changedFirmKeepsItsDatabaseAndIsLockedMeanwhile()
    {
        // A second connection to the registry file acts as another workstation.
        fb::Database otherWorkstation;
        otherWorkstation.setDatabaseName(folder_->made().registryFile);
        otherWorkstation.open();
        const QStringList before = firmFiles(folder_->folder());
        inWindow<FirmsDialog>([&](FirmsDialog* w) {
            click(w, u"changeButton"_s);
            QVERIFY(inEditMode(w));
            QCOMPARE(editor(w, u"Firma Kodu"_s)->text(), u"01"_s);
            // The database name cannot be edited while a firm is changed.
            QVERIFY(!editor(w, u"Veri Tabanı Adı"_s)->isEnabled());
            type(w, u"Firma Ünvanı"_s, u"Yeni Ünvan"_s);
            // Held until saved: another workstation cannot change the row meanwhile.
            fb::Transaction tr(&otherWorkstation);
            fb::Statement update(&otherWorkstation, &tr);
            update.setSql(u"update firma_tanim set unvani = 'Başka'"_s);
            try {
                update.execute();
                QFAIL("the firm being changed was not locked");
            } catch (const fb::Error& e) {
                QVERIFY(e.isConflict());
            }
            tr.rollback();
            click(w, u"saveButton"_s);
            click(w, u"closeButton"_s);
        });
        // The title changed but data_yol kept the folder's original database, and no file was
        // added.
        QCOMPARE(committed(u"select firma_kodu, unvani, data_yol from firma_tanim"_s),
                 (QList<QStringList>{{u"01"_s, u"Yeni Ünvan"_s, folder_->made().firmDataYol}}));
        QCOMPARE(firmFiles(folder_->folder()), before);
    }

    void firmWhoseDatabaseCannotBeMadeIsNotSaved_data()
    {
        QTest::addColumn<QByteArray>("templateContent"); // empty: no template at all
        QTest::addColumn<QString>("named");              // a file the message names
        // In the first row the template is simply removed, and the message names its path. In the
        // second the template holds bytes that are not a database, and the message names the new
        // firm's file.
        QTest::newRow("no template") << QByteArray() << u"Bos_Data/DATA.FDB"_s;
        QTest::newRow("not a database") << QByteArray("bozuk") << u"2026_12_05_09.FDB"_s;
    }

    void firmWhoseDatabaseCannotBeMadeIsNotSaved()
    {
        QFETCH(QByteArray, templateContent);
        QFETCH(QString, named);
        // The template database the firm window copies is removed, and in the second row it is
        // rewritten with the given bytes.
        const QString templateFile = data::templateDatabaseFile(folder_->folder());
        QVERIFY(QFile::remove(templateFile));
        if (!templateContent.isEmpty()) {
            QFile junk(templateFile);
            QVERIFY(junk.open(QIODevice::WriteOnly));
            junk.write(templateContent);
        }
        const QStringList before = firmFiles(folder_->folder());
        inWindow<FirmsDialog>([&](FirmsDialog* w) {
            click(w, u"addButton"_s);
            type(w, u"Firma Kodu"_s, u"02"_s);
            click(w, u"saveButton"_s);
            // The refusal opens with "Firma kaydedilmedi." and names the file involved.
            QVERIFY2(lastMessage().text.startsWith(u"Firma kaydedilmedi."_s), qPrintable(lastMessage().text));
            QVERIFY2(lastMessage().text.contains(named), qPrintable(lastMessage().text));
            QVERIFY(inEditMode(w)); // to try again once the template is back, or to give up
            // The database name is still empty, so no database is tied to the unsaved firm.
            QVERIFY(editor(w, u"Veri Tabanı Adı"_s)->text().isEmpty());
            click(w, u"cancelButton"_s);
            click(w, u"closeButton"_s);
        });
        // Nothing is committed and no file is left behind.
        QCOMPARE(committed(u"select count(*) from firma_tanim"_s), QList<QStringList>{{u"1"_s}});
        QCOMPARE(firmFiles(folder_->folder()), before);
    }

    // What a program killed during a firm creation leaves: a database under its temporary name,
    // whose firm was either never committed or committed just before the kill.
    void firmCreationCutShortIsClearedByTheNext_data()
    {
        QTest::addColumn<bool>("firmCommitted");
        QTest::newRow("killed before the commit") << false;
        QTest::newRow("killed between commit and rename") << true;
    }

    void firmCreationCutShortIsClearedByTheNext()
    {
        QFETCH(bool, firmCommitted);
        const QString folder = folder_->folder();
        const QString leftYol = u"2020_01_02_03"_s;
        // A copy of the template is placed under the temporary name of a database still being
        // created for leftYol.
        const QString leftover = data::unfinishedFirmDatabaseFile(folder, leftYol);
        QVERIFY(QFile::copy(data::templateDatabaseFile(folder), leftover));
        // In the committed case, a registry row for firm 09 already points at leftYol.
        if (firmCommitted)
            commitSql(u"insert into firma_tanim (id, firma_kodu, data_yol) "
                      u"values (gen_id(GEN_FIRMA_TANIM_ID, 1), '09', '%1')"_s.arg(leftYol));
        const QStringList before = firmFiles(folder);

        inWindow<FirmsDialog>([](FirmsDialog* w) {
            click(w, u"addButton"_s);
            type(w, u"Firma Kodu"_s, u"02"_s);
            click(w, u"saveButton"_s);
            QVERIFY(!inEditMode(w));
            click(w, u"closeButton"_s);
        });
        // After the next firm is saved, the leftover no longer lies under its temporary name. When
        // its firm was committed it appears under its final name, leftYol.FDB; otherwise it is
        // gone.
        QStringList expected = before + QStringList{u"2026_12_05_09.FDB"_s};
        if (firmCommitted)
            expected.append(leftYol + u".FDB"_s);
        expected.sort();
        QCOMPARE(firmFiles(folder), expected);
        // No file matching *.tmp remains in the folder.
        QVERIFY(QDir(folder).entryList({u"*.tmp"_s}, QDir::Files).isEmpty());
    }

    void firmWhoseCommitFailsLeavesNoDatabase()
    {
        // The registry refuses the commit itself, after the new databases were made.
        commitSql(u"create exception E_KAYIT_OLMAZ 'kayıt olmaz'"_s);
        // The trigger runs at every commit on this database and raises E_KAYIT_OLMAZ while a firm
        // coded 99 exists. The registry therefore refuses the save after the dialog has made the
        // firm's database.
        commitSql(u"create trigger KAYIT_OLMAZ on transaction commit as begin "
                  u"if (exists(select 1 from firma_tanim where firma_kodu = '99')) then exception E_KAYIT_OLMAZ; end"_s);
        const QStringList before = firmFiles(folder_->folder());
        inWindow<FirmsDialog>([](FirmsDialog* w) {
            click(w, u"addButton"_s);
            type(w, u"Firma Kodu"_s, u"99"_s);
            click(w, u"saveButton"_s);
            // The text of the exception reaches the user.
            QVERIFY2(lastMessage().text.contains(u"kayıt olmaz"_s), qPrintable(lastMessage().text));
            click(w, u"cancelButton"_s);
            click(w, u"closeButton"_s);
        });
        QCOMPARE(committed(u"select count(*) from firma_tanim"_s), QList<QStringList>{{u"1"_s}});
        // The refused commit leaves neither a new database file nor a *.tmp file.
        QCOMPARE(firmFiles(folder_->folder()), before);
        QVERIFY(QDir(folder_->folder()).entryList({u"*.tmp"_s}, QDir::Files).isEmpty());
    }

    void firmOnADatabaseServerGetsItsDatabaseThroughTheServer()
    {
        // The test is skipped unless a Firebird server is installed.
        if (!testsupport::FirebirdServer::isInstalled())
            QSKIP("the Firebird server package is not installed");
        testsupport::FirebirdServer server;
        // This gives the folder on disk and the name the server knows it by.
        const auto [folder, onServer] = testsupport::createServerDataFolder(server);
        QVERIFY(QFile::remove(data::templateDatabaseFile(folder))); // not needed on a server
        // The settings point the program at the server's data folder, and the registry is reopened
        // there.
        data::writeDataFolderSetting(folder_->settingsFolder(), onServer);
        registry_->open(onServer);

        inWindow<FirmsDialog>([](FirmsDialog* w) {
            for (const QString& code : {u"02"_s, u"03"_s}) { // in one second
                click(w, u"addButton"_s);
                type(w, u"Firma Kodu"_s, code);
                click(w, u"saveButton"_s);
            }
            click(w, u"closeButton"_s);
        });
        // Both names come from the fixed second, as with a local folder.
        QCOMPARE(committed(u"select firma_kodu, data_yol from firma_tanim where firma_kodu <> '01' order by id"_s),
                 (QList<QStringList>{{u"02"_s, u"2026_12_05_09"_s}, {u"03"_s, u"2026_12_05_10"_s}}));
        fb::Database firm;
        firm.setDatabaseName(data::firmDatabaseName(onServer, u"2026_12_05_10"_s));
        firm.open();
        QCOMPARE(testsupport::committedValues(&firm, u"select count(*) from muvekkil"_s), QStringList{u"0"_s});
        firm.close();
        // A firm that is not saved after all gives its database back through the server.
        const QString file = data::firmDatabaseFile(folder, u"2026_12_05_10"_s);
        QVERIFY(QFile::exists(file));
        data::removeNewFirmDatabase(onServer, u"2026_12_05_10"_s);
        QVERIFY(!QFile::exists(file));
        // The registry's connection to the server is closed while the server object is still in
        // scope.
        registry_->database->close();
    }

    // --- users

    void addedUserIsStoredWithItsFlag_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::newRow("no administrator") << false;
        QTest::newRow("administrator") << true;
    }

    void addedUserIsStoredWithItsFlag()
    {
        QFETCH(bool, ticked);
        inWindow<UsersDialog>([&](UsersDialog* w) {
            QCOMPARE(w->windowTitle(), u"Kullanıcı Bilgisi"_s);
            click(w, u"addButton"_s);
            QVERIFY(inEditMode(w));
            type(w, u"Kullanıcı Adı"_s, u"ayşe"_s);
            type(w, u"Şifre"_s, u"gizli1"_s);
            // The password editor hides what is typed.
            QCOMPARE(editor(w, u"Şifre"_s)->echoMode(), QLineEdit::Password);
            auto* administrator = editor<QCheckBox>(w, u"Yönetici"_s);
            // A new user starts without the flag; the administrator row ticks it.
            QVERIFY(!administrator->isChecked());
            if (ticked)
                QTest::mouseClick(administrator, Qt::LeftButton);
            click(w, u"saveButton"_s);
            QVERIFY(!inEditMode(w));
            // The new user is listed last, with six asterisks for the six-character password.
            QCOMPARE(listed(w).last(), (QStringList{u"ayşe"_s, u"******"_s}));
            click(w, u"closeButton"_s);
        });
        // The password is read back as typed, the flag is stored as the text True or False, and
        // ekle stays False.
        QCOMPARE(committed(u"select kullanici_adi, sifre, yonetici, ekle from kullanici where kullanici_adi = 'ayşe'"_s),
                 (QList<QStringList>{{u"ayşe"_s, u"gizli1"_s, ticked ? u"True"_s : u"False"_s, u"False"_s}}));
    }

    void enterWalksTheUserFieldsToKaydetAndSaves()
    {
        inWindow<UsersDialog>([&](UsersDialog* w) {
            click(w, u"addButton"_s);
            QVERIFY(inEditMode(w));
            type(w, u"Kullanıcı Adı"_s, u"veli"_s);
            QStringList walked;
            // Return moves the focus along the fields. The name editor has the focus at first, the
            // password is typed in the second field, and the checkbox is passed with Return
            // unchanged.
            for (const QString& text : {u""_s, u"gizli2"_s, u""_s}) {
                QWidget* focused = QApplication::focusWidget();
                walked << focused->objectName();
                if (!text.isEmpty())
                    QTest::keyClicks(focused, text);
                QTest::keyClick(focused, Qt::Key_Return);
            }
            QCOMPARE(walked, (QStringList{u"nameEdit"_s, u"passwordEdit"_s, u"administratorCheck"_s}));
            // After the checkbox the focus lands on save, and Return there saves the record.
            QCOMPARE(QApplication::focusWidget()->objectName(), u"saveButton"_s);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QVERIFY(!inEditMode(w));
            click(w, u"closeButton"_s);
        });
        QCOMPARE(committed(u"select sifre, yonetici from kullanici where kullanici_adi = 'veli'"_s),
                 (QList<QStringList>{{u"gizli2"_s, u"False"_s}}));
    }

    void userWithoutNameOrPasswordIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::newRow("name only") << u"ayşe"_s << QString();
        QTest::newRow("password only") << QString() << u"gizli"_s;
        QTest::newRow("neither") << QString() << QString();
    }

    void userWithoutNameOrPasswordIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        inWindow<UsersDialog>([&](UsersDialog* w) {
            click(w, u"addButton"_s);
            type(w, u"Kullanıcı Adı"_s, name);
            type(w, u"Şifre"_s, password);
            click(w, u"saveButton"_s);
            // The message has two spaces between "Şifre" and "Boş", and it is compared exactly.
            QCOMPARE(lastMessage().text, u"Kullanıcı Adı ve Şifre  Boş Bırakılamaz"_s);
            QCOMPARE(lastMessage().caption, kit::ApplicationTitle);
            QVERIFY(inEditMode(w));
            click(w, u"cancelButton"_s);
            // Only the folder's own user is listed after the cancel.
            QCOMPARE(listed(w).size(), 1);
            click(w, u"closeButton"_s);
        });
        QCOMPARE(committed(u"select count(*) from kullanici"_s), QList<QStringList>{{u"1"_s}});
    }

    void ownFlagClearedCountsAtTheNextCheck()
    {
        // With a second administrator present, the signed-in user may drop the flag.
        addSecondAdministrator();
        QVERIFY(kit::checkAdministrator(nullptr, *registry_));
        inWindow<UsersDialog>([](UsersDialog* w) {
            chooseRow(w, 0); // the signed-in user
            click(w, u"changeButton"_s);
            // The click clears the flag, which was set.
            QTest::mouseClick(editor<QCheckBox>(w, u"Yönetici"_s), Qt::LeftButton);
            click(w, u"saveButton"_s);
            click(w, u"closeButton"_s);
        });
        // The next check fails and shows its refusal.
        QVERIFY(!kit::checkAdministrator(nullptr, *registry_));
        QCOMPARE(lastMessage().text, u"Giriş Yetkiniz Yok !"_s);
    }

    void ownRowDeletedLeavesNoRights()
    {
        addSecondAdministrator();
        inWindow<UsersDialog>([](UsersDialog* w) {
            chooseRow(w, 0);
            // The queued Yes answers the delete confirmation.
            MessageBox::queueAnswer(MessageBox::Yes);
            click(w, u"deleteButton"_s);
            QCOMPARE(lastMessage().text, u"Kullanıcı kaydını silmek istiyor musunuz ?"_s);
            // The row leaves the list at once, but is not yet committed.
            QCOMPARE(listed(w), (QList<QStringList>{{u"ikinci"_s, u"*****"_s}}));
            // Committed with the next save.
            click(w, u"changeButton"_s);
            click(w, u"saveButton"_s);
            click(w, u"closeButton"_s);
        });
        // Only "ikinci" is left, and the signed-in user, now without a row, fails the check.
        QCOMPARE(committed(u"select kullanici_adi from kullanici"_s), QList<QStringList>{{u"ikinci"_s}});
        QVERIFY(!kit::checkAdministrator(nullptr, *registry_));
    }

    void lastAdministratorStays()
    {
        inWindow<UsersDialog>([](UsersDialog* w) {
            // Deleting the only administrator is refused before any confirmation is asked.
            click(w, u"deleteButton"_s);
            QVERIFY(lastMessage().text.startsWith(u"Son yönetici silinemez !"_s));
            QCOMPARE(MessageBox::shown().size(), 1); // refused before the question
            QCOMPARE(listed(w).size(), 1);
            click(w, u"changeButton"_s);
            // Clearing that user's flag instead is refused at save, and the record stays in edit
            // mode.
            QTest::mouseClick(editor<QCheckBox>(w, u"Yönetici"_s), Qt::LeftButton);
            click(w, u"saveButton"_s);
            QVERIFY(lastMessage().text.startsWith(u"En az bir kullanıcı yönetici kalmalıdır !"_s));
            QVERIFY(inEditMode(w));
            click(w, u"cancelButton"_s);
            click(w, u"closeButton"_s);
        });
        // The lone administrator keeps the flag and still passes the check.
        QCOMPARE(committed(u"select yonetici from kullanici"_s), QList<QStringList>{{u"True"_s}});
        QVERIFY(kit::checkAdministrator(nullptr, *registry_));
    }

    void userChangedOnAnotherWorkstationIsNotChangedHere()
    {
        fb::Database otherWorkstation;
        otherWorkstation.setDatabaseName(folder_->made().registryFile);
        otherWorkstation.open();
        // The other connection changes every user's password and keeps the change uncommitted.
        fb::Transaction pending(&otherWorkstation);
        fb::Statement update(&otherWorkstation, &pending);
        update.setSql(u"update kullanici set sifre = 'baska'"_s);
        update.execute();
        inWindow<UsersDialog>([](UsersDialog* w) {
            click(w, u"changeButton"_s);
            // Starting a change is refused with a message about another workstation, and the
            // dialog stays out of edit mode.
            QVERIFY2(lastMessage().text.contains(u"başka bir iş istasyonunda"_s), qPrintable(lastMessage().text));
            QVERIFY(!inEditMode(w));
            click(w, u"closeButton"_s);
        });
        // The rollback ends the other connection's pending change.
        pending.rollback();
    }

    void pendingDeletionIsDecidedByEitherWindow_data()
    {
        QTest::addColumn<QString>("firmButton"); // what the firm window ends with
        QTest::addColumn<bool>("deleted");
        QTest::newRow("firm saved") << u"saveButton"_s << true;
        QTest::newRow("firm cancelled") << u"cancelButton"_s << false;
    }

    void pendingDeletionIsDecidedByEitherWindow()
    {
        QFETCH(QString, firmButton);
        QFETCH(bool, deleted);
        addSecondAdministrator();
        inWindow<UsersDialog>([](UsersDialog* w) {
            // Row 1 is "ikinci". Its deletion is confirmed, and the dialog is then closed without
            // a save.
            chooseRow(w, 1);
            MessageBox::queueAnswer(MessageBox::Yes);
            click(w, u"deleteButton"_s);
            click(w, u"closeButton"_s);
        });
        // The deletion is not committed when the users window closes.
        QCOMPARE(committed(u"select count(*) from kullanici"_s), QList<QStringList>{{u"2"_s}});
        inWindow<FirmsDialog>([&](FirmsDialog* w) {
            // The firm window's save commits the pending deletion, and its cancel drops it.
            click(w, u"changeButton"_s);
            click(w, firmButton);
            click(w, u"closeButton"_s);
        });
        QCOMPARE(committed(u"select count(*) from kullanici"_s),
                 QList<QStringList>{{deleted ? u"1"_s : u"2"_s}});
        inWindow<UsersDialog>([&](UsersDialog* w) {
            // Reopened, the users window lists the outcome.
            QCOMPARE(listed(w).size(), deleted ? 1 : 2);
            click(w, u"closeButton"_s);
        });
    }
};

int main(int argc, char** argv)
{
    // The application object exists before the test object. qExec runs each private slot in turn,
    // with init and cleanup around each one.
    widgets::Application app(argc, argv);
    TestAdmin test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_admin.moc"
