// The clients tab of the main window, signed in on a real data folder: queries, balances,
// the buttons' rules, the balance detail and the export of the filtered grid.
#include "AnaForm.h"
#include "AppPaths.h"
#include "CapsLock.h"
#include "ClientsPage.h"
#include "Giris.h"
#include "Modal.h"
#include "TempDataFolder.h"
#include "Toplam.h"

#include "DataModule.h"
#include "FilesPage.h"
#include "DataModuleFirma.h"
#include "excel/XlsReader.h"
#include "fb/Statement.h"
#include "grid/DataGrid.h"
#include "widgets/Application.h"
#include "widgets/DBLookupCombo.h"
#include "widgets/DBTextEdit.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using widgets::MessageBox;

namespace {

class NoCapsLock : public app::CapsLock
{
public:
    std::optional<bool> isOn() override { return true; }
    void toggle() override {}
};

} // namespace

class TestClientsTab : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TempDataFolder> folder_;
    NoCapsLock caps_;
    app::TFRMANAFORM* main_ = nullptr;
    clients::ClientsPage* page_ = nullptr;

    fb::Dataset* list() const { return data::Frm_DataModule->Tbl_Muvekkil_Liste; }

    void sql(const QString& text)
    {
        fb::Transaction tr(data::Frm_DataModule->IBDatabase);
        fb::Statement s(data::Frm_DataModule->IBDatabase, &tr);
        s.setSql(text);
        s.execute();
        tr.commit();
    }

    QStringList listedNames() const
    {
        QStringList names;
        const int col = list()->fieldIndex(u"ADI_UNVANI"_s);
        for (int r = 0; r < list()->rowCount(); ++r)
            names << list()->rows().text(r, col);
        return names;
    }

    void setAdministrator(const QString& flag)
    {
        fb::Dataset* users = data::Frm_DataModule_Firma->Tbl_Kullanicilar;
        fb::Transaction tr(data::Frm_DataModule_Firma->IBDatabase);
        fb::Statement s(data::Frm_DataModule_Firma->IBDatabase, &tr);
        s.setSql(u"update kullanici set yonetici = ?"_s);
        s.setParam(0, flag);
        s.execute();
        tr.commit();
        users->refresh();
    }

