// The client card in its four modes, on real firm databases, driven through its window.
#include "CariKart.h"
#include "Committed.h"
#include "Modal.h"
#include "ReferenceEditors.h"
#include "OpenFirm.h"

#include "DataModule.h"
#include "fb/Statement.h"
#include "widgets/Application.h"
#include "widgets/DBLookupCombo.h"
#include "widgets/DBMemo.h"
#include "widgets/DBTextEdit.h"
#include "widgets/MessageBox.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using app::CardMode;
using clients::TFrm_Cari_Kart;
using testsupport::typeText;
using testsupport::whileModal;

class TestClients : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testsupport::OpenFirm> firm_;
    data::TFrm_DataModule* dm_ = nullptr;

    QList<QStringList> committed(const QString& sql) { return testsupport::committedRows(dm_->IBDatabase, sql); }

    qint64 generatorValue()
    {
        return committed(u"select gen_id(GEN_MUVEKKIL_ID, 0) from rdb$database"_s).first().first().toLongLong();
    }

    qint64 addClient(const QString& name, const QString& phone = {})
    {
        fb::Statement s(dm_->IBDatabase, dm_->IBTransaction);
        s.setSql(u"insert into muvekkil (id, adi_unvani, tel, notlar) values (gen_id(GEN_MUVEKKIL_ID, 1), ?, ?, 'not') "
                 u"returning id"_s);
        s.setParam(0, name);
        s.setParam(1, phone.isEmpty() ? QVariant() : QVariant(phone));
        s.execute();
        s.fetch();
        const qint64 id = s.value(0).toLongLong();
        dm_->IBTransaction->commit();
        return id;
    }

    bool inCard(CardMode mode, qint64 key, const std::function<void(TFrm_Cari_Kart*)>& steps)
    {
        return whileModal<TFrm_Cari_Kart>([&] { clients::ShowCariKart(nullptr, mode, key); }, steps);
    }

