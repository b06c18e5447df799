// The login, the main window, the administrator check and the about window, driven as a
// user would, on a real data folder made for each test.
#include "AnaForm.h"
#include "AppPaths.h"
#include "CapsLock.h"
#include "Desktop.h"
#include "Giris.h"
#include "Hakkinda.h"
#include "Yetki.h"
#include "ClientsPage.h"
#include "grid/DataGrid.h"
#include "FilesPage.h"
#include "MovementsPage.h"
#include "TempDataFolder.h"

#include "DataModule.h"
#include "DataModuleFirma.h"
#include "settings/IniFile.h"
#include "settings/PasswordCodec.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using widgets::MessageBox;

namespace {

class FakeCapsLock : public app::CapsLock
{
public:
    std::optional<bool> on;
    int toggles = 0;
    std::optional<bool> isOn() override { return on; }
    void toggle() override { ++toggles; }
};

// Runs `action` on the next modal window that opens, e.g. to close it.
void onNextModal(std::function<void(QWidget*)> action)
{
    QTimer::singleShot(0, [action] {
        if (QWidget* w = QApplication::activeModalWidget())
            action(w);
    });
}

} // namespace

class TestApp : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TempDataFolder> folder_;
    std::unique_ptr<app::TFrm_Giris> login_;
    FakeCapsLock caps_;

    QString acilisPath() const { return folder_->root() + u"/Ayarlar/Acilis.ini"_s; }

    void writeAcilis(const QList<QPair<QString, QString>>& keys)
    {
        platform::IniFile ini(acilisPath());
        for (const auto& [k, v] : keys)
            ini.writeString(u"ACILIS"_s, k, v);
    }

    app::TFrm_Giris* showLogin()
    {
        login_ = std::make_unique<app::TFrm_Giris>();
        login_->show();
        QCoreApplication::processEvents();
        return login_.get();
    }

    void typeLogin(const QString& firm, const QString& user, const QString& password)
    {
        login_->cxComboBox1->setEditText(firm);
        login_->cxTextEdit1->setText(user);
        login_->cxTextEdit2->setText(password);
    }

    app::TFRMANAFORM* signIn()
    {
        showLogin();
        typeLogin(u"01"_s, u"admin"_s, u"1234"_s);
        QTest::mouseClick(login_->cxButton1, Qt::LeftButton);
        return app::FRMANAFORM;
    }

    void setAdministrator(const QVariant& value)
    {
        fb::Dataset* users = data::Frm_DataModule_Firma->Tbl_Kullanici;
        users->open();
        users->locate(u"KULLANICI_ADI"_s, u"admin"_s);
        users->edit();
        users->field(u"YONETICI"_s).setValue(value);
        users->post();
        data::Frm_DataModule_Firma->IBTransaction->commit();
        users->close();
        data::Frm_DataModule_Firma->Tbl_Kullanicilar->refresh();
    }