private slots:
    void init()
    {
        MessageBox::setTestMode(true);
        widgets::FileDialog::setTestMode(true);
        app::CapsLock::setCurrent(&caps_);
        app::TFRMANAFORM::shiftHeld = [] { return false; };
        folder_ = std::make_unique<testsupport::TempDataFolder>();
        app::setProgramFolder(folder_->root());
        app::TFrm_Giris login;
        login.show();
        login.cxComboBox1->setEditText(u"01"_s);
        login.cxTextEdit1->setText(u"admin"_s);
        login.cxTextEdit2->setText(u"1234"_s);
        login.cxButton1Click();
        main_ = app::FRMANAFORM;
        QVERIFY(main_);
        main_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main_));
        page_ = main_->tb_muvekkil;

        sql(u"insert into muvekkil_grup values (1, 'Kurumsal')"_s);
        sql(u"insert into islem_turu values (1, 'Vekalet', 1)"_s);
        sql(u"insert into islem_turu values (2, 'Tahsilat', 2)"_s);
        const QStringList names{u"Zeynep Şahin"_s, u"Ali Veli"_s, u"Çelik İnşaat"_s, u"O'Brien Ltd"_s,
                                u"Ümit Kaya"_s, u"ALİ KAYA"_s, u"Cem Ak"_s};
        for (int i = 0; i < names.size(); ++i)
            sql(u"insert into muvekkil (id, adi_unvani, muvekkil_grup) values (%1, '%2', %3)"_s.arg(i + 1)
                    .arg(QString(names[i]).replace(u'\'', u"''"_s))
                    .arg(i % 2 == 0 ? u"1"_s : u"null"_s));
        sql(u"insert into dosya_hareket (id, muvekkil_id, islem_turu, tutar) values (1, 2, 1, 1500.50)"_s);
        sql(u"insert into dosya_hareket (id, muvekkil_id, islem_turu, tutar) values (2, 2, 2, 400)"_s);
        sql(u"insert into dosya (id, muvekkil_id, dosya_no) values (1, 1, '2024/1')"_s);
        data::Frm_DataModule->Tbl_Muvekkil_Grup->refresh();
        main_->dxBarLargeButton1Click();
    }

    void cleanup()
    {
        delete app::FRMANAFORM;
        data::Frm_DataModule->closeFirm();
        data::Frm_DataModule_Firma->IBDatabase->close();
        folder_.reset();
    }

    void enteringListsEveryClientInTurkishOrder()
    {
        QCOMPARE(main_->cxPageControl1->currentWidget(), page_);
        QVERIFY(page_->cxButton7->hasFocus());
        QCOMPARE(listedNames(), (QStringList{u"ALİ KAYA"_s, u"Ali Veli"_s, u"Cem Ak"_s, u"Çelik İnşaat"_s,
                                             u"O'Brien Ltd"_s, u"Ümit Kaya"_s, u"Zeynep Şahin"_s}));
        QCOMPARE(page_->cxGrid1->visibleRowCount(), 7);
    }

    void balancesAreSummedAndZeroWithoutMovements()
    {
        QVERIFY(list()->locateKey(2));
        QCOMPARE(list()->field(u"BORCU"_s).asCents(), 150050);
        QCOMPARE(list()->field(u"ALACAGI"_s).asCents(), 40000);
        QCOMPARE(list()->field(u"BAKIYE"_s).asCents(), 110050);
        QVERIFY(list()->locateKey(3));
        QCOMPARE(list()->field(u"BAKIYE"_s).isNull(), false);
        QCOMPARE(list()->field(u"BAKIYE"_s).asCents(), 0);
    }

    void nameAndGroupConditions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("group");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("ali") << u"ali"_s << false << QStringList{u"Ali Veli"_s};
        QTest::newRow("quote") << u"o'b"_s << false << QStringList{u"O'Brien Ltd"_s};
        QTest::newRow("kaya") << u"kaya"_s << false << QStringList{u"ALİ KAYA"_s, u"Ümit Kaya"_s};
        QTest::newRow("nothing") << QString() << false
                                 << QStringList{u"ALİ KAYA"_s, u"Ali Veli"_s, u"Cem Ak"_s, u"Çelik İnşaat"_s,
                                                u"O'Brien Ltd"_s, u"Ümit Kaya"_s, u"Zeynep Şahin"_s};
        QTest::newRow("group") << QString() << true
                               << QStringList{u"Cem Ak"_s, u"Çelik İnşaat"_s, u"Ümit Kaya"_s, u"Zeynep Şahin"_s};
        QTest::newRow("lower-case Turkish letter stays lower") << u"ş"_s << false << QStringList{};
        QTest::newRow("both") << u"Ş"_s << true << QStringList{u"Çelik İnşaat"_s, u"Zeynep Şahin"_s};
    }

    void nameAndGroupConditions()
    {
        QFETCH(QString, name);
        QFETCH(bool, group);
        QFETCH(QStringList, listed);
        page_->ed2->setFocus();
        testsupport::typeText(page_->ed2, name);
        if (group) {
            page_->ed3->setFocus();
            QTest::keyClick(page_->ed3, Qt::Key_Down);
        }
        QTest::mouseClick(page_->cxButton1, Qt::LeftButton);
        QCOMPARE(listedNames(), listed);
        if (group) { // Delete clears the group and the next query drops its condition
            page_->ed3->setFocus();
            QTest::keyClick(page_->ed3, Qt::Key_Delete);
            page_->ed2->clear();
            page_->ed2->setFocus();
            testsupport::typeText(page_->ed2, u"x"_s);
            QTest::keyClick(page_->ed2, Qt::Key_Backspace);
            QTest::mouseClick(page_->cxButton1, Qt::LeftButton);
            QCOMPARE(list()->rowCount(), 7);
        }
    }

    void leavingAndComingBackClearsTheQuery()
    {
        testsupport::typeText(page_->ed2, u"ali"_s);
        QTest::mouseClick(page_->cxButton1, Qt::LeftButton);
        QCOMPARE(list()->rowCount(), 1);
        main_->Tree1->setFocus();
        QVERIFY(!list()->isOpen());
        main_->dxBarLargeButton1Click();
        QVERIFY(page_->ed2->text().isEmpty());
        QCOMPARE(list()->rowCount(), 7);
    }

    void deleteRulesInTheirOrder()
    {
        setAdministrator(u"true"_s);
        QTest::mouseClick(page_->cxButton4, Qt::LeftButton);
        QCOMPARE(MessageBox::shown().last().text, u"Giriş Yetkiniz Yok !"_s);
        setAdministrator(u"True"_s);

        QVERIFY(list()->locateKey(1)); // has a case file
        QTest::mouseClick(page_->cxButton4, Qt::LeftButton);
        QCOMPARE(MessageBox::shown().last().text, u"İşlem gören kayıt silinemez !\r\nÖncelikle işlemleri siliniz."_s);
        QCOMPARE(MessageBox::shown().last().caption, u"Bilgi"_s);

        QVERIFY(list()->locateKey(2)); // movements only: may go
        MessageBox::queueAnswer(MessageBox::No);
        QTest::mouseClick(page_->cxButton4, Qt::LeftButton);
        QCOMPARE(MessageBox::shown().last().text, u"Seçili kaydı silmek istiyor musunuz ?"_s);
        QCOMPARE(list()->rowCount(), 7);
        MessageBox::queueAnswer(MessageBox::Yes);
        QTest::mouseClick(page_->cxButton4, Qt::LeftButton);
        QCOMPARE(list()->rowCount(), 6);
        QVERIFY(!list()->locateKey(2));

        // An empty list: the message of each button.
        testsupport::typeText(page_->ed2, u"yok böyle biri"_s);
        QTest::mouseClick(page_->cxButton1, Qt::LeftButton);
        QVERIFY(list()->isEmpty());
        const QList<QPair<QPushButton*, QString>> buttons{{page_->cxButton36, u"Kayıt bulunamadı !"_s},
                                                          {page_->cxButton2, u"Kayıt bulunumadı !"_s},
                                                          {page_->cxButton3, u"Kayıt bulunumadı !"_s},
                                                          {page_->cxButton4, u"Kayıt bulunumadı !"_s}};
        for (const auto& [button, text] : buttons) {
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(MessageBox::shown().last().text, text);
        }
        MessageBox::clearShown();
        QTest::mouseClick(page_->cxButton20, Qt::LeftButton); // "Bakiye Detay": nothing
        QVERIFY(MessageBox::shown().isEmpty());
    }

    void balanceDetailOfTheFocusedClient()
    {
        QVERIFY(list()->locateKey(2));
        QStringList rows;
        const bool ran = testsupport::whileModal<movements::TFrm_Toplam>(
            [this] { QTest::mouseClick(page_->cxButton20, Qt::LeftButton); },
            [&rows](movements::TFrm_Toplam* window) {
                QCOMPARE(window->windowTitle(), u"Toplamlar"_s);
                auto* model = window->cxGrid1->model();
                for (int r = 0; r < model->rowCount(); ++r)
                    rows << model->index(r, 1).data().toString() + u'|' + model->index(r, 2).data().toString()
                                + u'|' + model->index(r, 3).data().toString();
                QTest::keyClick(window, Qt::Key_Escape);
            });
        QVERIFY(ran);
        QCOMPARE(rows, (QStringList{u"Vekalet|BORÇU|1.500,50"_s, u"Tahsilat|ALACAĞI|400,00"_s,
                                    u"TOPLAM BORÇ|BORÇU|1.500,50"_s, u"TOPLAM ALACAK|ALACAĞI|400,00"_s,
                                    u"BAKİYE|BORÇLU|1.100,50"_s}));
    }

    void exportHoldsOnlyTheFilteredRows()
    {
        page_->cxGrid1->setFilterText(u"G1Unvani"_s, u"kaya"_s);
        QCOMPARE(page_->cxGrid1->visibleRowCount(), 2);
        QTemporaryDir dir;
        const QString file = dir.filePath(u"müvekkiller.xls"_s);
        widgets::FileDialog::queueChoice(file);
        QTest::mouseClick(page_->cxButton26, Qt::LeftButton);
        QCOMPARE(widgets::FileDialog::shown().last().filter.section(u'|', 0, 0),
                 u"Microsoft Excel Belgesi (*.xls)"_s);
        excel::XlsReader reader;
        QVERIFY2(reader.open(file), qPrintable(reader.errorString()));
        QCOMPARE(reader.rowCount(), 3);
        QCOMPARE(reader.cellText(1, 1), u"Adı/Ünvanı"_s);
        QCOMPARE(reader.cellText(2, 1), u"ALİ KAYA"_s);
        QCOMPARE(reader.cellText(3, 1), u"Ümit Kaya"_s);

        // "Kayıt Ara" clears the filter and opens the name's filter cell.
        QTest::mouseClick(page_->cxButton22, Qt::LeftButton);
        QVERIFY(!page_->cxGrid1->hasFilter());
        QVERIFY(page_->cxGrid1->filterEditor(u"G1Unvani"_s)->hasFocus());
    }

    void doubleClickOnANamedClientOpensItsCaseFiles()
    {
        QVERIFY(list()->locateKey(2));
        emit page_->cxGrid1->rowDoubleClicked(list()->currentRow());
        QCOMPARE(main_->cxPageControl1->currentWidget(), main_->tb_dosya);
        QCOMPARE(main_->Tbl_Sorgu->field(u"UNVANI"_s).asString(), u"Ali Veli"_s);
    }
};

int main(int argc, char** argv)
{
    widgets::Application app(argc, argv);
    TestClientsTab test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_clients_tab.moc"
