// The movement editor on real firm databases, driven through its window.
#include "movements/MovementDialog.h"
#include "clients/ClientDialog.h"
#include "Committed.h"
#include "Find.h"
#include "Modal.h"
#include "OpenFirm.h"

#include "data/FirmDatabase.h"
#include "fb/Statement.h"
#include "widgets/Application.h"
#include "widgets/DBCurrencyEdit.h"
#include "widgets/DBDateEdit.h"
#include "widgets/DBLookupCombo.h"
#include "widgets/DBTextEdit.h"
#include "widgets/MessageBox.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using kit::RecordMode;
using movements::MovementDialog;
using testsupport::childNamed;
using testsupport::whileModal;
using widgets::MessageBox;

namespace {

// Clicks the push button with the given object name among the window's children.
void click(QWidget* window, const QString& name)
{
    QTest::mouseClick(childNamed<QPushButton>(window, name), Qt::LeftButton);
}

widgets::DBLookupCombo* combo(QWidget* window, const QString& name)
{
    return childNamed<widgets::DBLookupCombo>(window, name);
}

// Picks an entry of a look-up as the user does, which also tells the window of the choice.
void choose(widgets::DBLookupCombo* lookup, const QString& text)
{
    // findText returns -1 when no entry has this text, which fails the check and names the text.
    const int index = lookup->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    lookup->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt emits only on user interaction, so it is
    // emitted here to make the window react as to a real choice.
    emit lookup->activated(index);
}

// Returns the text of the named read-only field, which the window fills from the chosen file.
QString shown(QWidget* window, const QString& name) { return childNamed<widgets::DBTextEdit>(window, name)->text(); }

// Types into a field by keyboard and leaves it with Enter, as the user does.
void typeAndEnter(QWidget* editor, const QString& text)
{
    editor->setFocus();
    // Ctrl+A selects the field's current text so the typing replaces it rather than adding to it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    testsupport::typeText(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the editor checks what it was left with once the focus has moved
}

// Empties the date field with Delete and types `digits` into it.
void retypeDate(QWidget* dateEdit, const QString& digits)
{
    dateEdit->setFocus();
    // Delete empties the date field before the digits are typed.
    QTest::keyClick(dateEdit, Qt::Key_Delete);
    QTest::keyClicks(dateEdit, digits);
}

} // namespace

// Each slot runs on a fresh firm with the reference rows init writes, and checks the stored result
// only after the dialog has closed.
class TestMovementDialog : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testsupport::OpenFirm> firm_;
    data::FirmDatabase* db_ = nullptr;

    // Each returned row is a list of its column values as strings, read through
    // testsupport::committedRows.
    QList<QStringList> committed(const QString& sql) { return testsupport::committedRows(db_->database, sql); }

    void sql(const QString& text)
    {
        // Runs in its own transaction and commits at once, apart from the card transaction the
        // dialog uses.
        fb::Transaction tr(db_->database);
        fb::Statement s(db_->database, &tr);
        s.setSql(text);
        s.execute();
        tr.commit();
    }

    bool inDialog(RecordMode mode, qint64 key, const std::function<void(MovementDialog*)>& steps)
    {
        // Opens the movement dialog modally in the given mode and key and runs `steps` in it;
        // false means the steps never ran.
        return whileModal<MovementDialog>([&] { MovementDialog::open(nullptr, *db_, mode, key); }, steps);
    }