private slots:
    void init()
    {
        widgets::MessageBox::setTestMode(true);
        firm_ = std::make_unique<testsupport::OpenFirm>();
        dm_ = firm_->dm.get();
    }

    void cleanup()
    {
        firm_.reset();
    }

    void newThenCancelLeavesNoRow()
    {
        const qint64 before = generatorValue();
        QVERIFY(inCard(CardMode::cmNew, 0, [](TFrm_Cari_Kart* card) {
            QCOMPARE(card->windowTitle(), u"Müvekkil Kartı"_s);
            QVERIFY(card->ed1->hasFocus());
            typeText(card->ed1, u"Vazgeçilen"_s);
            QTest::mouseClick(card->cancelButton(), Qt::LeftButton);
        }));
        QVERIFY(!clients::Frm_Cari_Kart);
        QVERIFY(committed(u"select id from muvekkil"_s).isEmpty());
        QCOMPARE(generatorValue(), before + 1);
        QVERIFY(!dm_->IBTransaction->hasWritten());
    }

    void newWithNothingTypedStoresAnEmptyClient()
    {
        QVERIFY(inCard(CardMode::cmNew, 0, [](TFrm_Cari_Kart* card) {
            QTest::mouseClick(card->saveButton(), Qt::LeftButton);
        }));
        QCOMPARE(committed(u"select coalesce(adi_unvani, '<boş>') from muvekkil"_s), QList<QStringList>{{u"<boş>"_s}});
    }

    void copyStoresAnEqualSecondClient()
    {
        const qint64 source = addClient(u"Şahin Gıda A.Ş."_s, u"02163334455"_s);
        QVERIFY(inCard(CardMode::cmCopy, source, [](TFrm_Cari_Kart* card) {
            QCOMPARE(card->ed1->text(), u"Şahin Gıda A.Ş."_s);
            QTest::mouseClick(card->saveButton(), Qt::LeftButton);
        }));
        const auto rows = committed(u"select id, adi_unvani, muvekkil_grup, yetkili, adres, tel, gsm, tc_no, "
                                    u"vergi_dairesi, vergi_no, ozel_alan, notlar from muvekkil order by id"_s);
        QCOMPARE(rows.size(), 2);
        QVERIFY(rows[0][0] != rows[1][0]);
        QCOMPARE(rows[0].mid(1), rows[1].mid(1));
    }

    void editThenCancelKeepsTheOldName()
    {
        const qint64 id = addClient(u"Eski Ad"_s);
        QVERIFY(inCard(CardMode::cmEdit, id, [](TFrm_Cari_Kart* card) {
            card->ed1->selectAll();
            typeText(card->ed1, u"Yeni Ad"_s);
            QTest::mouseClick(card->cancelButton(), Qt::LeftButton);
        }));
        QCOMPARE(committed(u"select adi_unvani from muvekkil"_s), QList<QStringList>{{u"Eski Ad"_s}});
    }

    void viewRefusesEditsAndALaterEditWorks()
    {
        const qint64 id = addClient(u"Bakılan"_s);
        QVERIFY(inCard(CardMode::cmView, id, [](TFrm_Cari_Kart* card) {
            QVERIFY(!card->newButton()->isEnabled());
            QVERIFY(!card->saveButton()->isEnabled());
            card->ed1->setFocus();
            typeText(card->ed1, u"x"_s);
            QCOMPARE(card->ed1->text(), u"Bakılan"_s);
            QVERIFY(widgets::MessageBox::shown().isEmpty());
            QTest::keyClick(card->ed1, Qt::Key_Escape); // does not close a card
            QVERIFY(card->isVisible());
            QTest::mouseClick(card->cancelButton(), Qt::LeftButton);
        }));
        QVERIFY(dm_->Tbl_Muvekkil->canModify());
        QVERIFY(inCard(CardMode::cmEdit, id, [](TFrm_Cari_Kart* card) {
            QTest::keyClick(card->ed1, Qt::Key_End);
            typeText(card->ed1, u" Bey"_s);
            QTest::mouseClick(card->saveButton(), Qt::LeftButton);
        }));
        QCOMPARE(committed(u"select adi_unvani from muvekkil"_s), QList<QStringList>{{u"Bakılan Bey"_s}});
    }

    void changeThenNewThenSaveStoresBoth()
    {
        const qint64 id = addClient(u"Birinci"_s);
        QVERIFY(inCard(CardMode::cmEdit, id, [](TFrm_Cari_Kart* card) {
            QTest::keyClick(card->ed1, Qt::Key_End);
            typeText(card->ed1, u" Değişti"_s);
            card->cxPageControl1->setCurrentIndex(1);
            QTest::mouseClick(card->newButton(), Qt::LeftButton);
            QCOMPARE(card->cxPageControl1->currentIndex(), 0);
            QVERIFY(card->ed1->text().isEmpty());
            typeText(card->ed1, u"İkinci"_s);
            QTest::mouseClick(card->saveButton(), Qt::LeftButton);
        }));
        QCOMPARE(committed(u"select adi_unvani from muvekkil order by id"_s),
                 (QList<QStringList>{{u"Birinci Değişti"_s}, {u"İkinci"_s}}));
    }

    void enterWalksEveryEditorToSaveAndSaves()
    {
        QVERIFY(inCard(CardMode::cmNew, 0, [](TFrm_Cari_Kart* card) {
            typeText(card->ed1, u"Klavye"_s);
            QStringList walked;
            for (int i = 0; i < 10; ++i) {
                walked << QApplication::focusWidget()->objectName();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }
            QCOMPARE(walked, (QStringList{u"ed1"_s, u"ed15"_s, u"edYetkili"_s, u"ed13"_s, u"ed4"_s, u"ed5"_s,
                                          u"edTcNo"_s, u"ed6"_s, u"ed7"_s, u"edOzelAlan"_s}));
            QCOMPARE(QApplication::focusWidget(), card->saveButton());
            QTest::keyClick(card->saveButton(), Qt::Key_Return);
        }));
        QCOMPARE(committed(u"select adi_unvani from muvekkil"_s), QList<QStringList>{{u"Klavye"_s}});
    }

    void aTooLongNameIsReportedAndTheCardStaysOpen()
    {
        QVERIFY(inCard(CardMode::cmNew, 0, [this](TFrm_Cari_Kart* card) {
            // Put in the record directly: the name editor itself takes no more than its 250 characters.
            dm_->Tbl_Muvekkil->edit();
            dm_->Tbl_Muvekkil->field(u"ADI_UNVANI"_s).setString(QString(251, u'Ş'));
            QTest::mouseClick(card->saveButton(), Qt::LeftButton);
            QCOMPARE(widgets::MessageBox::shown().size(), 1);
            QCOMPARE(widgets::MessageBox::shown().last().caption, u"Hata"_s);
            QVERIFY(widgets::MessageBox::shown().last().text.contains(u"sığmıyor"_s));
            QVERIFY(card->isVisible()); // the user can correct the name
            card->ed1->setText(u"Kısa"_s);
            emit card->ed1->textEdited(card->ed1->text());
            QTest::mouseClick(card->saveButton(), Qt::LeftButton);
            QVERIFY(!card->isVisible());
        }));
        QCOMPARE(committed(u"select adi_unvani from muvekkil"_s), QList<QStringList>{{u"Kısa"_s}});
    }

    void notesAreStoredAndShownAgain()
    {
        QVERIFY(inCard(CardMode::cmNew, 0, [](TFrm_Cari_Kart* card) {
            typeText(card->ed1, u"Notlu"_s);
            card->cxPageControl1->setCurrentIndex(1);
            card->ed50->setFocus();
            typeText(card->ed50, u"İlk görüşme 05.03.2009"_s);
            QTest::mouseClick(card->saveButton(), Qt::LeftButton);
        }));
        const qint64 id = committed(u"select id from muvekkil"_s).first().first().toLongLong();
        QVERIFY(inCard(CardMode::cmView, id, [](TFrm_Cari_Kart* card) {
            QCOMPARE(card->ed50->toPlainText(), u"İlk görüşme 05.03.2009"_s);
            QTest::mouseClick(card->cancelButton(), Qt::LeftButton);
        }));
    }

    void groupSavedInItsEditorIsChoosableAndTheCardWaits()
    {
        QVERIFY(inCard(CardMode::cmNew, 0, [this](TFrm_Cari_Kart* card) {
            typeText(card->ed1, u"Gruplu"_s);
            QCOMPARE(card->ed15->count(), 0);
            const bool ran = whileModal<lists::ReferenceEditor>(
                [card] { QTest::mouseClick(card->cxButton1, Qt::LeftButton); },
                [](lists::ReferenceEditor* editor) {
                    QTest::mouseClick(editor->cxButton3, Qt::LeftButton);
                    QVERIFY(editor->isAncestorOf(QApplication::focusWidget()));
                    typeText(QApplication::focusWidget(), u"Kurumsal"_s);
                    QTest::mouseClick(editor->cxButton1, Qt::LeftButton);
                });
            QVERIFY(ran);
            // The group is committed; the card's client is not, yet.
            QCOMPARE(committed(u"select muvekkli_grup from muvekkil_grup"_s), QList<QStringList>{{u"Kurumsal"_s}});
            QVERIFY(committed(u"select id from muvekkil"_s).isEmpty());
            QCOMPARE(card->ed15->count(), 1);
            card->ed15->setFocus();
            QTest::keyClick(card->ed15, Qt::Key_Down); // choose it as a user does
            QTest::mouseClick(card->saveButton(), Qt::LeftButton);
        }));
        QCOMPARE(committed(u"select m.adi_unvani, g.muvekkli_grup from muvekkil m join muvekkil_grup g on "
                           u"g.id = m.muvekkil_grup"_s),
                 (QList<QStringList>{{u"Gruplu"_s, u"Kurumsal"_s}}));
    }
};

int main(int argc, char** argv)
{
    widgets::Application app(argc, argv);
    TestClients test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_clients.moc"
