// The five reference list editors on real firm databases, driven through their windows.
#include "Committed.h"
#include "ReferenceEditors.h"
#include "OpenFirm.h"

#include "DataModule.h"
#include "fb/Statement.h"
#include "widgets/DBLookupCombo.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using lists::OpenedFrom;
using lists::ReferenceEditor;
using widgets::MessageBox;

namespace {

// Opens an editor modally and runs `steps` inside it, as a user at the window would.
void inEditor(void (*show)(QWidget*, OpenedFrom), OpenedFrom from, std::function<void(ReferenceEditor*)> steps)
{
    // Stays false if the queued call never reaches the steps, which the check after show()
    // reports.
    bool ran = false;
    // A zero-delay timer fires only once show() below has entered the editor's modal loop, since
    // show() does not return until the editor closes.
    QTimer::singleShot(0, [&] {
        auto* editor = qobject_cast<ReferenceEditor*>(QApplication::activeModalWidget());
        QVERIFY(editor);
        // The editor is activated and awaited so that clicks, keys and focus checks in the steps
        // go to it.
        editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor));
        ran = true;
        steps(editor);
        // cxButton2 is the button the tests use to cancel, so closing through it stores nothing.
        if (editor->isVisible()) // a failed step must not leave the test waiting
            editor->cxButton2Click();
    });
    // Blocks until the editor is closed by the steps or by the cancel above.
    show(nullptr, from);
    QVERIFY(ran);
}

void typeIntoOpenCell(const QString& text)
{
    // After an add the grid's cell editor is expected to have the focus; any other focus widget
    // fails the check.
    QLineEdit* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(cell);
    // Key by key, as typed; QTest's own key clicks know ASCII only.
    for (const QChar c : text) {
        // The key code is left unknown and the character goes in the event's text, which is what
        // the line edit inserts, so letters such as ş or ğ arrive intact.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(cell, &press);
    }
}

} // namespace

// Each slot runs on a fresh firm: init opens one, cleanup drops it.
class TestLists : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testsupport::OpenFirm> firm_;
    // Borrowed from firm_; valid only between init and cleanup.
    data::TFrm_DataModule* dm_ = nullptr;

    // Reads through testsupport::committedValues, so a check sees what the editor stored in the
    // database, not what a dataset still holds.
    QStringList committed(const QString& sql) { return testsupport::committedValues(dm_->IBDatabase, sql); }

    // Writes a staff member through the data module's own transaction and commits it, taking its
    // key from GEN_PERSONEL_ID.
    void commitStaff(const QString& name)
    {
        fb::Statement s(dm_->IBDatabase, dm_->IBTransaction);
        s.setSql(u"insert into personel values (gen_id(GEN_PERSONEL_ID, 1), ?)"_s);
        s.setParam(0, name);
        s.execute();
        dm_->IBTransaction->commit();
    }

