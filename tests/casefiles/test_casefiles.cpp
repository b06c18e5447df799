// The case file card on real firm databases, driven through its window: its modes, the client
// choice, the look-ups' buttons, the keyboard and the question before closing a file in debt.
#include "casefiles/CaseFileDialog.h"
#include "clients/ClientDialog.h"
#include "references/ReferenceListDialog.h"
#include "Committed.h"
#include "Modal.h"
#include "OpenFirm.h"

#include "data/FirmDatabase.h"
#include "fb/Statement.h"
#include "widgets/Application.h"
#include "widgets/DBCheckBox.h"
#include "widgets/DBLookupCombo.h"
#include "widgets/DBMemo.h"
#include "widgets/DBTextEdit.h"
#include "widgets/MessageBox.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using casefiles::CaseFileDialog;
using kit::RecordMode;
using testsupport::typeText;
using testsupport::whileModal;
using widgets::MessageBox;

namespace {

// Looks up a descendant by object name and type. When it is missing, qFatal stops the whole run
// and names both the child and the window, so no later step ever gets a null pointer.
template <typename T = QWidget>
T* part(QWidget* window, const QString& name)
{
    T* widget = window->findChild<T*>(name);
    if (!widget)
        qFatal("no %s in %s", qPrintable(name), qPrintable(window->objectName()));
    return widget;
}

// QTest clicks at the button's centre when no position is given, so this presses the button the
// way a user's click would.
void click(QWidget* window, const QString& buttonName)
{
    QTest::mouseClick(part<QPushButton>(window, buttonName), Qt::LeftButton);
}

// Both helpers fail through part when the named widget is absent or has another type.
widgets::DBTextEdit* textEdit(QWidget* dialog, const QString& name) { return part<widgets::DBTextEdit>(dialog, name); }
widgets::DBLookupCombo* combo(QWidget* dialog, const QString& name) { return part<widgets::DBLookupCombo>(dialog, name); }

// Clicks a check box on its box: a box stretched over the form's width takes clicks only there.
void tick(QWidget* dialog, const QString& name)
{
    // Here x = 6 and y = half the height, so on a box 20 pixels high the click lands at (6, 10),
    // on the indicator at the left edge.
    auto* box = part<widgets::DBCheckBox>(dialog, name);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// Chooses the look-up's row at `index` with the keyboard, as a user does.
void choose(widgets::DBLookupCombo* lookup, int index)
{
    // Focus comes first so the keys act as a user's would. Home goes to row 0, then each Down
    // moves one row: for index 2 that is Home plus two Downs, reaching the third row.
    lookup->setFocus();
    QTest::keyClick(lookup, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(lookup, Qt::Key_Down);
}

} // namespace

// Every slot runs on a fresh firm database that init seeds and cleanup drops. The case file card
// is opened modally in one mode and driven through its named widgets, and afterwards the committed
// rows are read back.
class TestCaseFiles : public QObject
{
    Q_OBJECT

private:
    // firm_ owns the open firm database. db_ points into it and is valid only between init and
    // cleanup.
    std::unique_ptr<testsupport::OpenFirm> firm_;
    data::FirmDatabase* db_ = nullptr;

    // Each row comes back as a list of column texts, so a count reads as {{"1"}} and a flag as
    // "True" or "False".
    QList<QStringList> committed(const QString& sql) { return testsupport::committedRows(db_->database, sql); }

    void sql(const QString& text) { testsupport::executeCommitted(db_->database, text); }

    // whileModal runs the steps while the card is shown. Each test wraps the result in QVERIFY, so
    // a card that never opens or never closes fails the test. New mode is always given key 0.
    bool inDialog(RecordMode mode, qint64 key, const std::function<void(CaseFileDialog*)>& steps)
    {
        return whileModal<CaseFileDialog>([&] { CaseFileDialog::open(nullptr, *db_, mode, key); }, steps);
    }

private slots:
    // Test mode with a cleared list means MessageBox::shown() reports only this slot's messages,
    // and answers come from queueAnswer. The seed is two groups, three clients (the third without
    // a group), one staff member, two movement types and case file 1. That file has its agreement
    // on, its receipt off and a note.
    void init()
    {
        MessageBox::setTestMode(true);
        MessageBox::clearShown();
        firm_ = std::make_unique<testsupport::OpenFirm>();
        db_ = firm_->db.get();
        sql(u"insert into muvekkil_grup values (1, 'Kurumsal')"_s);
        sql(u"insert into muvekkil_grup values (2, 'Bireysel')"_s);
        sql(u"insert into muvekkil (id, adi_unvani, muvekkil_grup) values (1, 'Şahin Gıda', 1)"_s);
        sql(u"insert into muvekkil (id, adi_unvani, muvekkil_grup) values (2, 'Ali Veli', 2)"_s);
        sql(u"insert into muvekkil (id, adi_unvani) values (3, 'Grupsuz')"_s);
        sql(u"insert into personel values (1, 'Av. Ayşe')"_s);
        sql(u"insert into islem_turu values (1, 'Vekalet', 1)"_s);
        sql(u"insert into islem_turu values (2, 'Tahsilat', 2)"_s);
        sql(u"insert into dosya (id, dosya_no, muvekkil_id, personel_id, sozlesme_var, smm, notlar) "
            u"values (1, '2024/7', 1, 1, 'True', 'False', 'ilk not')"_s);
        // Keys the card takes from here on stay clear of the rows above.
        sql(u"alter sequence GEN_DOSYA_ID restart with 100"_s);
        // The client sequence is moved too, because a client added through the card's client
        // button must not collide with ids 1 to 3.
        sql(u"alter sequence GEN_MUVEKKIL_ID restart with 100"_s);
    }

    // Dropping the firm releases its database before the next init opens a new one. db_ dangles
    // until then but is not used.
    void cleanup()
    {
        firm_.reset();
    }

    // Cancelling a new card must leave only the seeded row. Saving an untouched new card must
    // still store a row.
    void newThenCancelLeavesNothingAndAnEmptySaveStoresAnOpenFile()
    {
        QVERIFY(inDialog(RecordMode::New, 0, [](CaseFileDialog* dialog) {
            QCOMPARE(dialog->windowTitle(), u"Dosya Kartı"_s);
            // The card opens with the file number field focused, so typing starts there.
            QVERIFY(textEdit(dialog, u"fileNumberEdit"_s)->hasFocus());
            typeText(textEdit(dialog, u"fileNumberEdit"_s), u"Vazgeçilen"_s);
            click(dialog, u"cancelButton"_s);
        }));
        QCOMPARE(committed(u"select count(*) from dosya"_s), QList<QStringList>{{u"1"_s}});
        QVERIFY(inDialog(RecordMode::New, 0, [](CaseFileDialog* dialog) { click(dialog, u"saveButton"_s); }));
        // The filter id <> 1 picks out the saved row. coalesce changes only null, so the marker
        // proves the number was stored as null and not as an empty text, while kapandi is False.
        QCOMPARE(committed(u"select coalesce(dosya_no, '<boş>'), kapandi from dosya where id <> 1"_s),
                 (QList<QStringList>{{u"<boş>"_s, u"False"_s}}));
    }

    // Copy mode starts from file 1's values and saves them as a new row. View mode shows the same
    // file but accepts no change.
    void copyStoresAnEqualSecondFileAndViewRefusesEdits()
    {
        QVERIFY(inDialog(RecordMode::Copy, 1, [](CaseFileDialog* dialog) {
            QCOMPARE(textEdit(dialog, u"fileNumberEdit"_s)->text(), u"2024/7"_s);
            QCOMPARE(textEdit(dialog, u"groupEdit"_s)->text(), u"Kurumsal"_s);
            click(dialog, u"saveButton"_s);
        }));
        const auto rows = committed(u"select id, dosya_no, konusu, personel_id, mahkeme_id, muvekkil_id, adres, "
                                    u"adi_tel_1, adi_tel_2, ozel_alan1, ozel_alan2, referans, sozlesme_var, "
                                    u"sozlesme_no, smm, kapandi, notlar from dosya order by id"_s);
        // Exactly two rows are expected, the seed and the copy, with different keys.
        QCOMPARE(rows.size(), 2);
        QVERIFY(rows[0][0] != rows[1][0]);
        // mid(1) drops the id column, so every other listed column must match between the original
        // and the copy.
        QCOMPARE(rows[0].mid(1), rows[1].mid(1));

        // The save button is disabled in view mode. Picking another client neither changes the
        // group shown nor raises a message box.
        QVERIFY(inDialog(RecordMode::View, 1, [](CaseFileDialog* dialog) {
            QVERIFY(!part<QPushButton>(dialog, u"saveButton"_s)->isEnabled());
            QVERIFY(part<widgets::DBCheckBox>(dialog, u"agreementCheck"_s)->isChecked());
            choose(combo(dialog, u"clientCombo"_s), 1); // refused silently
            QCOMPARE(textEdit(dialog, u"groupEdit"_s)->text(), u"Kurumsal"_s);
            QVERIFY(MessageBox::shown().isEmpty());
            click(dialog, u"cancelButton"_s);
        }));
        // After the view card closes, the shared record must accept changes again.
        QVERIFY(db_->caseFiles.record->canModify());
    }

    // In edit mode the group field follows the chosen client at once. Row 1 gives Ali Veli and
    // Bireysel; row 2 is a client without a group, so the field empties. Cancel must leave
    // muvekkil_id at 1.
    void choosingAClientShowsItsGroupAtOnceAndCancelRestoresTheClient()
    {
        QVERIFY(inDialog(RecordMode::Edit, 1, [this](CaseFileDialog* dialog) {
            QCOMPARE(combo(dialog, u"clientCombo"_s)->currentText(), u"Şahin Gıda"_s);
            choose(combo(dialog, u"clientCombo"_s), 1);
            QCOMPARE(combo(dialog, u"clientCombo"_s)->currentText(), u"Ali Veli"_s);
            QCOMPARE(textEdit(dialog, u"groupEdit"_s)->text(), u"Bireysel"_s);
            // The group is only displayed, never typed.
            QVERIFY(!textEdit(dialog, u"groupEdit"_s)->isEnabled());
            choose(combo(dialog, u"clientCombo"_s), 2);
            QVERIFY(textEdit(dialog, u"groupEdit"_s)->text().isEmpty());
            QVERIFY(db_->caseFiles.record->isEditing()); // the user goes on editing
            click(dialog, u"cancelButton"_s);
        }));
        // The seed set muvekkil_id to 1, so any other value here means the chosen client leaked
        // through the cancel.
        QCOMPARE(committed(u"select muvekkil_id from dosya"_s), QList<QStringList>{{u"1"_s}});
    }

    // The courts button opens the reference list over the still unsaved new card. A court
    // cancelled there never reaches the combo. A saved one is committed on its own while the file
    // stays pending and keeps its typed number.
    void aCourtAddedThroughItsButtonIsChoosableAndTheFileSurvivesTheEditorsCancel()
    {
        QVERIFY(inDialog(RecordMode::New, 0, [this](CaseFileDialog* dialog) {
            typeText(textEdit(dialog, u"fileNumberEdit"_s), u"2025/1"_s);
            // addCourt clicks the card's courts button. In the list it presses add, types into
            // whatever widget then has focus and closes with the given button, returning whether
            // that modal came and went.
            auto addCourt = [dialog](const QString& name, const QString& closeWith) {
                return whileModal<references::ReferenceListDialog>(
                    [dialog] { click(dialog, u"courtsButton"_s); },
                    [&](references::ReferenceListDialog* courts) {
                        click(courts, u"addButton"_s);
                        typeText(QApplication::focusWidget(), name);
                        click(courts, closeWith);
                    });
            };
            QVERIFY(addCourt(u"Vazgeçilen Mahkeme"_s, u"cancelButton"_s));
            // With the only court cancelled, the combo stays empty.
            QCOMPARE(combo(dialog, u"courtCombo"_s)->count(), 0);
            QVERIFY(addCourt(u"İstanbul 3. İcra"_s, u"saveButton"_s));
            QCOMPARE(committed(u"select mahkeme from mahkeme"_s), QList<QStringList>{{u"İstanbul 3. İcra"_s}});
            QVERIFY(committed(u"select id from dosya where id <> 1"_s).isEmpty()); // still pending
            QCOMPARE(textEdit(dialog, u"fileNumberEdit"_s)->text(), u"2025/1"_s);
            // The saved court is the combo's only row, so row 0 selects it before the file is
            // stored.
            choose(combo(dialog, u"courtCombo"_s), 0);
            click(dialog, u"saveButton"_s);
        }));
        QCOMPARE(committed(u"select d.dosya_no, m.mahkeme from dosya d join mahkeme m on m.id = d.mahkeme_id"_s),
                 (QList<QStringList>{{u"2025/1"_s, u"İstanbul 3. İcra"_s}}));
    }

    // A client saved through the client button becomes a row of the card's client combo without
    // being selected. findText locates it so it can be chosen with the keyboard.
    void aClientAddedThroughItsButtonIsChoosableAtOnce()
    {
        QVERIFY(inDialog(RecordMode::New, 0, [this](CaseFileDialog* dialog) {
            typeText(textEdit(dialog, u"fileNumberEdit"_s), u"2025/2"_s);
            QVERIFY(whileModal<clients::ClientDialog>([dialog] { click(dialog, u"clientButton"_s); },
                                                      [](clients::ClientDialog* client) {
                                                          typeText(QApplication::focusWidget(), u"Yeni Müvekkil"_s);
                                                          click(client, u"saveButton"_s);
                                                      }));
            widgets::DBLookupCombo* clients = combo(dialog, u"clientCombo"_s);
            // The new client must not be selected until the user picks it.
            QVERIFY(clients->currentText().isEmpty()); // nothing chosen by itself
            const int added = clients->findText(u"Yeni Müvekkil"_s);
            QVERIFY(added >= 0);
            choose(clients, added);
            click(dialog, u"saveButton"_s);
        }));
        QCOMPARE(committed(u"select m.adi_unvani from dosya d join muvekkil m on m.id = d.muvekkil_id "
                           u"where d.dosya_no = '2025/2'"_s),
                 QList<QStringList>{{u"Yeni Müvekkil"_s}});
    }

    // Return moves focus field by field across the first page. The names are recorded before each
    // of the 15 presses, so the 15th press leaves closedCheck and lands on the save button. In the
    // notes memo, Return adds a line and Ctrl+Return moves on.
    void enterWalksTheFieldsToSaveAndTheNotesTakeNewLines()
    {
        QVERIFY(inDialog(RecordMode::New, 0, [](CaseFileDialog* dialog) {
            typeText(textEdit(dialog, u"fileNumberEdit"_s), u"2025/3"_s);
            QStringList walked;
            for (int i = 0; i < 15; ++i) {
                walked << QApplication::focusWidget()->objectName();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }
            QCOMPARE(walked, (QStringList{u"fileNumberEdit"_s, u"subjectEdit"_s, u"staffCombo"_s, u"courtCombo"_s,
                                          u"clientCombo"_s, u"addressEdit"_s, u"contact1Edit"_s, u"contact2Edit"_s,
                                          u"customField1Edit"_s, u"customField2Edit"_s, u"referenceEdit"_s,
                                          u"agreementCheck"_s, u"agreementNumberEdit"_s, u"receiptCheck"_s,
                                          u"closedCheck"_s}));
            QCOMPARE(QApplication::focusWidget(), part<QPushButton>(dialog, u"saveButton"_s));

            // The notes memo sits on the second page of the tab widget, which has to be shown
            // before it can take focus.
            part<QTabWidget>(dialog, u"pages"_s)->setCurrentIndex(1);
            auto* notes = part<widgets::DBMemo>(dialog, u"notesEdit"_s);
            notes->setFocus();
            typeText(notes, u"Duruşma"_s);
            QTest::keyClick(notes, Qt::Key_Return); // a new line, the card not saved
            typeText(notes, u"Tanık"_s);
            QVERIFY(notes->hasFocus());
            QVERIFY(dialog->isVisible());
            QTest::keyClick(notes, Qt::Key_Return, Qt::ControlModifier); // moves on
            QVERIFY(!notes->hasFocus());
            QCOMPARE(notes->toPlainText(), u"Duruşma\nTanık"_s);
            click(dialog, u"saveButton"_s);
        }));
        QCOMPARE(committed(u"select notlar from dosya where dosya_no = '2025/3'"_s),
                 QList<QStringList>{{u"Duruşma\nTanık"_s}});
    }

    // File 1 was seeded with sozlesme_var True and smm False. One tick on each swaps them, and the
    // columns must store the texts False and True.
    void checkBoxesWriteTrueAndFalse()
    {
        QVERIFY(inDialog(RecordMode::Edit, 1, [](CaseFileDialog* dialog) {
            tick(dialog, u"agreementCheck"_s);
            tick(dialog, u"receiptCheck"_s);
            click(dialog, u"saveButton"_s);
        }));
        QCOMPARE(committed(u"select sozlesme_var, smm from dosya"_s), (QList<QStringList>{{u"False"_s, u"True"_s}}));
    }

    // Each movement is a "type amount" pair. answer is queued for the message box, 0 meaning no
    // question is expected. In the credit row, 100 of type 1 against 250.25 of type 2 gives
    // 150,25, and the amounts in the expected questions use dots for thousands and commas for
    // decimals. In the zero row, 100 against 100 gives no question, and the file still closes.
    void closingAFileWithABalanceAsksFirst_data()
    {
        QTest::addColumn<QStringList>("movements"); // "type amount"
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("stored");
        const QString yes = u"True"_s;
        QTest::newRow("debt, yes") << QStringList{u"1 1234.50"_s} << int(MessageBox::Yes)
                                   << u"Dosyanın bakiyesi 1.234,50 TL borç. Yine de kapatılsın mı?"_s << yes;
        QTest::newRow("debt, no") << QStringList{u"1 1234.50"_s} << int(MessageBox::No)
                                  << u"Dosyanın bakiyesi 1.234,50 TL borç. Yine de kapatılsın mı?"_s << u"False"_s;
        QTest::newRow("credit, yes") << QStringList{u"1 100"_s, u"2 250.25"_s} << int(MessageBox::Yes)
                                     << u"Dosyanın bakiyesi 150,25 TL alacak. Yine de kapatılsın mı?"_s << yes;
        QTest::newRow("zero") << QStringList{u"1 100"_s, u"2 100"_s} << 0 << QString() << yes;
    }

    // The movements are attached to file 1, and closedCheck is ticked in edit mode. Answering No
    // must leave the box unticked and kapandi False. Yes and a zero balance must leave it ticked
    // and stored as True.
    void closingAFileWithABalanceAsksFirst()
    {
        QFETCH(QStringList, movements);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(QString, stored);
        // section splits on the space, so "1 1234.50" inserts type 1 with amount 1234.50, and the
        // ids count up from 1.
        int id = 1;
        for (const QString& m : movements)
            sql(u"insert into dosya_hareket (id, dosya_id, muvekkil_id, islem_turu, tutar) values (%1, 1, 1, %2, %3)"_s
                    .arg(id++)
                    .arg(m.section(u' ', 0, 0), m.section(u' ', 1, 1)));
        // A queued answer is used only when the card actually asks, so the zero row queues none.
        if (answer)
            MessageBox::queueAnswer(answer);
        QVERIFY(inDialog(RecordMode::Edit, 1, [&stored](CaseFileDialog* dialog) {
            tick(dialog, u"closedCheck"_s);
            // The answer is given during the tick, so the box's state right after it already shows
            // the outcome.
            QCOMPARE(part<widgets::DBCheckBox>(dialog, u"closedCheck"_s)->isChecked(), stored == u"True"_s);
            click(dialog, u"saveButton"_s);
        }));
        if (question.isEmpty()) {
            QVERIFY(MessageBox::shown().isEmpty());
        } else {
            // Exactly one question is expected, with the queued text and the caption Dikkat.
            QCOMPARE(MessageBox::shown().size(), 1);
            QCOMPARE(MessageBox::shown().first().text, question);
            QCOMPARE(MessageBox::shown().first().caption, u"Dikkat"_s);
        }
        QCOMPARE(committed(u"select kapandi from dosya"_s), QList<QStringList>{{stored}});
    }
};

// The Application must exist before any widget is built. qExec then runs every private slot, with
// init before each one and cleanup after.
int main(int argc, char** argv)
{
    widgets::Application app(argc, argv);
    TestCaseFiles test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_casefiles.moc"