private slots:
    void init()
    {
        MessageBox::setTestMode(true);
        app::Desktop::setTestMode(true);
        caps_.on.reset();
        caps_.toggles = 0;
        app::CapsLock::setCurrent(&caps_);
        app::TFRMANAFORM::shiftHeld = [] { return false; };
        folder_ = std::make_unique<testsupport::TempDataFolder>();
        app::setProgramFolder(folder_->root());
    }

    void cleanup()
    {
        delete app::FRMANAFORM;
        login_.reset();
        if (data::Frm_DataModule)
            data::Frm_DataModule->closeFirm();
        if (data::Frm_DataModule_Firma)
            data::Frm_DataModule_Firma->IBDatabase->close();
        folder_.reset();
    }

    // --- login

    void rememberedLoginFillsTheWindow_data()
    {
        QTest::addColumn<QString>("remember");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("focused");
        QTest::newRow("remembered") << u"True"_s << true << u"cxButton1"_s;
        QTest::newRow("ANIMSA missing") << QString() << false << u"cxComboBox1"_s;
    }

    void rememberedLoginFillsTheWindow()
    {
        QFETCH(QString, remember);
        QFETCH(bool, ticked);
        QFETCH(QString, focused);
        QList<QPair<QString, QString>> keys{{u"FIRMA"_s, u"01"_s},
                                            {u"KULLANICI"_s, u"admin"_s},
                                            {u"SIFRE"_s, platform::encodePassword(u"1234"_s)}};
        if (!remember.isNull())
            keys.prepend({u"ANIMSA"_s, remember});
        writeAcilis(keys);
        auto* login = showLogin();
        QCOMPARE(login->cxComboBox1->findText(u"01"_s), 0); // the firm list from the registry
        QCOMPARE(login->cxComboBox1->currentText(), u"01"_s);
        QCOMPARE(login->cxTextEdit1->text(), u"admin"_s);
        QCOMPARE(login->cxTextEdit2->text(), u"1234"_s);
        QCOMPARE(login->cb1->isChecked(), ticked);
        login->activateWindow();
        QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
                 focused == u"cxComboBox1"_s ? login->cxComboBox1->focusWidget()->objectName() : focused);
        if (ticked) { // Enter on "Tamam" signs in at once
            QTest::keyClick(login->cxButton1, Qt::Key_Return);
            QVERIFY(app::FRMANAFORM);
        }
    }

    void successfulLoginWritesAcilis_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::newRow("remember") << true;
        QTest::newRow("do not remember") << false;
    }

    void successfulLoginWritesAcilis()
    {
        QFETCH(bool, ticked);
        showLogin();
        typeLogin(u"01"_s, u"admin"_s, u"1234"_s);
        login_->cb1->setChecked(ticked);
        QTest::mouseClick(login_->cxButton1, Qt::LeftButton);
        QVERIFY(app::FRMANAFORM);
        QCOMPARE(login_->result(), int(QDialog::Accepted));
        platform::IniFile ini(acilisPath());
        QCOMPARE(ini.keys(u"ACILIS"_s), (QStringList{u"ANIMSA"_s, u"FIRMA"_s, u"KULLANICI"_s, u"SIFRE"_s}));
        QCOMPARE(ini.readString(u"ACILIS"_s, u"ANIMSA"_s), ticked ? u"True"_s : u"False"_s);
        QCOMPARE(ini.readString(u"ACILIS"_s, u"FIRMA"_s, u"?"_s), ticked ? u"01"_s : QString());
        QCOMPARE(ini.readString(u"ACILIS"_s, u"KULLANICI"_s, u"?"_s), ticked ? u"admin"_s : QString());
        QCOMPARE(ini.readString(u"ACILIS"_s, u"SIFRE"_s, u"?"_s),
                 ticked ? platform::encodePassword(u"1234"_s) : QString());
        QVERIFY(data::Frm_DataModule->IBDatabase->isOpen());
        QCOMPARE(data::Frm_DataModule_Firma->Tbl_Kullanicilar->field(u"KULLANICI_ADI"_s).asString(), u"admin"_s);
    }

    void refusedLogins_data()
    {
        QTest::addColumn<QString>("firm");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("errorIcon");
        QTest::addColumn<QString>("focus");
        QTest::newRow("firm code") << u"1"_s << u"admin"_s << u"1234"_s << u"Firma kodu bulunamadı !"_s << false
                                   << u"cxComboBox1"_s;
        QTest::newRow("empty user") << u"01"_s << QString() << u"1234"_s << u"Kullanıcı adını yazınız !"_s << false
                                    << u"cxTextEdit1"_s;
        QTest::newRow("empty password") << u"01"_s << u"admin"_s << QString() << u"Şifreyi yazınız !"_s << false
                                        << u"cxTextEdit2"_s;
        QTest::newRow("user case") << u"01"_s << u"Admin"_s << u"1234"_s << u"Yanlış Kullanıcı Adı"_s << true
                                   << u"cxTextEdit1"_s;
        QTest::newRow("password") << u"01"_s << u"admin"_s << u"12345"_s << u"Yanlış Şifre"_s << true
                                  << u"cxTextEdit2"_s;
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
        QTest::mouseClick(login_->cxButton1, Qt::LeftButton);
        QVERIFY(!app::FRMANAFORM);
        QCOMPARE(MessageBox::shown().size(), 1);
        QCOMPARE(MessageBox::shown().last().text, message);
        QCOMPARE(MessageBox::shown().last().caption, u"Uyarı"_s);
        QCOMPARE(MessageBox::shown().last().icon, errorIcon ? MessageBox::Icon::Error : MessageBox::Icon::Warning);
        QWidget* expected = login_->findChild<QWidget*>(focus);
        QVERIFY(expected->hasFocus() || expected->isAncestorOf(QApplication::focusWidget()));
        QVERIFY(!QFile::exists(acilisPath()));
    }

    void firstOfTwoSameNamedUsersIsCompared()
    {
        fb::Dataset* users = nullptr;
        showLogin();
        users = data::Frm_DataModule_Firma->Tbl_Kullanici;
        users->open();
        users->append();
        users->field(u"KULLANICI_ADI"_s).setString(u"admin"_s);
        users->field(u"SIFRE"_s).setString(u"ikinci"_s);
        users->post();
        data::Frm_DataModule_Firma->IBTransaction->commit();
        users->close();
        typeLogin(u"01"_s, u"admin"_s, u"ikinci"_s);
        QTest::mouseClick(login_->cxButton1, Qt::LeftButton);
        QVERIFY(!app::FRMANAFORM);
        QCOMPARE(MessageBox::shown().last().text, u"Yanlış Şifre"_s);
    }

    void missingFirmDatabaseKeepsTheLoginOpen()
    {
        QVERIFY(QFile::remove(folder_->made().firmFile));
        showLogin();
        typeLogin(u"01"_s, u"admin"_s, u"1234"_s);
        QTest::mouseClick(login_->cxButton1, Qt::LeftButton);
        QVERIFY(!app::FRMANAFORM);
        QVERIFY(login_->isVisible());
        QCOMPARE(MessageBox::shown().last().caption, u"Hata"_s);
        QVERIFY(MessageBox::shown().last().text.contains(folder_->made().firmDataYol));
        QVERIFY(!QFile::exists(acilisPath()));
    }

    void wrongDataFolderEndsTheProgram()
    {
        platform::IniFile(folder_->root() + u"/Ayarlar/Db_Ayar.ini"_s)
            .writeString(u"DB_YOL"_s, u"Veri Tabanı Yol"_s, u"/yok/klasor"_s);
        auto* login = showLogin();
        QVERIFY(login->startFailed());
        QCOMPARE(MessageBox::shown().size(), 1);
        QVERIFY(MessageBox::shown().first().text.contains(u"/yok/klasor/FIRMA.FDB"_s));
        QTRY_VERIFY(!login->isVisible()); // closes itself; the program then ends
    }

    void registryHeldByAnotherProgramEndsTheProgramWithAClearMessage()
    {
        // Another program has the embedded registry open, as a second copy of this one would.
        QProcess other;
        other.start(u"isql-fb"_s, {u"-user"_s, u"SYSDBA"_s, folder_->made().registryFile});
        if (!other.waitForStarted())
            QSKIP("isql-fb is not installed");
        other.write("select 'hazir' from rdb$database;\n");
        while (!other.readAllStandardOutput().contains("hazir") && other.waitForReadyRead(10000)) {}

        auto* login = showLogin();
        QVERIFY(login->startFailed());
        QCOMPARE(MessageBox::shown().size(), 1);
        QVERIFY(MessageBox::shown().first().text.contains(u"veri tabanı sunucusunu kullanın"_s));
        other.closeWriteChannel();
        QVERIFY(other.waitForFinished(10000));
    }

    void keyboardMovesBetweenFields()
    {
        auto* login = showLogin();
        login->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(login));
        auto focused = [] { return QApplication::focusWidget(); };
        login->cxComboBox1->setFocus();
        QTest::keyClick(focused(), Qt::Key_Return);
        QCOMPARE(focused(), login->cxTextEdit1);
        QTest::keyClick(focused(), Qt::Key_Up);
        QVERIFY(login->cxComboBox1->isAncestorOf(focused()) || focused() == login->cxComboBox1);
        login->cxTextEdit1->setFocus();
        QTest::keyClick(focused(), Qt::Key_Down);
        QCOMPARE(focused(), login->cxTextEdit2);
        QTest::keyClick(focused(), Qt::Key_Up);
        QCOMPARE(focused(), login->cxTextEdit1);
        QTest::keyClick(focused(), Qt::Key_Return);
        QCOMPARE(focused(), login->cxTextEdit2);
        typeLogin(u"01"_s, u"admin"_s, u"1234"_s);
        QTest::keyClick(login->cxTextEdit2, Qt::Key_Return); // Enter in the password signs in
        QVERIFY(app::FRMANAFORM);
    }

    void makerLinksOpenTheDesktopsPrograms()
    {
        auto* login = showLogin();
        QTest::mouseClick(login->Label23, Qt::LeftButton);
        QTest::mouseClick(login->Label25, Qt::LeftButton);
        QCOMPARE(app::Desktop::opened().size(), 2);
        QCOMPARE(app::Desktop::opened()[1].scheme(), u"mailto"_s);
        QVERIFY(app::Desktop::opened()[1].query(QUrl::FullyDecoded).contains(u"Sürüm 1.0.3"_s));
    }

    // --- main window

    void mainWindowOpensOnTheMovementsTab()
    {
        caps_.on = false;
        app::TFRMANAFORM* main = signIn();
        QVERIFY(main);
        QCOMPARE(main->cxPageControl1->currentWidget(), main->tb_islem);
        QVERIFY(!main->cxPageControl1->tabBar()->isVisible());
        QCOMPARE(main->Tree1->currentItem()->text(0), u"Müvekkiller"_s);
        QVERIFY(main->Tbl_Sorgu->isOpen());
        QCOMPARE(main->Tbl_Sorgu->field(u"KAPANDI"_s).asString(), u"False"_s);
        QVERIFY(data::Frm_DataModule->Tbl_Personel->isOpen());
        QVERIFY(data::Frm_DataModule->Tbl_Muvekkil_Grup->isOpen());
        QCOMPARE(main->windowTitle(), u"Tirvo Yazılım - Müvekkil Hesap Takip 1.0.3"_s);
        QCOMPARE(caps_.toggles, 1);
        QVERIFY(!main->findChild<QPushButton*>(u"cxButton40"_s)->isEnabled());
        QVERIFY(!main->findChild<QPushButton*>(u"cxButton34"_s)->isEnabled());
    }

    void windowFillsTheWorkAreaAndStaysInPlace()
    {
        app::TFRMANAFORM* main = signIn();
        const QRect area = main->screen()->availableGeometry();
        QCOMPARE(main->size(), area.size());
        QCOMPARE(main->minimumSize(), main->maximumSize()); // not resizable by the user
        const QPoint placed = main->pos();
        main->move(placed + QPoint(40, 30)); // a drag of the title bar
        QCoreApplication::processEvents();
        QVERIFY((main->pos() - placed).manhattanLength() <= 8); // back, give or take the frame
    }

    void capsLockAlreadyOnIsLeftAlone()
    {
        caps_.on = true;
        QVERIFY(signIn());
        QCOMPARE(caps_.toggles, 0);
    }

    void treeActions_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("opened");
        QTest::newRow("clients") << u"Müvekkiller"_s << u"tb_muvekkil"_s << QString() << QString();
        QTest::newRow("files") << u"Dosyalar"_s << u"tb_dosya"_s << QString() << QString();
        QTest::newRow("movements") << u"İşlemler"_s << u"tb_islem"_s << QString() << QString();
        QTest::newRow("web") << u"Tirvo Yazılım Web Sayfası ..."_s << u"tb_islem"_s << QString() << u"http"_s;
        QTest::newRow("mail") << u"Tirvo Yazılım'a E-Mail Gönder ..."_s << u"tb_islem"_s << QString() << u"mailto"_s;
        QTest::newRow("folder") << u"Programın Çalıştığı Klasör"_s << u"tb_islem"_s
                                << u"Programın Çalıştığı Klasör :\r"_s << u"file"_s;
        for (const QString& none : {u"Ayarlar"_s, u"Yardım"_s, u"Programdan Çıkış"_s,
                                    u"Tirvo Müvekkil Hesap Takip 1.0.3"_s})
            QTest::newRow(qPrintable(none)) << none << u"tb_islem"_s << QString() << QString();
    }

    void treeActions()
    {
        QFETCH(QString, item);
        QFETCH(QString, page);
        QFETCH(QString, message);
        QFETCH(QString, opened);
        app::TFRMANAFORM* main = signIn();
        const auto items = main->Tree1->findItems(item, Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(items.size(), 1);
        main->Tree1->setCurrentItem(items.first());
        QTest::keyClick(main->Tree1, Qt::Key_Return);
        QCOMPARE(main->cxPageControl1->currentWidget()->objectName(), page);
        QCOMPARE(MessageBox::shown().isEmpty(), message.isEmpty());
        if (!message.isEmpty()) {
            QCOMPARE(MessageBox::shown().last().text, message + folder_->root() + u'/');
            QCOMPARE(MessageBox::shown().last().caption, u"Bilgi"_s);
        }
        QCOMPARE(app::Desktop::opened().isEmpty(), opened.isEmpty());
        if (!opened.isEmpty())
            QVERIFY(app::Desktop::opened().last().scheme().startsWith(opened));
    }

    void aboutWindowFromTheTreeAndTheBar()
    {
        app::TFRMANAFORM* main = signIn();
        bool seen = false;
        onNextModal([&](QWidget* w) {
            seen = w->windowTitle() == u"Hakkında"_s && w->findChild<QPushButton*>(u"cxButton1"_s);
            QTest::mouseClick(w->findChild<QPushButton*>(u"cxButton1"_s), Qt::LeftButton);
        });
        QTest::mouseClick(main->dxBarLargeButton6, Qt::LeftButton);
        QVERIFY(seen);
        QTRY_VERIFY(!app::FRMHAKKINDA); // freed on close
        onNextModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
        main->Tree1->setCurrentItem(main->Tree1->findItems(u"Hakkında"_s, Qt::MatchRecursive).first());
        main->Tree1DblClick();
        QTRY_VERIFY(!app::FRMHAKKINDA);
    }

    void exitAsksFirst()
    {
        app::TFRMANAFORM* main = signIn();
        MessageBox::queueAnswer(MessageBox::No);
        main->dxBarLargeButton4Click();
        QCOMPARE(MessageBox::shown().last().text, u"Programdan çıkmak istiyor musunuz ?"_s);
        QCOMPARE(MessageBox::shown().last().icon, MessageBox::Icon::Information);
        QVERIFY(main->isVisible());
        QVERIFY(data::Frm_DataModule->IBDatabase->isOpen());

        MessageBox::queueAnswer(MessageBox::Yes);
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        QTest::keyClick(main->Tree1, Qt::Key_Escape); // Esc anywhere in the window
        QTRY_VERIFY(!app::FRMANAFORM);
        QVERIFY(!data::Frm_DataModule->IBDatabase->isOpen());
    }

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
        app::TFRMANAFORM* main = signIn();
        QVERIFY(app::CheckAdministrator(main));
        setAdministrator(flag);
        QCOMPARE(app::CheckAdministrator(main), allowed);
        if (!allowed) {
            QCOMPARE(MessageBox::shown().last().text, u"Giriş Yetkiniz Yok !"_s);
            QCOMPARE(MessageBox::shown().last().caption, u"Uyarı"_s);
            QCOMPARE(MessageBox::shown().last().icon, MessageBox::Icon::Warning);
        }
        // The tree's administrator-only items ask first.
        MessageBox::clearShown();
        main->Tree1->setCurrentItem(main->Tree1->findItems(u"Kullanıcılar"_s, Qt::MatchRecursive).first());
        main->Tree1DblClick();
        QCOMPARE(MessageBox::shown().size(), allowed ? 0 : 1);
    }

    void gridLayoutsAreKeptUnlessShiftIsHeld()
    {
        const QString file = folder_->root() + u"/Ayarlar/GrdMuvekkil"_s;
        app::TFRMANAFORM* main = signIn();
        main->tb_muvekkil->cxGrid1->setColumnVisible(u"TEL"_s, false);
        main->close();
        QVERIFY(QFile::exists(file));
        const QByteArray saved = [&] { QFile f(file); f.open(QIODevice::ReadOnly); return f.readAll(); }();

        // Shift held: the designed layout is shown, and the file is left as it was.
        app::TFRMANAFORM::shiftHeld = [] { return true; };
        main = signIn();
        QVERIFY(main->tb_muvekkil->cxGrid1->isColumnVisible(u"TEL"_s));
        main->tb_muvekkil->cxGrid1->setColumnVisible(u"GSM"_s, false);
        main->close();
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), saved);

        // Without Shift the saved layout comes back.
        app::TFRMANAFORM::shiftHeld = [] { return false; };
        main = signIn();
        QVERIFY(!main->tb_muvekkil->cxGrid1->isColumnVisible(u"TEL"_s));
    }

    void leavingATabClosesItsListAndTheQueryRecord()
    {
        app::TFRMANAFORM* main = signIn();
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        main->dxBarLargeButton1Click();
        QCOMPARE(main->cxPageControl1->currentWidget(), main->tb_muvekkil);
        QVERIFY(main->tb_muvekkil->cxButton7->hasFocus());
        QVERIFY(main->Tbl_Sorgu->isOpen());
        main->Tree1->setFocus();
        QVERIFY(!main->Tbl_Sorgu->isOpen());
        // The page buttons go clients → case files → movements and back.
        main->dxBarLargeButton1Click();
        QTest::mouseClick(main->findChild<QPushButton*>(u"cxButton41"_s), Qt::LeftButton);
        QCOMPARE(main->cxPageControl1->currentWidget(), main->tb_dosya);
        QTest::mouseClick(main->findChild<QPushButton*>(u"cxButton39"_s), Qt::LeftButton);
        QCOMPARE(main->cxPageControl1->currentWidget(), main->tb_islem);
        QTest::mouseClick(main->findChild<QPushButton*>(u"cxButton37"_s), Qt::LeftButton);
        QTest::mouseClick(main->findChild<QPushButton*>(u"cxButton38"_s), Qt::LeftButton);
        QCOMPARE(main->cxPageControl1->currentWidget(), main->tb_muvekkil);
    }
};

QTEST_MAIN(TestApp)
#include "test_app.moc"
