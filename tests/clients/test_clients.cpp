// The client dialog in its four modes, on real firm databases, driven through its window.
#include "clients/ClientDialog.h"
#include "references/ReferenceListDialog.h"
#include "Committed.h"
#include "Modal.h"
#include "Find.h"
#include "OpenFirm.h"

#include "data/FirmDatabase.h"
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
using clients::ClientDialog;
using kit::RecordMode;
using testsupport::typeText;
using testsupport::whileModal;

namespace {

template <typename T>
T* part(QWidget* window, const QString& name)
{
    // Every lookup by object name goes through testsupport::childNamed.
    return testsupport::childNamed<T>(window, name);
}

QPushButton* button(QWidget* window, const QString& name) { return part<QPushButton>(window, name); }
widgets::DBTextEdit* nameEdit(ClientDialog* dialog) { return part<widgets::DBTextEdit>(dialog, u"nameEdit"_s); }
widgets::DBLookupCombo* groupCombo(ClientDialog* dialog)
{
    return part<widgets::DBLookupCombo>(dialog, u"groupCombo"_s);
}
QTabWidget* pages(ClientDialog* dialog) { return part<QTabWidget>(dialog, u"pages"_s); }
widgets::DBMemo* notesEdit(ClientDialog* dialog) { return part<widgets::DBMemo>(dialog, u"notesEdit"_s); }

void click(QWidget* window, const QString& buttonName)
{
    QTest::mouseClick(button(window, buttonName), Qt::LeftButton);
}

// Reports whether any ClientDialog is still a top-level widget. The test polls it with
// QTRY_VERIFY, because the closed window is expected to free itself during later event processing.
bool anyClientDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<ClientDialog*>(w))
            return true;
    return false;
}

} // namespace

// Each test opens a fresh firm database in init() and drives ClientDialog through whileModal, then
// checks the committed rows.
class TestClients : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testsupport::OpenFirm> firm_;
    // Set in init() from firm_ and usable until cleanup() releases firm_.
    data::FirmDatabase* db_ = nullptr;

    QList<QStringList> committed(const QString& sql) { return testsupport::committedRows(db_->database, sql); }

    // gen_id with a step of 0 reads the generator without advancing it, so tests can see how many
    // ids the dialog used.
    qint64 generatorValue()
    {
        return committed(u"select gen_id(GEN_MUVEKKIL_ID, 0) from rdb$database"_s).first().first().toLongLong();
    }

    // Inserts through the card transaction with an id taken from the generator, then commits so
    // the dialog reads the row. An empty phone is stored as NULL, and the notes are always 'not'.
    qint64 addClient(const QString& name, const QString& phone = {})
    {
        fb::Statement s(db_->database, db_->cardTransaction);
        s.setSql(u"insert into muvekkil (id, adi_unvani, tel, notlar) values (gen_id(GEN_MUVEKKIL_ID, 1), ?, ?, 'not') "
                 u"returning id"_s);
        s.setParam(0, name);
        s.setParam(1, phone.isEmpty() ? QVariant() : QVariant(phone));
        s.execute();
        s.fetch();
        const qint64 id = s.value(0).toLongLong();
        db_->cardTransaction->commit();
        return id;
    }

    bool inDialog(RecordMode mode, qint64 key, const std::function<void(ClientDialog*)>& steps)
    {
        // Returns whether the steps ran in the modal dialog, not whether anything was saved.
        return whileModal<ClientDialog>([&] { ClientDialog::open(nullptr, *db_, mode, key); }, steps);
    }