private slots:
    void init()
    {
        // In test mode message boxes are recorded in shown() and answered from queueAnswer, so no
        // box waits for a user.
        MessageBox::setTestMode(true);
        firm_ = std::make_unique<testsupport::OpenFirm>();
        dm_ = firm_->dm.get();
    }

    void cleanup()
    {
        firm_.reset();
    }

    void addedEntryIsChoosableAtOnce()
    {
        widgets::DBLookupCombo lookup;
        lookup.setListSource(dm_->Tbl_Personel, u"ID"_s, u"ADI_UNVANI"_s);
        dm_->Tbl_Personel->open();
        QCOMPARE(lookup.count(), 0);
        // cxButton3 opens a new row, the name is typed into its cell, and cxButton1 saves.
        inEditor(&lists::ShowPersonel, OpenedFrom::Menu, [](ReferenceEditor* e) {
            QCOMPARE(e->windowTitle(), u"Personel Tanımları"_s);
            QTest::mouseClick(e->cxButton3, Qt::LeftButton);
            typeIntoOpenCell(u"Av. Gülşen Işık"_s);
            QTest::mouseClick(e->cxButton1, Qt::LeftButton);
        });
        // Once closed, the editor's global form pointer must be cleared.
        QVERIFY(!lists::Frm_Personel);
        QCOMPARE(committed(u"select adi_unvani from personel"_s), QStringList{u"Av. Gülşen Işık"_s});
        // The lookup was filled before the editor opened and is not reopened here, yet it lists
        // the new entry.
        QCOMPARE(lookup.count(), 1);
        QCOMPARE(lookup.itemText(0), u"Av. Gülşen Işık"_s);
    }

    void cancelStoresNothingAndEmptyEntriesAreKept()
    {
        inEditor(&lists::ShowMahkeme, OpenedFrom::Menu, [](ReferenceEditor* e) {
            QTest::mouseClick(e->cxButton3, Qt::LeftButton);
            typeIntoOpenCell(u"Kadıköy 1. Sulh Hukuk"_s);
            // cxButton2 cancels the added row.
            QTest::mouseClick(e->cxButton2, Qt::LeftButton);
        });
        QVERIFY(committed(u"select mahkeme from mahkeme"_s).isEmpty());
        // The dataset must be empty too, not only the committed table.
        QVERIFY(dm_->Tbl_Mahkeme->isEmpty());

        inEditor(&lists::ShowMahkeme, OpenedFrom::Menu, [](ReferenceEditor* e) {
            QTest::mouseClick(e->cxButton3, Qt::LeftButton);
            QTest::mouseClick(e->cxButton3, Qt::LeftButton);
            // The footer shows the row count, so two untouched rows read "2".
            QCOMPARE(e->footer->text(), u"2"_s);
            QTest::mouseClick(e->cxButton1, Qt::LeftButton);
        });
        // coalesce turns a null court name into an empty string, so two empty entries stored
        // either way compare equal to two empty strings.
        QCOMPARE(committed(u"select coalesce(mahkeme, '') from mahkeme"_s), (QStringList{QString(), QString()}));
    }

    void deleteThenCancelBringsTheEntryBack()
    {
        commitStaff(u"Ayşe"_s);
        inEditor(&lists::ShowPersonel, OpenedFrom::Menu, [](ReferenceEditor* e) {
            // The answer is queued before the click because the question is asked during the
            // click.
            MessageBox::queueAnswer(MessageBox::Yes);
            QTest::mouseClick(e->cxButton4, Qt::LeftButton);
            QCOMPARE(MessageBox::shown().last().text, u"Seçili kaydı silmek istiyor musunuz?"_s);
            QCOMPARE(MessageBox::shown().last().caption, u"Dikkat"_s);
            // The footer reads 0 because the only row is gone from the grid, though nothing is
            // committed yet.
            QCOMPARE(e->footer->text(), u"0"_s);
            QTest::mouseClick(e->cxButton2, Qt::LeftButton);
        });
        QCOMPARE(committed(u"select adi_unvani from personel"_s), QStringList{u"Ayşe"_s});
        // Cancel restores the row in the dataset as well as in the database.
        QCOMPARE(dm_->Tbl_Personel->rowCount(), 1);
    }

    void deleteOnAnEmptyListOrOfAnEntryInUse()
    {
        inEditor(&lists::ShowIslemTuruDetay, OpenedFrom::Menu, [](ReferenceEditor* e) {
            // On an empty list delete only warns; one message, no question.
            QTest::mouseClick(e->cxButton4, Qt::LeftButton);
            QCOMPARE(MessageBox::shown().size(), 1);
            QCOMPARE(MessageBox::shown().last().text, u"Silinecek kayıt bulunamadı !"_s);
            QCOMPARE(MessageBox::shown().last().caption, u"Uyarı"_s);
        });

        commitStaff(u"Ayşe"_s);
        fb::Statement file(dm_->IBDatabase, dm_->IBTransaction);
        // A file now points at the staff member, so deleting that member must be refused.
        file.setSql(u"insert into dosya (id, personel_id) select 1, id from personel"_s);
        file.execute();
        dm_->IBTransaction->commit();
        MessageBox::clearShown();
        inEditor(&lists::ShowPersonel, OpenedFrom::Menu, [](ReferenceEditor* e) {
            MessageBox::queueAnswer(MessageBox::Yes);
            QTest::mouseClick(e->cxButton4, Qt::LeftButton);
            // Two messages: the delete question answered Yes, then the refusal naming the one file
            // that uses the entry.
            QCOMPARE(MessageBox::shown().size(), 2);
            QVERIFY(MessageBox::shown().last().text.contains(u"1 dosya"_s));
            // The refused row stays in the grid.
            QCOMPARE(e->footer->text(), u"1"_s);
            QTest::mouseClick(e->cxButton1, Qt::LeftButton);
        });
        QCOMPARE(committed(u"select adi_unvani from personel"_s), QStringList{u"Ayşe"_s});
    }

    void escapeIsCancel()
    {
        inEditor(&lists::ShowPersonel, OpenedFrom::Menu, [](ReferenceEditor* e) {
            QTest::mouseClick(e->cxButton3, Qt::LeftButton);
            typeIntoOpenCell(u"Yarım"_s);
            // Return closes the cell; processEvents lets its queued close finish before Escape
            // reaches the grid.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCoreApplication::processEvents();
            QTest::keyClick(e->cxGrid1, Qt::Key_Escape);
        });
        QVERIFY(!lists::Frm_Personel);
        // The committed cell must not have left a write in the transaction that a later save
        // elsewhere would store.
        QVERIFY(!dm_->IBTransaction->hasWritten()); // nothing left pending for a later save
        QVERIFY(dm_->Tbl_Personel->isEmpty());
    }

    void creditChoiceStoresTwo()
    {
        inEditor(&lists::ShowIslemTuru, OpenedFrom::Menu, [](ReferenceEditor* e) {
            QCOMPARE(e->windowTitle(), u"İşlem Türü Detay Tanımları"_s);
            QTest::mouseClick(e->cxButton3, Qt::LeftButton);
            typeIntoOpenCell(u"Tahsilat"_s);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // on to "İşlem Borç/Alacak"
            QCoreApplication::processEvents(); // the cell editor closes by a queued call
            auto* choice = qobject_cast<QComboBox*>(QApplication::focusWidget());
            QVERIFY(choice);
            QCOMPARE(choice->itemText(1), u"Alacakdır"_s);
            // Index 1 is the credit choice; the check after the editor closes shows it stored as
            // 2.
            choice->setCurrentIndex(1);
            QTest::mouseClick(e->cxButton1, Qt::LeftButton);
        });
        QCOMPARE(committed(u"select islem_turu || ':' || borc_alacak from islem_turu"_s),
                 QStringList{u"Tahsilat:2"_s});
    }

    void insertKeyAddsRowsOnlyInTheCourtEditor()
    {
        // In the staff editor Insert adds no row; the footer stays at 0.
        inEditor(&lists::ShowPersonel, OpenedFrom::Menu, [](ReferenceEditor* e) {
            e->cxGrid1->setFocus();
            QTest::keyClick(e->cxGrid1, Qt::Key_Insert);
            QCOMPARE(e->footer->text(), u"0"_s);
        });
        inEditor(&lists::ShowMahkeme, OpenedFrom::Menu, [](ReferenceEditor* e) {
            e->cxGrid1->setFocus();
            // In the court editor Insert adds a row and opens its cell for typing.
            QTest::keyClick(e->cxGrid1, Qt::Key_Insert);
            QCOMPARE(e->footer->text(), u"1"_s);
            typeIntoOpenCell(u"İzmir 2. İş"_s);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCoreApplication::processEvents();
            QTest::keyClick(e->cxGrid1, Qt::Key_Insert); // a second row, left empty
            QCOMPARE(e->footer->text(), u"2"_s);
            // Moving the focus off the grid removes the empty second row, so the count falls back
            // to 1.
            e->cxButton3->setFocus(); // leaving the grid drops the untouched row
            QCOMPARE(e->footer->text(), u"1"_s);
            QTest::mouseClick(e->cxButton1, Qt::LeftButton);
        });
        QCOMPARE(committed(u"select mahkeme from mahkeme"_s), QStringList{u"İzmir 2. İş"_s});

        inEditor(&lists::ShowMahkeme, OpenedFrom::Menu, [](ReferenceEditor* e) {
            e->cxGrid1->setFocus();
            // Column 1 of row 0 is made current so the Delete key acts on the stored court.
            e->cxGrid1->setCurrentIndex(e->cxGrid1->model()->index(0, 1));
            MessageBox::queueAnswer(MessageBox::Yes);
            QTest::keyClick(e->cxGrid1, Qt::Key_Delete);
            // The Delete key asks its own question and caption, not the one cxButton4 shows.
            QCOMPARE(MessageBox::shown().last().text, u"Kayıt Silinsin mi?"_s);
            QCOMPARE(MessageBox::shown().last().caption, u"Onay"_s);
            QTest::mouseClick(e->cxButton1, Qt::LeftButton);
        });
        // The key's deletion is kept by cxButton1, leaving the table empty.
        QVERIFY(committed(u"select mahkeme from mahkeme"_s).isEmpty());
    }

    void editorFromACardLeavesTheCardsRecordAlone()
    {
        // The card's pending client, written but not committed in the main transaction.
        dm_->Tbl_Muvekkil->open();
        // The client is posted to the main transaction but not committed, as a card with unsaved
        // work would leave it.
        dm_->Tbl_Muvekkil->append();
        dm_->Tbl_Muvekkil->field(u"ADI_UNVANI"_s).setString(u"Bekleyen Müvekkil"_s);
        dm_->Tbl_Muvekkil->post();

        // The editor is opened from a card twice: first saved, then cancelled.
        for (bool save : {true, false}) {
            inEditor(&lists::ShowPersonel, OpenedFrom::Card, [save](ReferenceEditor* e) {
                QTest::mouseClick(e->cxButton3, Qt::LeftButton);
                typeIntoOpenCell(save ? u"Kaydedilen"_s : u"Vazgeçilen"_s);
                QTest::mouseClick(save ? e->cxButton1 : e->cxButton2, Qt::LeftButton);
            });
        }
        // Only the saved entry is stored; the cancelled one is not.
        QCOMPARE(committed(u"select adi_unvani from personel"_s), QStringList{u"Kaydedilen"_s});
        QVERIFY(committed(u"select adi_unvani from muvekkil"_s).isEmpty()); // not committed by the editor
        dm_->Tbl_Muvekkil->refresh();
        QCOMPARE(dm_->Tbl_Muvekkil->rowCount(), 1); // nor rolled back
        // Committing the main transaction now stores the client, which shows it was still pending
        // after both editors closed.
        dm_->IBTransaction->commit();
        QCOMPARE(committed(u"select adi_unvani from muvekkil"_s), QStringList{u"Bekleyen Müvekkil"_s});
    }
};

// QTEST_MAIN creates the application and runs the slots in declaration order, with init and
// cleanup around each.
QTEST_MAIN(TestLists)
#include "test_lists.moc"
