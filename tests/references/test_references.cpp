// The five reference lists on real firm databases, driven through their window.
#include "Committed.h"
#include "OpenFirm.h"

#include "data/FirmDatabase.h"
#include "kit/RecordLock.h"
#include "references/ReferenceListDialog.h"
#include "references/ReferenceTable.h"
#include "fb/Statement.h"
#include "widgets/DBLookupCombo.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using kit::OpenedFrom;
using references::ReferenceList;
using references::ReferenceListDialog;
using widgets::MessageBox;
using Dialog = ReferenceListDialog;

namespace {

// Finds a dialog button by its object name, so the tests press the same buttons a user would
// instead of calling the dialog's methods.
QPushButton* button(Dialog* dialog, const QString& name) { return dialog->findChild<QPushButton*>(name); }
// Takes the first ReferenceTable among the dialog's children; every test treats it as the dialog's
// one grid.
references::ReferenceTable* table(Dialog* dialog) { return dialog->findChild<references::ReferenceTable*>(); }
// Reads the entry count as shown text, so checks compare strings: after two presses of the add
// button it reads "2".
QString count(Dialog* dialog) { return dialog->findChild<QLabel*>(u"countLabel"_s)->text(); }

// Top-level widgets include hidden ones, so a false result means no widget with that object name
// remains at all, not merely that it was hidden.
bool windowExists(const QString& objectName)
{
    const auto windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [&](QWidget* w) { return w->objectName() == objectName; });
}

// Needs an open cell editor that holds focus. If there is none, QVERIFY records the failure and
// returns from this helper only, and the caller's steps go on.
void typeIntoOpenCell(const QString& text)
{
    QLineEdit* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(cell);
    // Key by key, as typed; QTest's own key clicks know ASCII only.
    for (const QChar c : text) {
        // Each character travels as the press's text with Key_unknown, so the line edit inserts it
        // from the text alone, whatever the letter. No release event is sent.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(cell, &press);
    }
}

} // namespace

// init and cleanup give each test a freshly opened firm. Every window is driven through inDialog,
// and results are read back afterwards with SQL or from the firm's shared datasets.
class TestReferences : public QObject
{
    Q_OBJECT

private:
    // Owns the firm for one test. db_ points into it and is valid only between init and cleanup.
    std::unique_ptr<testsupport::OpenFirm> firm_;
    data::FirmDatabase* db_ = nullptr;

    // Opens a list's window modally and runs `steps` inside it, as a user at the window would.
    void inDialog(ReferenceList list, OpenedFrom from, const std::function<void(Dialog*)>& steps)
    {
        // Stays false unless the timer found a modal dialog and got past the activation checks,
        // which proves the window really appeared.
        bool ran = false;
        // The timer is queued before open, so it fires inside the dialog's modal loop. The
        // by-reference capture relies on open returning only after the window has closed.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // Focus checks such as focusWidget and typed keys only work in the active window, so
            // the steps wait for activation first.
            dialog->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            ran = true;
            // A failing QVERIFY inside steps returns from steps early. The check below then closes
            // a window still showing, so open can return.
            steps(dialog);
            if (dialog->isVisible()) // a failed step must not leave the test waiting
                dialog->cancel();
        });
        // Each test reads its results right after this call, so the tests rely on it returning
        // only once the window is closed.
        ReferenceListDialog::open(nullptr, *db_, list, from);
        QVERIFY(ran);
    }

    // Every result check goes through this on db_->database. Comparing with a QStringList expects
    // one string per row, in the query's order.
    QStringList committed(const QString& sql) { return testsupport::committedValues(db_->database, sql); }

    // The insert takes its id from the generator, and the commit makes the row an existing entry
    // when the list window opens.
    void commitStaff(const QString& name)
    {
        fb::Statement s(db_->database, db_->cardTransaction);
        s.setSql(u"insert into personel values (gen_id(GEN_PERSONEL_ID, 1), ?)"_s);
        s.setParam(0, name);
        s.execute();
        db_->cardTransaction->commit();
    }