private slots:
    void init()
    {
        widgets::MessageBox::setTestMode(true);
        firm_ = std::make_unique<testsupport::OpenFirm>();
        db_ = firm_->db.get();
    }

    void cleanup()
    {
        firm_.reset();
    }

    void newThenCancelLeavesNoRow()
    {
        // Read before the dialog opens, to show afterwards that a New record takes an id even when
        // cancelled.
        const qint64 before = generatorValue();
        QVERIFY(inDialog(RecordMode::New, 0, [](ClientDialog* dialog) {
            QCOMPARE(dialog->windowTitle(), u"Müvekkil Kartı"_s);
            QVERIFY(nameEdit(dialog)->hasFocus());
            typeText(nameEdit(dialog), u"Vazgeçilen"_s);
            click(dialog, u"cancelButton"_s);
        }));
        QTRY_VERIFY(!anyClientDialog()); // the closed window frees itself
        QVERIFY(committed(u"select id from muvekkil"_s).isEmpty());
        // No row was written, yet the generator moved by one.
        QCOMPARE(generatorValue(), before + 1);
        // Cancelling left nothing written on the card transaction.
        QVERIFY(!db_->cardTransaction->hasWritten());
    }

    void newWithNothingTypedStoresAnEmptyClient()
    {
        QVERIFY(inDialog(RecordMode::New, 0, [](ClientDialog* dialog) { click(dialog, u"saveButton"_s); }));
        // A saved New record with nothing typed has a NULL name, shown here as "<boş>" through
        // coalesce.
        QCOMPARE(committed(u"select coalesce(adi_unvani, '<boş>') from muvekkil"_s), QList<QStringList>{{u"<boş>"_s}});
    }

    void copyStoresAnEqualSecondClient()
    {
        const qint64 source = addClient(u"Şahin Gıda A.Ş."_s, u"02163334455"_s);
        QVERIFY(inDialog(RecordMode::Copy, source, [](ClientDialog* dialog) {
            QCOMPARE(nameEdit(dialog)->text(), u"Şahin Gıda A.Ş."_s);
            click(dialog, u"saveButton"_s);
        }));
        const auto rows = committed(u"select id, adi_unvani, muvekkil_grup, yetkili, adres, tel, gsm, tc_no, "
                                    u"vergi_dairesi, vergi_no, ozel_alan, notlar from muvekkil order by id"_s);
        QCOMPARE(rows.size(), 2);
        QVERIFY(rows[0][0] != rows[1][0]);
        // Every column but the id must match: the copy carries the name, the phone and the notes.
        QCOMPARE(rows[0].mid(1), rows[1].mid(1));
    }

    void editThenCancelKeepsTheOldName()
    {
        const qint64 id = addClient(u"Eski Ad"_s);
        QVERIFY(inDialog(RecordMode::Edit, id, [](ClientDialog* dialog) {
            nameEdit(dialog)->selectAll();
            typeText(nameEdit(dialog), u"Yeni Ad"_s);
            click(dialog, u"cancelButton"_s);
        }));
        // Cancelling an edit discards the typed name.
        QCOMPARE(committed(u"select adi_unvani from muvekkil"_s), QList<QStringList>{{u"Eski Ad"_s}});
    }

    void viewRefusesEditsAndALaterEditWorks()
    {
        const qint64 id = addClient(u"Bakılan"_s);
        QVERIFY(inDialog(RecordMode::View, id, [](ClientDialog* dialog) {
            QVERIFY(!button(dialog, u"newButton"_s)->isEnabled());
            QVERIFY(!button(dialog, u"saveButton"_s)->isEnabled());
            nameEdit(dialog)->setFocus();
            typeText(nameEdit(dialog), u"x"_s);
            // In View mode typing changes nothing and brings no message.
            QCOMPARE(nameEdit(dialog)->text(), u"Bakılan"_s);
            QVERIFY(widgets::MessageBox::shown().isEmpty());
            QTest::keyClick(nameEdit(dialog), Qt::Key_Escape); // does not close a record window
            QVERIFY(dialog->isVisible());
            click(dialog, u"cancelButton"_s);
        }));
        // Leaving View mode must make the shared client record writable again for the next dialog.
        QVERIFY(db_->clients.record->canModify());
        QVERIFY(inDialog(RecordMode::Edit, id, [](ClientDialog* dialog) {
            QTest::keyClick(nameEdit(dialog), Qt::Key_End);
            typeText(nameEdit(dialog), u" Bey"_s);
            click(dialog, u"saveButton"_s);
        }));
        QCOMPARE(committed(u"select adi_unvani from muvekkil"_s), QList<QStringList>{{u"Bakılan Bey"_s}});
    }

    void changeThenNewThenSaveStoresBoth()
    {
        const qint64 id = addClient(u"Birinci"_s);
        QVERIFY(inDialog(RecordMode::Edit, id, [](ClientDialog* dialog) {
            QTest::keyClick(nameEdit(dialog), Qt::Key_End);
            typeText(nameEdit(dialog), u" Değişti"_s);
            pages(dialog)->setCurrentIndex(1);
            // New is pressed on the second page with the first record's name changed. It returns
            // to the first page with an empty name, and both records end up committed.
            click(dialog, u"newButton"_s);
            QCOMPARE(pages(dialog)->currentIndex(), 0);
            QVERIFY(nameEdit(dialog)->text().isEmpty());
            typeText(nameEdit(dialog), u"İkinci"_s);
            click(dialog, u"saveButton"_s);
        }));
        QCOMPARE(committed(u"select adi_unvani from muvekkil order by id"_s),
                 (QList<QStringList>{{u"Birinci Değişti"_s}, {u"İkinci"_s}}));
    }

    void enterWalksEveryEditorToSaveAndSaves()
    {
        QVERIFY(inDialog(RecordMode::New, 0, [](ClientDialog* dialog) {
            typeText(nameEdit(dialog), u"Klavye"_s);
            QStringList walked;
            // Ten presses of Return move through the ten editors, recording each one's name before
            // it passes the focus on.
            for (int i = 0; i < 10; ++i) {
                walked << QApplication::focusWidget()->objectName();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }
            QCOMPARE(walked, (QStringList{u"nameEdit"_s, u"groupCombo"_s, u"contactEdit"_s, u"addressEdit"_s,
                                          u"phoneEdit"_s, u"mobileEdit"_s, u"idNumberEdit"_s, u"taxOfficeEdit"_s,
                                          u"taxNumberEdit"_s, u"customFieldEdit"_s}));
            // After the last editor, Return has moved the focus to the save button, and one more
            // Return saves.
            QCOMPARE(QApplication::focusWidget(), button(dialog, u"saveButton"_s));
            QTest::keyClick(button(dialog, u"saveButton"_s), Qt::Key_Return);
        }));
        QCOMPARE(committed(u"select adi_unvani from muvekkil"_s), QList<QStringList>{{u"Klavye"_s}});
    }

    void aTooLongNameIsReportedAndTheDialogStaysOpen()
    {
        QVERIFY(inDialog(RecordMode::New, 0, [this](ClientDialog* dialog) {
            // Put in the record directly: the name editor itself takes no more than its 250 characters.
            db_->clients.record->edit();
            // 251 characters is one over the name editor's limit. Setting the field directly puts
            // the value past that limit.
            db_->clients.record->field(u"ADI_UNVANI"_s).setString(QString(251, u'Ş'));
            click(dialog, u"saveButton"_s);
            QCOMPARE(widgets::MessageBox::shown().size(), 1);
            QCOMPARE(widgets::MessageBox::shown().last().caption, u"Hata"_s);
            QVERIFY(widgets::MessageBox::shown().last().text.contains(u"sığmıyor"_s));
            QVERIFY(dialog->isVisible()); // the user can correct the name
            widgets::DBTextEdit* name = nameEdit(dialog);
            name->setText(u"Kısa"_s);
            // setText does not emit textEdited, so the signal is sent by hand for the dialog to
            // take up the corrected name.
            emit name->textEdited(name->text());
            click(dialog, u"saveButton"_s);
            QVERIFY(!dialog->isVisible());
        }));
        QCOMPARE(committed(u"select adi_unvani from muvekkil"_s), QList<QStringList>{{u"Kısa"_s}});
    }

    void notesAreStoredAndShownAgain()
    {
        QVERIFY(inDialog(RecordMode::New, 0, [](ClientDialog* dialog) {
            typeText(nameEdit(dialog), u"Notlu"_s);
            pages(dialog)->setCurrentIndex(1);
            notesEdit(dialog)->setFocus();
            typeText(notesEdit(dialog), u"İlk görüşme"_s);
            // Enter begins a new line; the next letters go on the notes, not to "Kaydet".
            QTest::keyClick(notesEdit(dialog), Qt::Key_Return);
            typeText(notesEdit(dialog), u"05.03.2009"_s);
            QVERIFY(dialog->isVisible());
            QVERIFY(notesEdit(dialog)->hasFocus());
            click(dialog, u"saveButton"_s);
        }));
        // The break is stored as "\n" between the two lines.
        QCOMPARE(committed(u"select notlar from muvekkil"_s), QList<QStringList>{{u"İlk görüşme\n05.03.2009"_s}});
        const qint64 id = committed(u"select id from muvekkil"_s).first().first().toLongLong();
        QVERIFY(inDialog(RecordMode::View, id, [](ClientDialog* dialog) {
            QCOMPARE(notesEdit(dialog)->toPlainText(), u"İlk görüşme\n05.03.2009"_s);
            click(dialog, u"cancelButton"_s);
        }));
    }

    void groupSavedInItsListIsChoosableAndTheDialogWaits()
    {
        QVERIFY(inDialog(RecordMode::New, 0, [this](ClientDialog* dialog) {
            typeText(nameEdit(dialog), u"Gruplu"_s);
            // This test inserts no groups, so the combo starts empty.
            QCOMPARE(groupCombo(dialog)->count(), 0);
            // The groups list opens as a second modal window from inside the client dialog and is
            // driven through its own steps.
            const bool ran = whileModal<references::ReferenceListDialog>(
                [dialog] { click(dialog, u"groupsButton"_s); },
                [](references::ReferenceListDialog* groups) {
                    QCOMPARE(groups->objectName(), u"clientGroupsDialog"_s);
                    click(groups, u"addButton"_s);
                    QVERIFY(groups->isAncestorOf(QApplication::focusWidget()));
                    typeText(QApplication::focusWidget(), u"Kurumsal"_s);
                    click(groups, u"saveButton"_s);
                });
            QVERIFY(ran);
            // The group is committed; the dialog's client is not, yet.
            QCOMPARE(committed(u"select muvekkli_grup from muvekkil_grup"_s), QList<QStringList>{{u"Kurumsal"_s}});
            QVERIFY(committed(u"select id from muvekkil"_s).isEmpty());
            // The combo shows the new group without the client dialog being reopened.
            QCOMPARE(groupCombo(dialog)->count(), 1);
            groupCombo(dialog)->setFocus();
            // Pressing Down selects the single entry, so the saved client refers to Kurumsal.
            QTest::keyClick(groupCombo(dialog), Qt::Key_Down); // choose it as a user does
            click(dialog, u"saveButton"_s);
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