private slots:
    void init()
    {
        MessageBox::setTestMode(true);
        firm_ = std::make_unique<testsupport::OpenFirm>();
        db_ = firm_->db.get();
        // The third column is 1 for a debit type and 2 for a credit one, so Vekalet is a debit and
        // Tahsilat a credit.
        sql(u"insert into islem_turu values (1, 'Vekalet', 1)"_s);
        sql(u"insert into islem_turu values (2, 'Tahsilat', 2)"_s);
        sql(u"insert into mahkeme values (1, 'Ankara 1. Asliye')"_s);
        sql(u"insert into muvekkil (id, adi_unvani) values (1, 'Ali')"_s);
        sql(u"insert into muvekkil (id, adi_unvani) values (2, 'Veli')"_s);
        // Ali owns files 2024/1 and 2024/2 and Veli owns 2024/9; only file 1 has a court and a
        // subject.
        sql(u"insert into dosya (id, muvekkil_id, dosya_no, mahkeme_id, konusu) values (1, 1, '2024/1', 1, 'Alacak')"_s);
        sql(u"insert into dosya (id, muvekkil_id, dosya_no) values (2, 1, '2024/2')"_s);
        sql(u"insert into dosya (id, muvekkil_id, dosya_no) values (3, 2, '2024/9')"_s);
        // New rows take keys after the ones written here.
        for (const char* generator : {"GEN_MUVEKKIL_ID", "GEN_DOSYA_ID", "GEN_DOSYA_HAREKET_ID"})
            sql(u"set generator %1 to 100"_s.arg(QString::fromLatin1(generator)));
    }

    void cleanup()
    {
        firm_.reset();
    }

    void movementsOfOneOpeningGoTogether()
    {
        // Three movements with the window's "Yeni", then "İptal": none remains.
        QVERIFY(inDialog(RecordMode::New, 0, [](MovementDialog* dialog) {
            QCOMPARE(dialog->windowTitle(), u"Dosya İşlemleri"_s);
            click(dialog, u"newButton"_s);
            click(dialog, u"newButton"_s);
            click(dialog, u"cancelButton"_s);
        }));
        // Cancel must undo all three movements of the opening, not only the last.
        QVERIFY(committed(u"select id from dosya_hareket"_s).isEmpty());
        // Nothing may stay pending in the card transaction for a later save to store.
        QVERIFY(!db_->cardTransaction->hasWritten());
    }

    void clientChoiceEmptiesTheFileAndNarrowsItsLookUp()
    {
        QVERIFY(inDialog(RecordMode::New, 0, [](MovementDialog* dialog) {
            QCOMPARE(combo(dialog, u"caseFileCombo"_s)->count(), 0); // no client, no file
            choose(combo(dialog, u"clientCombo"_s), u"Ali"_s);
            // Ali's two files appear once he is chosen.
            QCOMPARE(combo(dialog, u"caseFileCombo"_s)->count(), 2);
            choose(combo(dialog, u"caseFileCombo"_s), u"2024/1"_s);
            QCOMPARE(shown(dialog, u"courtEdit"_s), u"Ankara 1. Asliye"_s); // before saving
            QCOMPARE(shown(dialog, u"subjectEdit"_s), u"Alacak"_s);
            choose(combo(dialog, u"clientCombo"_s), u"Veli"_s);
            // -1 means no file is chosen after the client changes.
            QCOMPARE(combo(dialog, u"caseFileCombo"_s)->currentIndex(), -1);
            // Only Veli's one file remains in the look-up.
            QCOMPARE(combo(dialog, u"caseFileCombo"_s)->count(), 1);
            QVERIFY(shown(dialog, u"courtEdit"_s).isEmpty());
            QVERIFY(shown(dialog, u"subjectEdit"_s).isEmpty());
            click(dialog, u"saveButton"_s);
        }));
        // The stored row has client 2 and no file; coalesce turns the null file into 0.
        QCOMPARE(committed(u"select muvekkil_id, coalesce(dosya_id, 0) from dosya_hareket"_s),
                 (QList<QStringList>{{u"2"_s, u"0"_s}}));
    }

    void typeChangedFromDebitToCreditMovesTheAmount()
    {
        // Neither BORCU nor ALACAGI is written, yet they read 100 and 0, so the database fills
        // them from the debit type 1.
        sql(u"insert into dosya_hareket (id, tarih, muvekkil_id, islem_turu, tutar) values (1, '05.03.2009', 1, 1, 100)"_s);
        QCOMPARE(committed(u"select cast(borcu as integer), cast(alacagi as integer) from dosya_hareket"_s),
                 (QList<QStringList>{{u"100"_s, u"0"_s}}));
        QVERIFY(inDialog(RecordMode::Edit, 1, [](MovementDialog* dialog) {
            // Switching to Tahsilat, a credit type, must move the 100 from BORCU to ALACAGI when
            // saved.
            choose(combo(dialog, u"typeCombo"_s), u"Tahsilat"_s);
            click(dialog, u"saveButton"_s);
        }));
        QCOMPARE(committed(u"select cast(borcu as integer), cast(alacagi as integer) from dosya_hareket"_s),
                 (QList<QStringList>{{u"0"_s, u"100"_s}}));
    }

    void pendingMovementSurvivesTheClientCardOpenedFromIt()
    {
        QVERIFY(inDialog(RecordMode::New, 0, [](MovementDialog* dialog) {
            choose(combo(dialog, u"clientCombo"_s), u"Ali"_s);
            // The client card opens modally over the dialog and is cancelled at once.
            QVERIFY(whileModal<clients::ClientDialog>([&] { click(dialog, u"newClientButton"_s); },
                                                      [](clients::ClientDialog* card) { click(card, u"cancelButton"_s); }));
            click(dialog, u"saveButton"_s);
        }));
        // The pending movement is still saved, with client 1.
        QCOMPARE(committed(u"select muvekkil_id from dosya_hareket"_s), QList<QStringList>{{u"1"_s}});
        // The cancelled card added no client; the two written in init remain.
        QCOMPARE(committed(u"select count(*) from muvekkil"_s), QList<QStringList>{{u"2"_s}});
    }

    void keyboardAloneFillsDateAndLookUps()
    {
        QVERIFY(inDialog(RecordMode::New, 0, [](MovementDialog* dialog) {
            QWidget* date = childNamed<QWidget>(dialog, u"dateEdit"_s);
            // A new movement opens with the focus in the date field.
            QVERIFY(date->hasFocus());
            QTest::keyClicks(date, u"05032009"_s); // digits alone
            QTest::keyClick(date, Qt::Key_Return);  // on to the next field, as Tab
            widgets::DBLookupCombo* type = combo(dialog, u"typeCombo"_s);
            type->setFocus();
            QTest::keyClicks(type, u"Ta"_s); // the first letters choose the entry
            QCOMPARE(type->currentText(), u"Tahsilat"_s);
            click(dialog, u"saveButton"_s);
        }));
        // The date is stored as 2009-03-05 and the type as Tahsilat's key 2.
        QCOMPARE(committed(u"select tarih, islem_turu from dosya_hareket"_s),
                 (QList<QStringList>{{u"2009-03-05"_s, u"2"_s}}));
    }

    void anAmountWithoutATypeIsQuestioned()
    {
        QVERIFY(inDialog(RecordMode::New, 0, [this](MovementDialog* dialog) {
            // The amount is set in the dataset directly, with no type chosen.
            db_->movements.record->edit();
            db_->movements.record->field(u"TUTAR"_s).setValue(5000); // 50,00 typed
            MessageBox::queueAnswer(MessageBox::No);
            // Answering No to the question about the missing type must keep the dialog open.
            click(dialog, u"saveButton"_s);
            QVERIFY(MessageBox::shown().last().text.startsWith(u"İşlem türü seçilmedi"_s));
            QVERIFY(dialog->isVisible()); // back to the editor
            MessageBox::queueAnswer(MessageBox::Yes);
            // Answered Yes, the movement is saved with neither side filled: amount 50, debit 0,
            // credit 0.
            click(dialog, u"saveButton"_s);
        }));
        QCOMPARE(committed(u"select cast(tutar as integer), cast(borcu as integer), cast(alacagi as integer) from dosya_hareket"_s),
                 (QList<QStringList>{{u"50"_s, u"0"_s, u"0"_s}}));
    }

    void amountIsStoredAsTypedOrRefused_data()
    {
        QTest::addColumn<QString>("typed");
        // Each row gives the typed text, the amount as the database stores it, and the start of
        // the message expected on refusal.
        QTest::addColumn<QString>("stored"); // empty: refused, nothing saved
        QTest::addColumn<QString>("message");
        QTest::newRow("binlik nokta, kuruş virgül") << u"1.234,56"_s << u"1234.56"_s << QString();
        // A plain integer is stored with two decimals, 250 becoming 250.00.
        QTest::newRow("düz sayı") << u"250"_s << u"250.00"_s << QString();
        // Sixteen digits before the comma and two after fit; twenty digits do not.
        QTest::newRow("en büyük tutar") << u"9.999.999.999.999.999,99"_s << u"9999999999999999.99"_s << QString();
        QTest::newRow("üs") << u"1e308"_s << QString() << u"Tutar yalnız rakamla"_s;
        QTest::newRow("20 hane") << u"12345678901234567890"_s << QString() << u"Tutar çok büyük"_s;
        QTest::newRow("eksi") << u"-5"_s << QString() << u"Tutar eksi yazılamaz"_s;
        QTest::newRow("harf") << u"abc"_s << QString() << u"Tutar yalnız rakamla"_s;
        QTest::newRow("üçüncü kuruş hanesi") << u"12,345"_s << QString() << u"Kuruş en çok iki hane"_s;
    }

    void amountIsStoredAsTypedOrRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        QVERIFY(inDialog(RecordMode::New, 0, [&](MovementDialog* dialog) {
            choose(combo(dialog, u"typeCombo"_s), u"Vekalet"_s);
            choose(combo(dialog, u"clientCombo"_s), u"Ali"_s);
            auto* amount = childNamed<widgets::DBCurrencyEdit>(dialog, u"amountEdit"_s);
            // The check runs when Enter moves the focus away from the field.
            typeAndEnter(amount, typed);
            if (stored.isEmpty()) {
                // A refusal shows exactly one message, returns the focus to the field and keeps
                // the typed text.
                QCOMPARE(MessageBox::shown().size(), 1);
                QVERIFY(MessageBox::shown().last().text.startsWith(message));
                QVERIFY(amount->hasFocus());
                QCOMPARE(amount->text(), typed);
                // Save and then Yeni each repeat the refusal, so the count rises to 2 and then to
                // 3 with nothing stored.
                click(dialog, u"saveButton"_s); // refused again, the window stays
                QCOMPARE(MessageBox::shown().size(), 2);
                QVERIFY(dialog->isVisible());
                click(dialog, u"newButton"_s); // "Yeni" stores nothing either
                QCOMPARE(MessageBox::shown().size(), 3);
                click(dialog, u"cancelButton"_s);
                return;
            }
            QVERIFY(MessageBox::shown().isEmpty());
            click(dialog, u"saveButton"_s);
        }));
        // A refused amount leaves the table empty; an accepted one leaves one row.
        const QList<QStringList> expected = stored.isEmpty() ? QList<QStringList>{} : QList<QStringList>{{stored}};
        QCOMPARE(committed(u"select cast(tutar as varchar(24)) from dosya_hareket"_s), expected);
    }

    void invalidDateIsRefusedAndAPartOneCompleted_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("stored"); // invalid: refused, nothing saved
        // 31 February does not exist, so it is refused.
        QTest::newRow("olmayan gün") << u"31022026"_s << QDate();
        // A two-digit year is refused rather than completed.
        QTest::newRow("iki haneli yıl") << u"050309"_s << QDate();
        // Day and month alone, 3112, take the current year: 31.12 of this year.
        QTest::newRow("gün ve ay: bu yıl") << u"3112"_s << QDate(QDate::currentDate().year(), 12, 31);
    }

    void invalidDateIsRefusedAndAPartOneCompleted()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, stored);
        QVERIFY(inDialog(RecordMode::New, 0, [&](MovementDialog* dialog) {
            auto* date = childNamed<widgets::DBDateEdit>(dialog, u"dateEdit"_s);
            retypeDate(date, typed);
            QTest::keyClick(date, Qt::Key_Return);
            QApplication::processEvents();
            // An invalid date gives one message and keeps the focus in the field; Save then shows
            // it again and stores nothing.
            if (!stored.isValid()) {
                QCOMPARE(MessageBox::shown().size(), 1);
                QVERIFY(MessageBox::shown().last().text.startsWith(u"Geçersiz tarih"_s));
                QVERIFY(date->hasFocus());
                click(dialog, u"saveButton"_s);
                QVERIFY(dialog->isVisible());
                QCOMPARE(MessageBox::shown().size(), 2);
                click(dialog, u"cancelButton"_s);
                return;
            }
            QVERIFY(MessageBox::shown().isEmpty());
            QCOMPARE(date->text(), stored.toString(u"dd.MM.yyyy"_s)); // the completed year shows
            click(dialog, u"saveButton"_s);
        }));
        const QList<QStringList> expected =
            stored.isValid() ? QList<QStringList>{{stored.toString(Qt::ISODate)}} : QList<QStringList>{};
        QCOMPARE(committed(u"select tarih from dosya_hareket"_s), expected);
    }

    void movementWithoutDateIsSavedOnlyWhenConfirmed()
    {
        QVERIFY(inDialog(RecordMode::New, 0, [](MovementDialog* dialog) {
            auto* date = childNamed<widgets::DBDateEdit>(dialog, u"dateEdit"_s);
            date->setFocus();
            // Delete leaves the date field empty.
            QTest::keyClick(date, Qt::Key_Delete);
            choose(combo(dialog, u"typeCombo"_s), u"Vekalet"_s);
            MessageBox::queueAnswer(MessageBox::No);
            click(dialog, u"saveButton"_s);
            // Answered No, the dialog stays open and the focus goes back to the date.
            QCOMPARE(MessageBox::shown().last().text, u"İşlem tarihi girilmedi. Tarihsiz kaydedilsin mi?"_s);
            QVERIFY(dialog->isVisible());
            QVERIFY(date->hasFocus());
            MessageBox::queueAnswer(MessageBox::Yes);
            click(dialog, u"saveButton"_s);
        }));
        // coalesce marks a null date as "yok", so the row shows it was saved without a date and
        // with type 1.
        QCOMPARE(committed(u"select coalesce(cast(tarih as varchar(10)), 'yok'), islem_turu from dosya_hareket"_s),
                 (QList<QStringList>{{u"yok"_s, u"1"_s}}));
    }

    void newMovementStartsTodayAndYeniKeepsTheDate()
    {
        QVERIFY(inDialog(RecordMode::New, 0, [](MovementDialog* dialog) {
            auto* date = childNamed<widgets::DBDateEdit>(dialog, u"dateEdit"_s);
            // A new movement starts with today's date in dd.MM.yyyy form.
            QCOMPARE(date->text(), QDate::currentDate().toString(u"dd.MM.yyyy"_s));
            retypeDate(date, u"05032009"_s);
            choose(combo(dialog, u"typeCombo"_s), u"Vekalet"_s);
            click(dialog, u"newButton"_s); // the second of a batch keeps the day
            // After Yeni the focus returns to the date field, which still holds 05.03.2009.
            QVERIFY(date->hasFocus());
            QCOMPARE(date->text(), u"05.03.2009"_s);
            choose(combo(dialog, u"typeCombo"_s), u"Tahsilat"_s);
            click(dialog, u"newButton"_s);
            // Emptied with Delete, the focus staying: the date typed next lands whole.
            date->setFocus();
            QTest::keyClick(date, Qt::Key_Delete);
            QTest::keyClicks(date, u"06032009"_s);
            choose(combo(dialog, u"typeCombo"_s), u"Vekalet"_s);
            click(dialog, u"saveButton"_s);
        }));
        // Three movements in key order: two on 05.03.2009 with types 1 and 2, then one on
        // 06.03.2009 with type 1.
        QCOMPARE(committed(u"select tarih, islem_turu from dosya_hareket order by id"_s),
                 (QList<QStringList>{{u"2009-03-05"_s, u"1"_s}, {u"2009-03-05"_s, u"2"_s}, {u"2009-03-06"_s, u"1"_s}}));
    }

    void comboBoxesTakeTheFocusThroughAccessibility_data()
    {
        // Each row gives a look-up's object name and the accessible name it must report.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("İşlem Türü") << u"typeCombo"_s << u"İşlem Türü"_s;
        QTest::newRow("Yapılan İşlem") << u"actionCombo"_s << u"Yapılan İşlem"_s;
        QTest::newRow("Müvekkil") << u"clientCombo"_s << u"Müvekkil"_s;
        QTest::newRow("Dosya") << u"caseFileCombo"_s << u"Dosya"_s;
        QTest::newRow("Personel") << u"staffCombo"_s << u"Personel"_s;
        QTest::newRow("Ödeme Şekli") << u"paymentFormCombo"_s << u"Ödeme Şekli"_s;
    }

    void comboBoxesTakeTheFocusThroughAccessibility()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QVERIFY(inDialog(RecordMode::New, 0, [&](MovementDialog* dialog) {
            auto* box = childNamed<QComboBox>(dialog, name);
            // The box must be reachable through accessibility with the combo box role and its
            // caption as name.
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
            QVERIFY(accessible);
            QCOMPARE(accessible->role(), QAccessible::ComboBox);
            QCOMPARE(accessible->text(QAccessible::Name), caption);
            QAccessibleActionInterface* actions = accessible->actionInterface();
            QVERIFY(actions);
            QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::setFocusAction()));
            // Running the set-focus action must give the box the keyboard focus.
            actions->doAction(QAccessibleActionInterface::setFocusAction());
            QVERIFY(box->hasFocus());
            click(dialog, u"cancelButton"_s);
        }));
    }
};

int main(int argc, char** argv)
{
    // A widgets::Application is built in place of the plain application QTEST_MAIN would create,
    // then the slots run through qExec.
    widgets::Application app(argc, argv);
    TestMovementDialog test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_movement_dialog.moc"