private slots:
    void init()
    {
        // In test mode, message boxes are recorded in MessageBox::shown and answered from the
        // queue, so no box blocks a test.
        MessageBox::setTestMode(true);
        firm_ = std::make_unique<testsupport::OpenFirm>();
        db_ = firm_->db.get();
    }

    void cleanup()
    {
        // Destroying the firm after each test means every test starts with empty lists.
        firm_.reset();
    }

    void addedEntryIsChoosableAtOnce()
    {
        // The lookup is bound to the shared staff dataset before the window opens. After the save,
        // its count goes from 0 to 1 without a reopen.
        widgets::DBLookupCombo lookup;
        lookup.setListSource(db_->references.staff, u"ID"_s, u"ADI_UNVANI"_s);
        db_->references.staff->open();
        QCOMPARE(lookup.count(), 0);
        inDialog(ReferenceList::Staff, OpenedFrom::Menu, [](Dialog* e) {
            QCOMPARE(e->windowTitle(), u"Personel Tanımları"_s);
            QTest::mouseClick(button(e, u"addButton"_s), Qt::LeftButton);
            typeIntoOpenCell(u"Av. Gülşen Işık"_s);
            QTest::mouseClick(button(e, u"saveButton"_s), Qt::LeftButton);
        });
        // Saving closed the window.
        QVERIFY(!windowExists(u"staffDialog"_s));
        QCOMPARE(committed(u"select adi_unvani from personel"_s), QStringList{u"Av. Gülşen Işık"_s});
        QCOMPARE(lookup.count(), 1);
        QCOMPARE(lookup.itemText(0), u"Av. Gülşen Işık"_s);
    }

    void newEntryIsTypedIntoItsOwnRow()
    {
        // A list that has entries, in a shown, active window: opening browses, and a new row
        // becomes the current row with its name cell open, so nothing typed lands elsewhere.
        commitStaff(u"Ayşe"_s);
        commitStaff(u"Mehmet"_s);
        inDialog(ReferenceList::Staff, OpenedFrom::Menu, [](Dialog* e) {
            // No cell editor is open, so the window opened in browsing mode.
            QVERIFY(!qobject_cast<QLineEdit*>(QApplication::focusWidget())); // no cell editor open
            QTest::mouseClick(button(e, u"addButton"_s), Qt::LeftButton);
            // With Ayşe at row 0 and Mehmet at row 2-1, the new row is row 2.
            QCOMPARE(table(e)->currentIndex().row(), 2);
            typeIntoOpenCell(u"Yeni Personel"_s);
            QTest::mouseClick(button(e, u"saveButton"_s), Qt::LeftButton);
        });
        QCOMPARE(committed(u"select adi_unvani from personel order by id"_s),
                 (QStringList{u"Ayşe"_s, u"Mehmet"_s, u"Yeni Personel"_s}));

        // A key typed on a browsed cell starts an edit on purpose; the Insert key's new row is
        // the one that Delete then removes.
        inDialog(ReferenceList::Courts, OpenedFrom::Menu, [](Dialog* e) {
            QTest::mouseClick(button(e, u"addButton"_s), Qt::LeftButton);
            typeIntoOpenCell(u"Ankara 3. Asliye"_s);
            // Return ends the cell edit; processEvents runs the queued call that closes the
            // editor.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCoreApplication::processEvents();
            table(e)->setFocus();
            table(e)->setCurrentIndex(table(e)->model()->index(0, 1));
            QTest::keyClick(table(e), Qt::Key_Insert);
            // From row 0, Insert puts its new row at row 1.
            QCOMPARE(table(e)->currentIndex().row(), 1);
            // Queues the Yes that answers the confirmation the Delete key raises.
            MessageBox::queueAnswer(MessageBox::Yes);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); // leaves the new cell unedited
            QTest::keyClick(table(e), Qt::Key_Delete);
            // Two rows minus the deleted new one leaves 1.
            QCOMPARE(count(e), u"1"_s);
            QTest::mouseClick(button(e, u"saveButton"_s), Qt::LeftButton);
        });
        QCOMPARE(committed(u"select mahkeme from mahkeme"_s), QStringList{u"Ankara 3. Asliye"_s});
    }

    void entryHeldByAnotherWorkstationIsNotEntered()
    {
        commitStaff(u"Ayşe"_s);
        // A second connection to the same firm file plays the other workstation.
        data::FirmDatabase other;
        other.open(firm_->folder.made().firmFile);
        other.references.staff->open();
        // Once this row lock is held, F2 in the dialog opens no editor and only reports the
        // message checked below.
        kit::lockCurrentRow(*other.references.staff); // its own editor has the row
        inDialog(ReferenceList::Staff, OpenedFrom::Menu, [](Dialog* e) {
            table(e)->setFocus();
            table(e)->setCurrentIndex(table(e)->model()->index(0, 1));
            QTest::keyClick(table(e), Qt::Key_F2);
            QVERIFY(!qobject_cast<QLineEdit*>(QApplication::focusWidget()));
            QVERIFY(MessageBox::shown().last().text.contains(u"başka bir iş istasyonunda"_s));
        });
        // Rolling back releases the lock before the firm is closed in cleanup.
        other.cardTransaction->rollback();
        other.close();
    }

    void cancelStoresNothingAndEmptyEntriesAreKept()
    {
        inDialog(ReferenceList::Courts, OpenedFrom::Menu, [](Dialog* e) {
            QTest::mouseClick(button(e, u"addButton"_s), Qt::LeftButton);
            typeIntoOpenCell(u"Kadıköy 1. Sulh Hukuk"_s);
            QTest::mouseClick(button(e, u"cancelButton"_s), Qt::LeftButton);
        });
        QVERIFY(committed(u"select mahkeme from mahkeme"_s).isEmpty());
        // Cancel also leaves the shared courts dataset empty, not just the table on disk.
        QVERIFY(db_->references.courts->isEmpty());

        inDialog(ReferenceList::Courts, OpenedFrom::Menu, [](Dialog* e) {
            QTest::mouseClick(button(e, u"addButton"_s), Qt::LeftButton);
            // Two adds with nothing typed keep both rows; they are saved empty.
            QTest::mouseClick(button(e, u"addButton"_s), Qt::LeftButton);
            QCOMPARE(count(e), u"2"_s);
            QTest::mouseClick(button(e, u"saveButton"_s), Qt::LeftButton);
        });
        // coalesce turns each stored null into '', so both rows compare equal to an empty QString.
        QCOMPARE(committed(u"select coalesce(mahkeme, '') from mahkeme"_s), (QStringList{QString(), QString()}));
    }

    void deleteThenCancelBringsTheEntryBack()
    {
        commitStaff(u"Ayşe"_s);
        inDialog(ReferenceList::Staff, OpenedFrom::Menu, [](Dialog* e) {
            MessageBox::queueAnswer(MessageBox::Yes);
            QTest::mouseClick(button(e, u"deleteButton"_s), Qt::LeftButton);
            QCOMPARE(MessageBox::shown().last().text, u"Seçili kaydı silmek istiyor musunuz?"_s);
            QCOMPARE(MessageBox::shown().last().caption, u"Dikkat"_s);
            // The deleted row is hidden at once, before any save; Cancel then brings it back.
            QCOMPARE(count(e), u"0"_s);
            QTest::mouseClick(button(e, u"cancelButton"_s), Qt::LeftButton);
        });
        QCOMPARE(committed(u"select adi_unvani from personel"_s), QStringList{u"Ayşe"_s});
        // The shared dataset also shows the entry again, not just the committed table.
        QCOMPARE(db_->references.staff->rowCount(), 1);
    }

    void deleteOnAnEmptyListOrOfAnEntryInUse()
    {
        inDialog(ReferenceList::ActionTypes, OpenedFrom::Menu, [](Dialog* e) {
            QTest::mouseClick(button(e, u"deleteButton"_s), Qt::LeftButton);
            // On an empty list, the single box is the warning; no confirmation is asked.
            QCOMPARE(MessageBox::shown().size(), 1);
            QCOMPARE(MessageBox::shown().last().text, u"Silinecek kayıt bulunamadı !"_s);
            QCOMPARE(MessageBox::shown().last().caption, u"Uyarı"_s);
        });

        commitStaff(u"Ayşe"_s);
        fb::Statement file(db_->database, db_->cardTransaction);
        // Adds one file row that points at Ayşe's id, so she is an entry in use.
        file.setSql(u"insert into dosya (id, personel_id) select 1, id from personel"_s);
        file.execute();
        db_->cardTransaction->commit();
        // Clearing the record makes the sizes checked below count from zero.
        MessageBox::clearShown();
        inDialog(ReferenceList::Staff, OpenedFrom::Menu, [](Dialog* e) {
            MessageBox::queueAnswer(MessageBox::Yes);
            QTest::mouseClick(button(e, u"deleteButton"_s), Qt::LeftButton);
            // The first box is the confirmation answered Yes, the second the in-use notice naming
            // one file; the entry stays, so the count stays 1.
            QCOMPARE(MessageBox::shown().size(), 2);
            QVERIFY(MessageBox::shown().last().text.contains(u"1 dosya"_s));
            QCOMPARE(count(e), u"1"_s);
            QTest::mouseClick(button(e, u"saveButton"_s), Qt::LeftButton);
        });
        QCOMPARE(committed(u"select adi_unvani from personel"_s), QStringList{u"Ayşe"_s});
    }

    void escapeIsCancel()
    {
        inDialog(ReferenceList::Staff, OpenedFrom::Menu, [](Dialog* e) {
            QTest::mouseClick(button(e, u"addButton"_s), Qt::LeftButton);
            typeIntoOpenCell(u"Yarım"_s);
            // Return ends the cell edit, so Escape below reaches the grid and not the editor.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCoreApplication::processEvents();
            QTest::keyClick(table(e), Qt::Key_Escape);
        });
        QVERIFY(!windowExists(u"staffDialog"_s));
        // The staff dataset is empty again too, so Escape discarded the typed row rather than
        // keeping it.
        QVERIFY(!db_->cardTransaction->hasWritten()); // nothing left pending for a later save
        QVERIFY(db_->references.staff->isEmpty());
    }

    void creditChoiceStoresTwo()
    {
        inDialog(ReferenceList::MovementTypes, OpenedFrom::Menu, [](Dialog* e) {
            QCOMPARE(e->windowTitle(), u"İşlem Türü Detay Tanımları"_s);
            QTest::mouseClick(button(e, u"addButton"_s), Qt::LeftButton);
            typeIntoOpenCell(u"Tahsilat"_s);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // on to "İşlem Borç/Alacak"
            // With the editor closed, focus moves to the next column's editor, a combo box.
            QCoreApplication::processEvents(); // the cell editor closes by a queued call
            auto* choice = qobject_cast<QComboBox*>(QApplication::focusWidget());
            QVERIFY(choice);
            QCOMPARE(choice->itemText(1), u"Alacakdır"_s);
            // Index 1 is the "Alacakdır" item, and it is stored as 2 in borc_alacak, as the query
            // below shows.
            choice->setCurrentIndex(1);
            QTest::mouseClick(button(e, u"saveButton"_s), Qt::LeftButton);
        });
        QCOMPARE(committed(u"select islem_turu || ':' || borc_alacak from islem_turu"_s),
                 QStringList{u"Tahsilat:2"_s});
    }

    // "İşlem Borç/Alacak" is shown whole, not cut at both ends.
    void debitCreditHeaderFits()
    {
        inDialog(ReferenceList::MovementTypes, OpenedFrom::Menu, [](Dialog* e) {
            auto* table = e->findChild<QTableView*>(u"entriesTable"_s);
            QHeaderView* header = table->horizontalHeader();
            QCOMPARE(header->model()->headerData(2, Qt::Horizontal).toString(), u"İşlem Borç/Alacak"_s);
            // On failure, prints the actual width against the hinted width.
            QVERIFY2(header->sectionSize(2) >= header->sectionSizeHint(2),
                     qPrintable(u"%1 < %2"_s.arg(header->sectionSize(2)).arg(header->sectionSizeHint(2))));
            const int textWidth = header->fontMetrics().horizontalAdvance(u"İşlem Borç/Alacak"_s);
            // Strictly wider than the bare text, so the header's padding fits as well.
            QVERIFY(header->sectionSize(2) > textWidth);
        });
    }

    void insertKeyAddsRowsOnlyInTheCourtList()
    {
        inDialog(ReferenceList::Staff, OpenedFrom::Menu, [](Dialog* e) {
            table(e)->setFocus();
            QTest::keyClick(table(e), Qt::Key_Insert);
            // In the staff list, Insert adds nothing and the count stays 0.
            QCOMPARE(count(e), u"0"_s);
        });
        inDialog(ReferenceList::Courts, OpenedFrom::Menu, [](Dialog* e) {
            table(e)->setFocus();
            QTest::keyClick(table(e), Qt::Key_Insert);
            QCOMPARE(count(e), u"1"_s);
            typeIntoOpenCell(u"İzmir 2. İş"_s);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCoreApplication::processEvents();
            QTest::keyClick(table(e), Qt::Key_Insert); // a second row, left empty
            QCOMPARE(count(e), u"2"_s);
            // Moving focus out of the grid drops the empty row: 2 becomes 1.
            button(e, u"addButton"_s)->setFocus(); // leaving the grid drops the untouched row
            QCOMPARE(count(e), u"1"_s);
            QTest::mouseClick(button(e, u"saveButton"_s), Qt::LeftButton);
        });
        QCOMPARE(committed(u"select mahkeme from mahkeme"_s), QStringList{u"İzmir 2. İş"_s});

        inDialog(ReferenceList::Courts, OpenedFrom::Menu, [](Dialog* e) {
            table(e)->setFocus();
            table(e)->setCurrentIndex(table(e)->model()->index(0, 1));
            MessageBox::queueAnswer(MessageBox::Yes);
            QTest::keyClick(table(e), Qt::Key_Delete);
            // The Delete key in the court list asks with its own text and caption, unlike the
            // delete button in the staff test.
            QCOMPARE(MessageBox::shown().last().text, u"Kayıt Silinsin mi?"_s);
            QCOMPARE(MessageBox::shown().last().caption, u"Onay"_s);
            QTest::mouseClick(button(e, u"saveButton"_s), Qt::LeftButton);
        });
        QVERIFY(committed(u"select mahkeme from mahkeme"_s).isEmpty());
    }

    void listFromARecordWindowLeavesItsRecordAlone()
    {
        // The card's pending client, written but not committed in the main transaction.
        db_->clients.record->open();
        // Appended and posted in the card transaction but not committed, the same state a
        // half-edited client card is in.
        db_->clients.record->append();
        db_->clients.record->field(u"ADI_UNVANI"_s).setString(u"Bekleyen Müvekkil"_s);
        db_->clients.record->post();

        // The window opens twice from a record window: once saved, once cancelled.
        for (bool save : {true, false}) {
            inDialog(ReferenceList::Staff, OpenedFrom::RecordWindow, [save](Dialog* e) {
                QTest::mouseClick(button(e, u"addButton"_s), Qt::LeftButton);
                typeIntoOpenCell(save ? u"Kaydedilen"_s : u"Vazgeçilen"_s);
                QTest::mouseClick(save ? button(e, u"saveButton"_s) : button(e, u"cancelButton"_s), Qt::LeftButton);
            });
        }
        QCOMPARE(committed(u"select adi_unvani from personel"_s), QStringList{u"Kaydedilen"_s});
        // Neither the save nor the cancel committed the pending client.
        QVERIFY(committed(u"select adi_unvani from muvekkil"_s).isEmpty()); // not committed by the editor
        // Narrowing the query to the client's own id and refreshing shows the row is still there,
        // so it was not rolled back either.
        db_->clients.record->setParam(u"ID"_s, db_->clients.record->field(u"ID"_s).value()); // its own row
        db_->clients.record->refresh();
        QCOMPARE(db_->clients.record->rowCount(), 1); // nor rolled back
        // Only this commit writes the client, which shows it stayed pending through both windows.
        db_->cardTransaction->commit();
        QCOMPARE(committed(u"select adi_unvani from muvekkil"_s), QStringList{u"Bekleyen Müvekkil"_s});
    }
};

// QTEST_MAIN creates the QApplication the dialogs need; the moc include is required because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestReferences)
#include "test_references.moc"
