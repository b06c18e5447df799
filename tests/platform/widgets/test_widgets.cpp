/*
 * Tests the data-bound editors, card keyboard handling, captions, message boxes, file dialogs and
 * the error box by driving real widgets with simulated keys, pastes and clicks. Bench binds each
 * EditorKind to a field of an in-memory dataset. CardBench binds line and memo editors to a
 * one-row table in a temporary database, so that column lengths and the saved value can be
 * checked. Data-driven tests pair an editor kind with an Action closure, run it with the focus in
 * the editor, then compare the dataset field with what `shown` reads back. init puts MessageBox
 * and FileDialog into test mode before every run, so tests can queue answers and inspect the
 * shown() records.
 */
#include "widgets/Application.h"
#include "widgets/Caption.h"
#include "widgets/CardKeys.h"
#include "widgets/DBCheckBox.h"
#include "widgets/DBCurrencyEdit.h"
#include "widgets/DBDateEdit.h"
#include "widgets/DBImageCombo.h"
#include "widgets/DBLookupCombo.h"
#include "widgets/DBMemo.h"
#include "widgets/DBTextEdit.h"
#include "widgets/FieldLink.h"
#include "widgets/FileDialog.h"
#include "widgets/InputCheck.h"
#include "widgets/MessageBox.h"

#include "fb/Database.h"
#include "fb/Dataset.h"
#include "fb/Error.h"
#include "fb/Script.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>
#include <QVBoxLayout>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace widgets;

// Each kind selects one editor type in Bench::make and, through fieldOf, the records column it
// binds to. LookupKey and LookupText build the same combo but bind it to an integer column and a
// text column.
enum class EditorKind { Text, Mask, Memo, LookupKey, LookupText, Date, Currency, Check, Image, ImageState };
// Chooses between a one-line DBTextEdit and a DBMemo in CardBench::add.
enum class TextEditor { Line, Memo };
using Action = std::function<void(QWidget*)>;
// These declarations let the enums and Action closures sit in QTest data columns and be read back
// with QFETCH.
Q_DECLARE_METATYPE(EditorKind)
Q_DECLARE_METATYPE(TextEditor)
Q_DECLARE_METATYPE(Action)

namespace {

// The text `shown` returns for a checked box, so check-box rows compare against a string like
// every other editor.
const QString ticked = u"işaretli"_s;

// Maps a kind to its column in Bench::records. Bench's constructor fixes the column's type, so
// Currency's TUTAR is an integer with scale -2 and holds cents.
QString fieldOf(EditorKind kind)
{
    switch (kind) {
    case EditorKind::Text: return u"AD"_s;
    case EditorKind::Mask: return u"TEL"_s;
    case EditorKind::Memo: return u"NOTLAR"_s;
    case EditorKind::LookupKey: return u"GRUP"_s;
    case EditorKind::LookupText: return u"GRUP_ID"_s;
    case EditorKind::Date: return u"TARIH"_s;
    case EditorKind::Currency: return u"TUTAR"_s;
    case EditorKind::Check: return u"KAPANDI"_s;
    case EditorKind::Image: return u"BORC_ALACAK"_s;
    case EditorKind::ImageState: return u"DURUM"_s;
    }
    // Reached only for a value outside the enum, giving an empty field name.
    return {};
}

// An empty map still appends and posts a row, which tests use to get a current record without
// setting any value.
void addRow(fb::Dataset& dataset, const QVariantMap& values)
{
    dataset.append();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        dataset.field(it.key()).setValue(it.value());
    dataset.post();
}

// What the user sees in an editor.
QString shown(QWidget* editor)
{
    // The casts are tried in order on the editor widget itself. A widget of any other type reads
    // as empty.
    if (auto* box = qobject_cast<QCheckBox*>(editor))
        return box->isChecked() ? ticked : QString();
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // A mask with nothing typed shows only its blanks and separators.
        const QString text = line->text();
        // With the mask "000-0000;_" an empty editor shows "___-____". That text has no letter or
        // digit, so it counts as nothing typed and reads as empty.
        const bool typed = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); });
        // A plain line edit, with no mask, always returns its text as it is.
        return line->inputMask().isEmpty() || typed ? text : QString();
    }
    if (auto* memo = qobject_cast<QPlainTextEdit*>(editor))
        return memo->toPlainText();
    // A combo returns its current caption, so lookup and image combos compare by the listed text
    // rather than the stored key.
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        return combo->currentText();
    return {};
}

// A window with one editor under test beside a plain line edit that takes the focus away from it.
struct EditorWindow {
    QWidget window;
    // Created as a child of the window, so the window owns it. Tests move the focus here to make
    // the editor lose focus.
    QLineEdit* other = new QLineEdit(&window);
    // Set by add. showAndFocus dereferences it, so an editor must be added before the window is
    // shown.
    QWidget* editor = nullptr;

    EditorWindow()
    {
        // Passing the window as parent installs the layout on it, so window.layout() returns it
        // from here on.
        new QVBoxLayout(&window);
        window.layout()->addWidget(other);
    }

    // The layout reparents the editor into the window, which then owns it. Only the last added
    // editor is remembered in `editor`.
    QWidget* add(QWidget* added)
    {
        editor = added;
        window.layout()->addWidget(editor);
        return editor;
    }

    bool showAndFocus()
    {
        QToolTip::hideText(); // one left by an earlier test
        // Focus can only be given once the window is active. On failure this returns false, and
        // callers QVERIFY the result so that later key clicks surely reach the editor.
        window.show();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        editor->setFocus();
        // Reports whether the focus actually landed, so a test stops early rather than sending
        // keys to the wrong widget.
        return editor->hasFocus();
    }
};

// Editors bound to an in-memory record set.
struct Bench : EditorWindow {
    // Holds ID plus one column for every EditorKind; the columns are declared in the constructor
    // before the dataset is opened.
    fb::Dataset records{u"records"_s};
    // List source for both lookup kinds: ID is the key, MUVEKKLI_GRUP the text shown.
    fb::Dataset groups{u"groups"_s};

    Bench()
    {
        using T = fb::FieldType;
        // Each tuple is name, type and scale. TUTAR has scale -2, so an integer value of 123450 is
        // read by the currency editor as 1.234,50.
        for (const auto& [name, type, scale] : std::initializer_list<std::tuple<QString, T, int>>{
                 {u"ID"_s, T::Integer, 0}, {u"AD"_s, T::Text, 0}, {u"TEL"_s, T::Text, 0},
                 {u"NOTLAR"_s, T::Text, 0}, {u"GRUP"_s, T::Integer, 0}, {u"GRUP_ID"_s, T::Text, 0},
                 {u"TARIH"_s, T::Date, 0}, {u"TUTAR"_s, T::Integer, -2}, {u"KAPANDI"_s, T::Text, 0},
                 {u"BORC_ALACAK"_s, T::Integer, 0}, {u"DURUM"_s, T::Text, 0}})
            records.declareField(name, type, scale);
        // Fields are declared before open, so the dataset opens with all eleven columns.
        records.open();
        groups.declareField(u"ID"_s, fb::FieldType::Integer);
        groups.declareField(u"MUVEKKLI_GRUP"_s, fb::FieldType::Text);
        groups.open();
        // Two groups, IDs 1 and 2. Tests rely on this: key 2 shows Şirket, key 99 shows nothing,
        // and the lookup list starts with two entries.
        addRow(groups, {{u"ID"_s, 1}, {u"MUVEKKLI_GRUP"_s, u"Avukat"_s}});
        addRow(groups, {{u"ID"_s, 2}, {u"MUVEKKLI_GRUP"_s, u"Şirket"_s}});
    }

    // This overload hides EditorWindow::add(QWidget*). A test that needs a differently bound
    // editor sets `editor` and the layout itself, as dataLayerErrorShowsTheStandardBox does.
    QWidget* add(EditorKind kind) { return EditorWindow::add(make(kind)); }

    // Builds and binds an editor without placing it, so enterActsAsTabAndAnyKeyOnKaydetSaves can
    // lay several editors into its own dialog.
    QWidget* make(EditorKind kind)
    {
        const QString field = fieldOf(kind);
        switch (kind) {
        case EditorKind::Text: return bound(new DBTextEdit, field);
        // The mask takes seven digits with "_" as the blank. Typing 5551234 from the start stores
        // "555-1234", separator included, in the writesWhatTheUserDoes rows.
        case EditorKind::Mask: return bound(new DBMaskEdit(u"000-0000;_"_s), field);
        case EditorKind::Memo: return bound(new DBMemo, field);
        case EditorKind::LookupKey:
        // Both lookup kinds list groups by ID and show MUVEKKLI_GRUP. Bound to the text column
        // GRUP_ID, a stored "1" still shows group 1's text.
        case EditorKind::LookupText: {
            auto* combo = new DBLookupCombo;
            combo->setListSource(&groups, u"ID"_s, u"MUVEKKLI_GRUP"_s);
            return bound(combo, field);
        }
        case EditorKind::Date: return bound(new DBDateEdit, field);
        case EditorKind::Currency: return bound(new DBCurrencyEdit, field);
        case EditorKind::Check: return bound(new DBCheckBox(u"Dosya kapandı mı ?"_s), field);
        case EditorKind::Image: {
            auto* combo = new DBImageCombo;
            // Choice values are strings, yet BORC_ALACAK is an integer column. The rows expect
            // qlonglong 1 and 2 back after a choice is made.
            combo->addChoice(u"Borçlandır"_s, u"1"_s);
            combo->addChoice(u"Alacakdır"_s, u"2"_s);
            return bound(combo, field);
        }
        case EditorKind::ImageState: {
            auto* combo = new DBImageCombo;
            // The choice with an empty value is shown for a null field and writes null when
            // picked, in the "Tümü" rows.
            combo->addChoice(u"Tümü"_s, QString());
            combo->addChoice(u"Kapalı"_s, u"True"_s);
            combo->addChoice(u"Açık"_s, u"False"_s);
            return bound(combo, field);
        }
        }
        // Not reached for a kind inside the enum.
        return nullptr;
    }

    // A template, so any editor with a bind(Dataset*, QString) member can be bound without a
    // shared base class.
    template <class Editor>
    QWidget* bound(Editor* editor, const QString& field)
    {
        editor->bind(&records, field);
        return editor;
    }
};

// A card's record on a real database: one row of a table whose text columns have several lengths.
struct CardBench : EditorWindow {
    // Declared first, so the directory exists before the database is created in it and outlives
    // the database, because members are destroyed in reverse order.
    QTemporaryDir dir;
    fb::Database database;
    // Built from the database member declared just above it, so these two declarations must keep
    // this order.
    fb::Transaction transaction{&database};
    fb::Dataset records{u"records"_s};

    CardBench()
    {
        const QString path = dir.filePath(u"card.fdb"_s);
        // Creates a fresh database file in the temporary directory for every test run.
        fb::Database::create(path);
        database.setDatabaseName(path);
        database.open();
        // ADI and NOTLAR are varchar(10) for the length tests; UNVAN (100) and the text blob
        // ACIKLAMA leave room for long text. One row with ID 1 gives records a current row to
        // edit.
        fb::runScript(&database, u"create table KART (ID integer not null primary key, ADI varchar(10), "
                                 u"UNVAN varchar(100), NOTLAR varchar(10), ACIKLAMA blob sub_type text);"
                                 u"insert into KART (ID) values (1);"_s);
        records.setDatabase(&database);
        records.setTransaction(&transaction);
        records.setSelectSql(u"select * from KART"_s);
        // Only update and refresh statements are set, matching tests that edit the single existing
        // row. :OLD_ID selects the row by its key as read.
        records.setUpdateSql(u"update KART set ADI = :ADI, UNVAN = :UNVAN, NOTLAR = :NOTLAR, "
                             u"ACIKLAMA = :ACIKLAMA where ID = :OLD_ID"_s);
        records.setRefreshSql(u"select * from KART where ID = :OLD_ID"_s);
        records.open();
    }

    // The editor is bound before it is placed, so it shows the current value from the start.
    QWidget* add(TextEditor kind, const QString& field)
    {
        if (kind == TextEditor::Line) {
            auto* line = new DBTextEdit;
            line->bind(&records, field);
            return EditorWindow::add(line);
        }
        auto* memo = new DBMemo;
        memo->bind(&records, field);
        return EditorWindow::add(memo);
    }

    // Saves the record and reads the field back from the database.
    QString saved(const QString& field)
    {
        // Posting writes the row, and commitRetaining commits while keeping the transaction open
        // for records to keep using.
        records.post();
        transaction.commitRetaining();
        // A separate statement on the same transaction reads the stored value, not the dataset's
        // copy. No where clause is needed because the table has one row.
        fb::Statement read(&database, &transaction);
        // The column name comes from the test data and is spliced into the query text.
        read.setSql(u"select %1 from KART"_s.arg(field));
        read.execute();
        // Moves to the single row; value(0) is the one selected column.
        read.fetch();
        return read.value(0).toString();
    }
};

// Types text key by key; QTest's own keyClicks knows Latin-1 only. A character outside the BMP
// is one key press.
void typeText(QWidget* w, const QString& text)
{
    // Walks UTF-16 code units, so a character outside the BMP spans two positions.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch.unicode() < 128) {
            // For ASCII, keyClick with a char fills in both the key code and the text.
            QTest::keyClick(w, char(ch.unicode()));
            continue;
        }
        // A high surrogate followed by another unit is sent with it as one two-unit event, so an
        // emoji arrives as one key press. A lone trailing surrogate is sent alone.
        const qsizetype length = ch.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
        // Skips the low surrogate already sent; the loop's ++i moves past the pair.
        i += length - 1;
    }
}

// Pastes with Ctrl+V after `at` characters, or over everything.
Action pasting(const QString& text, int at = -1)
{
    // Captures by value, because the closure is stored in test data and runs after this call has
    // returned.
    return [=](QWidget* w) {
        // With at = -1, Home then Shift+End selects everything and the paste replaces it. With at
        // = 3 on "abcdef", the caret stops after "abc", so pasting "123456789" into a 10-character
        // column gives "abc1234def".
        QTest::keyClick(w, Qt::Key_Home);
        if (at < 0)
            QTest::keyClick(w, Qt::Key_End, Qt::ShiftModifier);
        for (int i = 0; i < at; ++i)
            QTest::keyClick(w, Qt::Key_Right);
        // Replaces the system clipboard text; Ctrl+V is then taken as the editor's paste shortcut.
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
    };
}

// The hint shown beside an editor, if any.
QString shownHint()
{
    // Reads the single global tooltip, which is why showAndFocus hides any tooltip left from
    // before.
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// With replace, line and memo editors select all first, so the typed text takes the place of the
// old content. Other widgets get keys only.
Action typing(const QString& text, bool replace = true)
{
    return [=](QWidget* w) {
        if (replace) {
            if (auto* line = qobject_cast<QLineEdit*>(w))
                line->selectAll();
            if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
                memo->selectAll();
        }
        typeText(w, text);
    };
}

// Selecting all and typing nothing leaves the selection in place, then Backspace removes it. The
// rows expect the field to become null, not an empty string.
Action emptying()
{
    return [](QWidget* w) {
        typing(QString())(w);
        QTest::keyClick(w, Qt::Key_Backspace);
    };
}

Action keys(std::initializer_list<Qt::Key> list)
{
    // Copied into a QList because an initializer_list's backing array ends with the full
    // expression, while the closure runs later.
    const QList<Qt::Key> all(list);
    return [=](QWidget* w) {
        for (Qt::Key key : all)
            QTest::keyClick(w, key);
    };
}

// Types `whole`, the keypad's decimal key (which gives "." on many layouts), then `fraction`.
Action keypadDecimal(const QString& whole, const QString& fraction)
{
    return [=](QWidget* w) {
        // typing() selects all first, so the whole part replaces any earlier content.
        typing(whole)(w);
        // The rows expect "12", this key, "75" to store 1275 cents and show 12,75, so the editor
        // must take the keypad decimal key as the comma.
        QTest::keyClick(w, Qt::Key_Period, Qt::KeypadModifier);
        typeText(w, fraction);
    };
}

// Home first, so mask and date editors fill their positions from the first one onward.
Action typingAtStart(const QString& text)
{
    return [=](QWidget* w) {
        QTest::keyClick(w, Qt::Key_Home);
        typeText(w, text);
    };
}

// Null matches only null, and two non-null values must also compare equal. For example, a null
// field against a null expected value gives true, and "1" against null gives false.
bool sameValue(const QVariant& a, const QVariant& b)
{
    return a.isNull() == b.isNull() && (a.isNull() || a == b);
}

} // namespace

// Each private slot is a test; a slot ending in _data supplies the rows for the slot of the same
// name without it.
class TestWidgets : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function, and again for every data row, so each row starts in test
    // mode.
    void init()
    {
        MessageBox::setTestMode(true);
        FileDialog::setTestMode(true);
    }

    // --- editors

    void showsTheCurrentRecord_data()
    {
        QTest::addColumn<EditorKind>("kind");
        QTest::addColumn<QVariant>("first");
        QTest::addColumn<QVariant>("second");
        QTest::addColumn<QString>("shownFirst");
        QTest::addColumn<QString>("shownSecond");
        // A default QVariant is null; rows use it where a record holds no value.
        const QVariant null;
        QTest::newRow("metin") << EditorKind::Text << QVariant(u"Ahmet Öz"_s) << null << u"Ahmet Öz"_s << QString();
        QTest::newRow("maske") << EditorKind::Mask << QVariant(u"555-1234"_s) << QVariant(u"212-0000"_s)
                               << u"555-1234"_s << u"212-0000"_s;
        // The memo shows a stored CRLF as a single line break.
        QTest::newRow("not, Windows satır sonu") << EditorKind::Memo << QVariant(u"satır 1\r\nsatır 2"_s)
                                                 << QVariant(u"Not"_s) << u"satır 1\nsatır 2"_s << u"Not"_s;
        // Key 99 has no group, so the combo shows empty text.
        QTest::newRow("arama, bilinmeyen anahtar boş") << EditorKind::LookupKey << QVariant(2) << QVariant(99)
                                                       << u"Şirket"_s << QString();
        QTest::newRow("arama, metin alan") << EditorKind::LookupText << QVariant(u"1"_s) << null << u"Avukat"_s
                                           << QString();
        QTest::newRow("tarih, null boş") << EditorKind::Date << QVariant(QDate(2009, 3, 5)) << null
                                        << u"05.03.2009"_s << QString();
        // With scale -2, 123450 shows as 1.234,50 (dot for thousands, comma for decimals) and
        // -1250 shows as -12,50.
        QTest::newRow("tutar") << EditorKind::Currency << QVariant(123450) << QVariant(-1250) << u"1.234,50"_s
                               << u"-12,50"_s;
        // "True" ticks the box but "true" leaves it clear, so the comparison is exact and
        // case-sensitive.
        QTest::newRow("onay, yalnız tam True") << EditorKind::Check << QVariant(u"True"_s) << QVariant(u"true"_s)
                                               << ticked << QString();
        QTest::newRow("resimli seçim") << EditorKind::Image << QVariant(2) << null << u"Alacakdır"_s << QString();
        // A null value shows the choice whose value is empty.
        QTest::newRow("resimli seçim, boş değer") << EditorKind::ImageState << QVariant(u"False"_s) << null
                                                  << u"Açık"_s << u"Tümü"_s;
    }

    void showsTheCurrentRecord()
    {
        QFETCH(EditorKind, kind);
        QFETCH(QVariant, first);
        QFETCH(QVariant, second);
        QFETCH(QString, shownFirst);
        QFETCH(QString, shownSecond);

        Bench bench;
        // Added before any row exists, so the editor first sees an open dataset with no rows.
        QWidget* editor = bench.add(kind);
        QCOMPARE(shown(editor), QString()); // no record yet
        const QString field = fieldOf(kind);
        // Each row sets only the field under test.
        addRow(bench.records, {{field, first}});
        addRow(bench.records, {{field, second}});

        // Moving the current row must update the editor with no further call.
        bench.records.first();
        QCOMPARE(shown(editor), shownFirst);
        bench.records.next();
        QCOMPARE(shown(editor), shownSecond);

        // A change made elsewhere shows at once; cancelling it shows the stored value again.
        bench.records.edit();
        // In edit state, setValue shows at once, before any post.
        bench.records.field(field).setValue(first);
        QCOMPARE(shown(editor), shownFirst);
        bench.records.cancel();
        QCOMPARE(shown(editor), shownSecond);

        // A closed dataset leaves every editor empty.
        bench.records.close();
        QCOMPARE(shown(editor), QString());
    }

    // Each row gives the field's starting value, the action, the value expected in the field while
    // still focused, and the text after the focus leaves.
    void writesWhatTheUserDoes_data()
    {
        QTest::addColumn<EditorKind>("kind");
        QTest::addColumn<QVariant>("initial");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shownAfter");
        const QVariant null;
        using K = EditorKind;
        QTest::newRow("metin") << K::Text << QVariant(u"Ahmet"_s) << typing(u"Mehmet Öz"_s)
                               << QVariant(u"Mehmet Öz"_s) << u"Mehmet Öz"_s;
        // Emptying a text field stores null, not an empty string.
        QTest::newRow("metin silinince null") << K::Text << QVariant(u"Ahmet"_s) << emptying() << null << QString();
        QTest::newRow("maske") << K::Mask << null << typingAtStart(u"5551234"_s) << QVariant(u"555-1234"_s)
                               << u"555-1234"_s;
        QTest::newRow("maske silinince null") << K::Mask << QVariant(u"555-1234"_s) << emptying() << null << QString();
        QTest::newRow("not") << K::Memo << QVariant(u"Eski"_s) << typing(u"Yeni not"_s) << QVariant(u"Yeni not"_s)
                             << u"Yeni not"_s;
        QTest::newRow("not silinince null") << K::Memo << QVariant(u"Eski"_s) << emptying() << null << QString();
        // From a null key, two Down presses reach the second listed group, so GRUP holds the
        // integer 2.
        QTest::newRow("arama anahtar yazar") << K::LookupKey << null << keys({Qt::Key_Down, Qt::Key_Down})
                                             << QVariant(qlonglong(2)) << u"Şirket"_s;
        QTest::newRow("arama Delete temizler") << K::LookupKey << QVariant(2) << keys({Qt::Key_Delete}) << null
                                               << QString();
        // Bound to a text column, the key is stored as the string "1".
        QTest::newRow("arama metin alana") << K::LookupText << null << keys({Qt::Key_Down}) << QVariant(u"1"_s)
                                           << u"Avukat"_s;
        QTest::newRow("arama metin alanda Delete") << K::LookupText << QVariant(u"2"_s) << keys({Qt::Key_Delete})
                                                   << null << QString();
        QTest::newRow("tarih yazılır") << K::Date << null << typingAtStart(u"05032009"_s)
                                       << QVariant(QDate(2009, 3, 5)) << u"05.03.2009"_s;
        QTest::newRow("tarih üzerine yazılır") << K::Date << QVariant(QDate(2009, 3, 5)) << typingAtStart(u"31122010"_s)
                                               << QVariant(QDate(2010, 12, 31)) << u"31.12.2010"_s;
        QTest::newRow("tarih Delete boşaltır") << K::Date << QVariant(QDate(2009, 3, 5)) << keys({Qt::Key_Delete})
                                               << null << QString();
        // "1234,5" means 1234 lira 50 kuruş, stored as 123450 cents and shown with grouping once
        // the focus leaves.
        QTest::newRow("tutar kuruş") << K::Currency << null << typing(u"1234,5"_s) << QVariant(qlonglong(123450))
                                     << u"1.234,50"_s;
        QTest::newRow("tutar binlik nokta") << K::Currency << null << typing(u"1.234,56"_s)
                                            << QVariant(qlonglong(123456)) << u"1.234,56"_s;
        QTest::newRow("tutar tuş takımının ondalık tuşu virgül") << K::Currency << null << keypadDecimal(u"12"_s, u"75"_s)
                                                                << QVariant(qlonglong(1275)) << u"12,75"_s;
        QTest::newRow("tutar silinince null") << K::Currency << QVariant(500) << emptying() << null << QString();
        QTest::newRow("onay True") << K::Check << null << keys({Qt::Key_Space}) << QVariant(u"True"_s) << ticked;
        QTest::newRow("onay False") << K::Check << QVariant(u"True"_s) << keys({Qt::Key_Space}) << QVariant(u"False"_s)
                                    << QString();
        // From null, the first Down selects the first choice.
        QTest::newRow("resimli seçim Borçlandır") << K::Image << null << keys({Qt::Key_Down}) << QVariant(qlonglong(1))
                                                  << u"Borçlandır"_s;
        QTest::newRow("resimli seçim Alacakdır") << K::Image << QVariant(1) << keys({Qt::Key_Down})
                                                 << QVariant(qlonglong(2)) << u"Alacakdır"_s;
        // From "True", Up moves to the first choice, whose empty value writes null.
        QTest::newRow("Tümü null yazar") << K::ImageState << QVariant(u"True"_s) << keys({Qt::Key_Up}) << null
                                         << u"Tümü"_s;
    }

    void writesWhatTheUserDoes()
    {
        QFETCH(EditorKind, kind);
        QFETCH(QVariant, initial);
        QFETCH(Action, action);
        QFETCH(QVariant, stored);
        QFETCH(QString, shownAfter);

        Bench bench;
        // The row exists before the editor is added, so the editor starts on the initial value.
        addRow(bench.records, {{fieldOf(kind), initial}});
        QWidget* editor = bench.add(kind);
        QVERIFY(bench.showAndFocus());

        action(editor);
        // Written while typing, before the editor is left: a save reached any way sees it.
        QVERIFY(bench.records.isEditing());
        // Read while the focus is still in the editor, before any focus-out handling runs.
        const QVariant value = bench.records.field(fieldOf(kind)).value();
        // On failure the message prints the value actually stored.
        QVERIFY2(sameValue(value, stored), qPrintable(value.toString()));
        // Moving the focus away lets the editor reformat its text, for example the currency
        // grouping, before shownAfter is compared.
        bench.other->setFocus();
        QCOMPARE(shown(editor), shownAfter);
        // No row here is refused, so no box may have been shown.
        QVERIFY(MessageBox::shown().isEmpty());
    }

    // Reuses the same rows; the test fetches only the kind, the initial value and the action.
    void viewModeRefusesSilently_data() { writesWhatTheUserDoes_data(); }

    void viewModeRefusesSilently()
    {
        QFETCH(EditorKind, kind);
        QFETCH(QVariant, initial);
        QFETCH(Action, action);

        Bench bench;
        addRow(bench.records, {{fieldOf(kind), initial}});
        QWidget* editor = bench.add(kind);
        QVERIFY(bench.showAndFocus());
        // The focus is moved away first so `before` is the unfocused display of the stored value.
        bench.other->setFocus();
        const QString before = shown(editor);
        // Modification is taken away under the editor, so the editor's own refusal is what counts.
        bench.records.setCanModify(false);
        // Focus returns to the editor so the action's keys reach it.
        editor->setFocus();

        action(editor);
        bench.other->setFocus();
        // The editor must not have put the dataset into editing, must not have changed the value
        // and must not have shown a box.
        QVERIFY(!bench.records.isEditing());
        QVERIFY(sameValue(bench.records.field(fieldOf(kind)).value(), initial));
        QCOMPARE(shown(editor), before);
        QVERIFY(MessageBox::shown().isEmpty());
    }

    // Modification is changed while the dataset is closed, and readOnly is read as a Qt property
    // so that all four editor types are checked the same way.
    void textEditorsAreReadOnlyInViewMode()
    {
        Bench bench;
        QList<QWidget*> editors;
        for (EditorKind kind : {EditorKind::Text, EditorKind::Memo, EditorKind::Date, EditorKind::Currency})
            editors << bench.add(kind);
        bench.records.close();
        bench.records.setCanModify(false);
        bench.records.open();
        for (QWidget* editor : std::as_const(editors))
            QVERIFY(editor->property("readOnly").toBool());
        bench.records.close();
        bench.records.setCanModify(true);
        bench.records.open();
        for (QWidget* editor : std::as_const(editors))
            QVERIFY(!editor->property("readOnly").toBool());
    }

    // No row exists; the test expects typing alone to put the dataset into Insert state and
    // posting to give exactly one row.
    void typingIntoAnEmptyRecordSetBeginsARecord()
    {
        Bench bench;
        QWidget* editor = bench.add(EditorKind::Text);
        QVERIFY(bench.showAndFocus());
        typeText(editor, u"Yeni Müvekkil"_s);
        QCOMPARE(bench.records.state(), fb::Dataset::State::Insert);
        bench.records.post();
        QCOMPARE(bench.records.rowCount(), 1);
        QCOMPARE(bench.records.field(u"AD"_s).asString(), u"Yeni Müvekkil"_s);
        QCOMPARE(shown(editor), u"Yeni Müvekkil"_s);
    }

    // ADI and NOTLAR allow 10 characters and ACIKLAMA is a blob; `cut` says whether the length
    // hint must appear.
    void editorsTakeNoMoreThanTheirColumn_data()
    {
        QTest::addColumn<TextEditor>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("cut");
        // 16 characters repeated 2500 times.
        const QString longText = u"Uzun açıklama’€ "_s.repeated(2500); // 40,000 characters
        using E = TextEditor;
        // Twelve letters typed; the first ten are kept and the hint is shown.
        QTest::newRow("line, typed past VARCHAR(10)") << E::Line << u"ADI"_s << QString()
                                                      << typing(u"abcdefghijkl"_s) << u"abcdefghij"_s << true;
        // After "abc" only 4 of the 9 pasted characters fit, giving 3 + 4 + 3 = 10.
        QTest::newRow("line, pasted in the middle") << E::Line << u"ADI"_s << u"abcdef"_s
                                                    << pasting(u"123456789"_s, 3) << u"abc1234def"_s << true;
        // Pasting over all: 12 Turkish letters cut to the first 10.
        QTest::newRow("line, pasted over all") << E::Line << u"ADI"_s << u"abcdefghij"_s
                                               << pasting(u"ığüşöçİĞÜŞÖÇ"_s) << u"ığüşöçİĞÜŞ"_s << true;
        QTest::newRow("memo, typed past VARCHAR(10)") << E::Memo << u"NOTLAR"_s << QString()
                                                      << typing(u"abcdefghijkl"_s) << u"abcdefghij"_s << true;
        // "abc" plus 7 of the 10 pasted digits makes 10.
        QTest::newRow("memo, pasted at the end") << E::Memo << u"NOTLAR"_s << u"abc"_s
                                                 << pasting(u"1234567890"_s, 3) << u"abc1234567"_s << true;
        // Exactly 10 characters fill the column, so nothing is cut and no hint appears.
        QTest::newRow("memo, filled to the last character") << E::Memo << u"NOTLAR"_s << u"abc"_s
                                                            << pasting(u"1234567"_s, 3) << u"abc1234567"_s << false;
        // The blob column takes all 40,000 characters with no hint.
        QTest::newRow("memo, a blob takes a long text") << E::Memo << u"ACIKLAMA"_s << QString()
                                                        << pasting(longText) << longText << false;
    }

    void editorsTakeNoMoreThanTheirColumn()
    {
        QFETCH(TextEditor, kind);
        QFETCH(QString, field);
        QFETCH(QString, initial);
        QFETCH(Action, action);
        QFETCH(QString, stored);
        QFETCH(bool, cut);

        CardBench card;
        // The initial value is written and posted through the dataset before the editor exists.
        card.records.edit();
        card.records.field(field).setString(initial);
        card.records.post();
        QWidget* editor = card.add(kind, field);
        QVERIFY(card.showAndFocus());

        action(editor);
        QVERIFY2(shown(editor) == stored, qPrintable(shown(editor).left(40))); // not all 40,000 characters
        // The length hint must appear exactly when input was cut.
        QCOMPARE(shownHint().contains(u"Bu alana en fazla 10 karakter yazılabilir."_s), cut);
        // The database must hold exactly the text the editor shows, after a post and commit.
        QVERIFY(card.saved(field) == stored);
        QVERIFY(MessageBox::shown().isEmpty());
    }

    // The in-memory AD column has no declared length, so a 1800-character paste (9 × 200) is
    // stored whole.
    void inMemoryFieldsHaveNoLengthLimit()
    {
        Bench bench;
        addRow(bench.records, {});
        QWidget* editor = bench.add(EditorKind::Text);
        QVERIFY(bench.showAndFocus());
        const QString text = u"Ali Veli "_s.repeated(200);
        pasting(text)(editor);
        QCOMPARE(bench.records.field(u"AD"_s).asString(), text);
    }

    void editorsRefuseCharactersOutsideWindows1254_data()
    {
        QTest::addColumn<TextEditor>("kind");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("refused"); // named in the hint
        // Every one of these characters is expected to pass, with no hint.
        const QString turkish = u"ığüşöçİĞÜŞÖÇ ’€…"_s;
        using E = TextEditor;
        // Adds the same four rows for both editor kinds, with the kind's name formatted into the
        // row name.
        for (const auto& [kind, name] : {std::pair{E::Line, "line"}, std::pair{E::Memo, "memo"}}) {
            // The emoji is dropped and the space before it kept, giving "Ali ".
            QTest::addRow("%s, typed emoji", name) << kind << typing(u"Ali 😀"_s) << u"Ali "_s << u"😀"_s;
            QTest::addRow("%s, typed Cyrillic", name) << kind << typing(u"aЖ"_s) << u"a"_s << u"Ж"_s;
            // The emoji and the Cyrillic letters are dropped and the spaces between them kept, so
            // three spaces remain. The hint names each refused character, separated by spaces.
            QTest::addRow("%s, pasted mixed", name) << kind << pasting(u"Ali 😀 Жук Veli"_s) << u"Ali   Veli"_s
                                                    << u"😀 Ж у к"_s;
            QTest::addRow("%s, Turkish letters and signs", name) << kind << pasting(turkish) << turkish << QString();
        }
    }

    void editorsRefuseCharactersOutsideWindows1254()
    {
        QFETCH(TextEditor, kind);
        QFETCH(Action, action);
        QFETCH(QString, stored);
        QFETCH(QString, refused);

        CardBench card;
        // UNVAN allows 100 characters and ACIKLAMA is a blob, so length never cuts here and only
        // the character check is tested.
        const QString field = kind == TextEditor::Line ? u"UNVAN"_s : u"ACIKLAMA"_s;
        QWidget* editor = card.add(kind, field);
        QVERIFY(card.showAndFocus());

        action(editor);
        QCOMPARE(shown(editor), stored);
        const QString hint = shownHint();
        // An empty `refused` means no hint may be shown at all.
        if (refused.isEmpty()) {
            QCOMPARE(hint, QString());
        } else {
            QVERIFY2(hint.startsWith(u"Bu karakterler kaydedilemez: "_s + refused), qPrintable(hint));
            QVERIFY(hint.contains(u"Türkçe Windows (1254)"_s));
        }
        // What the editor took, the database stores without a word.
        QCOMPARE(card.saved(field), stored);
        QVERIFY(MessageBox::shown().isEmpty());
    }

    // A text editor bound to the integer cents column TUTAR, which holds 500 and shows "5". Typing
    // "x" makes "5x"; the test expects one Hata box naming that text, the field left at 500, and
    // the editor back to "5".
    void dataLayerErrorShowsTheStandardBox()
    {
        Bench bench;
        addRow(bench.records, {{u"TUTAR"_s, 500}});
        auto* editor = new DBTextEdit;
        editor->bind(&bench.records, u"TUTAR"_s);
        // Bench::add(EditorKind) hides the base add, so the editor is placed by hand.
        bench.editor = editor;
        bench.window.layout()->addWidget(editor);
        QVERIFY(bench.showAndFocus());
        // End puts the caret after "5", so the x is appended.
        QTest::keyClick(editor, Qt::Key_End);
        typeText(editor, u"x"_s);
        QCOMPARE(MessageBox::shown().size(), 1);
        QCOMPARE(MessageBox::shown().first().caption, u"Hata"_s);
        QVERIFY(MessageBox::shown().first().text.contains(u"5x"_s));
        QCOMPARE(bench.records.field(u"TUTAR"_s).asCents(), 500);
        QCOMPARE(editor->text(), u"5"_s);
    }

    // The record refers to group 3, which the list does not contain yet.
    void lookupFollowsItsList()
    {
        Bench bench;
        addRow(bench.records, {{u"GRUP"_s, 3}});
        auto* combo = static_cast<DBLookupCombo*>(bench.add(EditorKind::LookupKey));
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->currentText(), QString()); // the stored group is not listed yet

        // Saved in the reference editor: listed and shown at once.
        addRow(bench.groups, {{u"ID"_s, 3}, {u"MUVEKKLI_GRUP"_s, u"Yeni Grup"_s}});
        // Adding a group must extend the list and make the stored key resolve to its text.
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->currentText(), u"Yeni Grup"_s);

        // Renaming a listed entry must change the shown text while the record is untouched.
        bench.groups.edit();
        bench.groups.field(u"MUVEKKLI_GRUP"_s).setString(u"Ortaklık"_s);
        bench.groups.post();
        QCOMPARE(combo->currentText(), u"Ortaklık"_s);

        // Removing the first group (Avukat) leaves two entries with Şirket first.
        bench.groups.first();
        bench.groups.remove();
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(0), u"Şirket"_s);

        // Closing the list source clears both the list and the shown text.
        bench.groups.close();
        QCOMPARE(combo->count(), 0);
        QCOMPARE(combo->currentText(), QString());
    }

    void lookupChoosesAnEntryJustAdded()
    {
        Bench bench;
        addRow(bench.records, {});
        QWidget* combo = bench.add(EditorKind::LookupKey);
        // Group 7 is added after the combo is bound; End then picks the last entry, which must be
        // the new one.
        addRow(bench.groups, {{u"ID"_s, 7}, {u"MUVEKKLI_GRUP"_s, u"Yeni Grup"_s}});
        QVERIFY(bench.showAndFocus());
        QTest::keyClick(combo, Qt::Key_End);
        QCOMPARE(bench.records.field(u"GRUP"_s).asInteger(), 7);
    }

    void dateRefusesWhatIsNoDate_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("stored"); // invalid: refused, the focus kept
        // Taken from today's date, because day and month alone are completed with the current
        // year.
        const int year = QDate::currentDate().year();
        // Four digits, read as day 31 and month 12 of this year.
        QTest::newRow("gün ve ay: bu yıl") << u"3112"_s << QDate(year, 12, 31);
        // A day that does not exist in the month is refused.
        QTest::newRow("olmayan gün") << u"31022026"_s << QDate();
        // A two-digit year is refused rather than expanded.
        QTest::newRow("iki haneli yıl") << u"050309"_s << QDate();
        // A three-digit year is refused.
        QTest::newRow("yarım yıl") << u"0503200"_s << QDate();
        QTest::newRow("yalnız gün") << u"05"_s << QDate();
        // Month 13 is refused even with the current year filled in.
        QTest::newRow("olmayan ay, bu yıl") << u"0513"_s << QDate();
    }

    void dateRefusesWhatIsNoDate()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, stored);
        Bench bench;
        addRow(bench.records, {{u"TARIH"_s, QDate(2001, 1, 1)}});
        auto* editor = static_cast<QLineEdit*>(bench.add(EditorKind::Date));
        QVERIFY(bench.showAndFocus());
        // Delete empties the date and nulls the field first, so each row starts from an empty
        // editor.
        QTest::keyClick(editor, Qt::Key_Delete);
        QVERIFY(bench.records.field(u"TARIH"_s).isNull());
        typeText(editor, typed);
        // The typed text is kept, because a refused date must stay in the editor unchanged.
        const QString typedShown = editor->text();
        bench.other->setFocus();
        QApplication::processEvents(); // the check runs once the focus has moved
        // A valid row stores the date, shows no box and shows the date in dd.MM.yyyy form.
        if (stored.isValid()) {
            QVERIFY(MessageBox::shown().isEmpty());
            QCOMPARE(bench.records.field(u"TARIH"_s).asDate(), stored);
            QCOMPARE(editor->text(), stored.toString(u"dd.MM.yyyy"_s));
            return;
        }
        // A refused row shows one box, keeps the focus and the typed text, leaves the field null
        // and fails checkInput.
        QCOMPARE(MessageBox::shown().size(), 1);
        QVERIFY(MessageBox::shown().first().text.startsWith(u"Geçersiz tarih"_s));
        QVERIFY(editor->hasFocus());
        QCOMPARE(editor->text(), typedShown); // kept for mending
        QVERIFY(bench.records.field(u"TARIH"_s).isNull());
        QVERIFY(!static_cast<CheckedInput*>(static_cast<DBDateEdit*>(editor))->checkInput()); // as a save asks
    }

    void dateCaretStartsAtTheBeginningOfAnEmptyDate_data()
    {
        // Three ways to end up with an empty date; the test then types digits without moving the
        // caret.
        QTest::addColumn<Action>("emptied");
        QTest::newRow("boş tarihe odak") << Action([](QWidget* w) { w->setFocus(); });
        QTest::newRow("Delete") << Action([](QWidget* w) {
            typeText(w, u"01012001"_s);
            QTest::keyClick(w, Qt::Key_Delete);
        });
        QTest::newRow("yeni kayıt") << Action([](QWidget* w) {
            typeText(w, u"01012001"_s);
            auto* records = static_cast<DBDateEdit*>(w)->link()->dataset();
            // Reached through the editor's own link, so the dataset that appends is the one the
            // editor is bound to.
            records->append(); // as a window's "Yeni" does, the focus staying in the date
        });
    }

    void dateCaretStartsAtTheBeginningOfAnEmptyDate()
    {
        QFETCH(Action, emptied);
        Bench bench;
        addRow(bench.records, {});
        QWidget* editor = bench.add(EditorKind::Date);
        QVERIFY(bench.showAndFocus());
        emptied(editor);
        // Each way must leave the field null before the digits are typed.
        QVERIFY(bench.records.field(u"TARIH"_s).isNull());
        // The full date is stored only if typing starts at the first position, so this checks that
        // the caret went there.
        typeText(editor, u"05032009"_s);
        QCOMPARE(bench.records.field(u"TARIH"_s).asDate(), QDate(2009, 3, 5));
    }

    void dateCalendarPicksADay()
    {
        Bench bench;
        addRow(bench.records, {});
        auto* editor = static_cast<DBDateEdit*>(bench.add(EditorKind::Date));
        QVERIFY(bench.showAndFocus());
        // F4 opens the calendar; emitting activated stands for picking a day in it.
        QTest::keyClick(editor, Qt::Key_F4);
        QVERIFY(editor->calendar() && editor->calendar()->isVisible());
        emit editor->calendar()->activated(QDate(2011, 7, 15));
        // Picking closes the calendar and writes the day at once, before the focus leaves.
        QVERIFY(!editor->calendar()->isVisible());
        QCOMPARE(bench.records.field(u"TARIH"_s).asDate(), QDate(2011, 7, 15));
        bench.other->setFocus();
        // After the focus leaves, the text is shown in dd.MM.yyyy form.
        QCOMPARE(editor->text(), u"15.07.2011"_s);
    }

    void currencyEditsAPlainNumber()
    {
        Bench bench;
        addRow(bench.records, {{u"TUTAR"_s, 123450}});
        QWidget* editor = bench.add(EditorKind::Currency);
        // Unfocused, the amount shows thousands grouping.
        QCOMPARE(shown(editor), u"1.234,50"_s);
        QVERIFY(bench.showAndFocus());
        // Focused, the grouping dots are dropped so the number can be edited; they return once the
        // focus leaves.
        QCOMPARE(shown(editor), u"1234,50"_s);
        bench.other->setFocus();
        QCOMPARE(shown(editor), u"1.234,50"_s);
    }

    void currencyRefusesWhatItCannotTakeWhole_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("harf") << u"abc"_s << u"Tutar yalnız rakamla"_s;
        // An exponent is refused even though it is a valid floating-point number.
        QTest::newRow("üs") << u"1e308"_s << u"Tutar yalnız rakamla"_s;
        // Twenty digits exceed what the editor takes.
        QTest::newRow("20 hane") << u"12345678901234567890"_s << u"Tutar çok büyük"_s;
        // A third kuruş digit is refused, not rounded.
        QTest::newRow("üçüncü kuruş hanesi") << u"1,234"_s << u"Kuruş en çok iki hane"_s;
        // "1.23" has a dot followed by two digits, not a three-digit thousands group, so the
        // message is about the thousands separator.
        QTest::newRow("İngilizce ondalık nokta") << u"1.23"_s << u"Binlik ayırıcı"_s;
        // The editor refuses a minus sign, although readAmount itself accepts "-12" as -1200
        // cents.
        QTest::newRow("eksi") << u"-5"_s << u"Tutar eksi yazılamaz"_s;
    }

    void currencyRefusesWhatItCannotTakeWhole()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        Bench bench;
        addRow(bench.records, {{u"TUTAR"_s, 700}});
        QWidget* editor = bench.add(EditorKind::Currency);
        QVERIFY(bench.showAndFocus());
        typing(typed)(editor);
        QCOMPARE(shown(editor), typed); // every key typed, none dropped
        bench.other->setFocus();
        QApplication::processEvents(); // the check runs once the focus has moved
        QCOMPARE(MessageBox::shown().size(), 1);
        QVERIFY2(MessageBox::shown().first().text.startsWith(message), qPrintable(MessageBox::shown().first().text));
        // The refused editor keeps the focus so the amount can be corrected.
        QVERIFY(editor->hasFocus());
        QCOMPARE(shown(editor), typed);
        QVERIFY(!checkTypedInput(&bench.window)); // as a save asks before storing
    }

    void currencyReadsAmounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qlonglong>("cents"); // -1 for "no amount"
        QTest::newRow("virgül") << u"1234,5"_s << 123450LL;
        QTest::newRow("binlik nokta") << u"1.234,50"_s << 123450LL;
        // 12.345.678 lira and 90 kuruş make 1234567890 cents.
        QTest::newRow("iki binlik") << u"12.345.678,9"_s << 1234567890LL;
        QTest::newRow("yalnız kuruş") << u",75"_s << 75LL;
        QTest::newRow("eksi") << u"-12"_s << -1200LL;
        // 16 lira digits plus 2 kuruş digits give 999999999999999999, which still fits in a
        // qlonglong.
        QTest::newRow("16 hane") << u"9999999999999999,99"_s << 999999999999999999LL;
        // Leading zeros are ignored: "…0012" is 12 lira, or 1200 cents, even at 20 characters.
        QTest::newRow("öndeki sıfırlar") << u"00000000000000000012"_s << 1200LL;
        QTest::newRow("yalnız eksi") << u"-"_s << -1LL;
        QTest::newRow("boş") << QString() << -1LL;
        QTest::newRow("üç hane kuruş") << u"1,234"_s << -1LL;
        // 17 lira digits are refused.
        QTest::newRow("17 hane") << u"12345678901234567"_s << -1LL;
        // After a thousands dot, exactly three digits must follow.
        QTest::newRow("yanlış gruplama") << u"12.34"_s << -1LL;
        QTest::newRow("iki virgül") << u"1,2,3"_s << -1LL;
        QTest::newRow("kuruşta nokta") << u"1,2.3"_s << -1LL;
        QTest::newRow("üs") << u"1e3"_s << -1LL;
    }

    void currencyReadsAmounts()
    {
        QFETCH(QString, text);
        QFETCH(qlonglong, cents);
        // readAmount returns optional cents and a problem text; it is a static function, so no
        // widget is needed.
        const auto reading = DBCurrencyEdit::readAmount(text);
        QCOMPARE(reading.cents.has_value(), cents != -1);
        // Every refused text carries a problem, except the empty text, which gives neither cents
        // nor a problem.
        QCOMPARE(reading.problem.isEmpty(), cents != -1 || text.isEmpty());
        if (reading.cents)
            QCOMPARE(*reading.cents, cents);
    }

    // --- card keys and captions

    void enterActsAsTabAndAnyKeyOnKaydetSaves_data()
    {
        // Stored as int and cast back to Qt::Key when pressed.
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("sayı tuş takımı Enter") << int(Qt::Key_Enter);
        QTest::newRow("harf") << int(Qt::Key_A);
        QTest::newRow("boşluk") << int(Qt::Key_Space);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
    }

    void enterActsAsTabAndAnyKeyOnKaydetSaves()
    {
        QFETCH(int, key);
        Bench bench;
        addRow(bench.records, {{u"NOTLAR"_s, u"Not"_s}});
        QDialog card;
        auto* layout = new QVBoxLayout(&card);
        // Built unparented, then added to the layout in this order. Reparenting adds each one at
        // the end of the dialog's focus chain, which is the order Enter is expected to follow.
        QWidget* nameEdit = bench.make(EditorKind::Text);
        QWidget* dateEdit = bench.make(EditorKind::Date);
        QWidget* groupCombo = bench.make(EditorKind::LookupKey);
        QWidget* amountEdit = bench.make(EditorKind::Currency);
        QWidget* notesEdit = bench.make(EditorKind::Memo);
        QWidget* closedCheck = bench.make(EditorKind::Check);
        auto* newButton = new QPushButton(u"Yeni"_s);
        auto* saveButton = new QPushButton(u"Kaydet"_s);
        auto* cancelButton = new QPushButton(u"İptal"_s);
        // Yeni and İptal take no focus, so Enter from the check box lands on Kaydet next.
        newButton->setFocusPolicy(Qt::NoFocus);
        cancelButton->setFocusPolicy(Qt::NoFocus);
        const QList<QWidget*> all{nameEdit, dateEdit,  groupCombo, amountEdit,  notesEdit,
                                  closedCheck, newButton, saveButton, cancelButton};
        const QStringList names{u"nameEdit"_s,    u"dateEdit"_s,  u"groupCombo"_s, u"amountEdit"_s,  u"notesEdit"_s,
                                u"closedCheck"_s, u"newButton"_s, u"saveButton"_s, u"cancelButton"_s};
        for (int i = 0; i < all.size(); ++i) {
            all[i]->setObjectName(names[i]);
            layout->addWidget(all[i]);
        }
        int otherClicks = 0;
        QStringList saved;
        // Records the name field at the moment Kaydet is clicked, then accepts the dialog.
        connect(saveButton, &QPushButton::clicked, &card, [&] {
            saved << bench.records.field(u"AD"_s).asString();
            card.accept();
        });
        // A click on Yeni or İptal counts against the test.
        connect(newButton, &QPushButton::clicked, &card, [&] { ++otherClicks; });
        connect(cancelButton, &QPushButton::clicked, &card, [&] { ++otherClicks; });
        CardKeys::install(&card, saveButton);
        card.show();
        QVERIFY(QTest::qWaitForWindowActive(&card));
        nameEdit->setFocus();

        typeText(nameEdit, u"Yeni Müvekkil"_s);
        // Each Enter must move the focus to the named widget without saving.
        for (const QString& next : {u"dateEdit"_s, u"groupCombo"_s, u"amountEdit"_s, u"notesEdit"_s, u"closedCheck"_s,
                                    u"saveButton"_s}) {
            if (next == u"closedCheck"_s) {
                // In the notes Enter begins a new line; Ctrl+Enter moves on.
                QTest::keyClick(notesEdit, Qt::Key_End, Qt::ControlModifier);
                QTest::keyClick(notesEdit, Qt::Key_Return);
                typeText(notesEdit, u"ikinci satır"_s);
                // Keypad Enter in the notes also starts a new line and keeps the focus, giving a
                // trailing line break in the stored text.
                QTest::keyClick(notesEdit, Qt::Key_Enter);
                QCOMPARE(QApplication::focusWidget(), notesEdit);
                QCOMPARE(bench.records.field(u"NOTLAR"_s).asString(), u"Not\nikinci satır\n"_s);
                // Only Ctrl+Return leaves the notes.
                QTest::keyClick(notesEdit, Qt::Key_Return, Qt::ControlModifier);
            } else {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }
            QVERIFY(saved.isEmpty());
            QVERIFY(QApplication::focusWidget());
            QCOMPARE(QApplication::focusWidget()->objectName(), next);
        }

        // Every key in the rows, even Esc or a letter, must save once on Kaydet and close the
        // dialog as accepted.
        QTest::keyClick(saveButton, Qt::Key(key));
        QCOMPARE(saved, QStringList{u"Yeni Müvekkil"_s});
        QCOMPARE(otherClicks, 0);
        QVERIFY(!card.isVisible());
        QCOMPARE(card.result(), int(QDialog::Accepted));
    }

    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<bool>("inCard");
        QTest::addColumn<bool>("toolButton");
        QTest::addColumn<int>("key");
        QTest::newRow("pencere, Enter") << false << false << int(Qt::Key_Return);
        QTest::newRow("pencere, sayı tuş takımı Enter") << false << false << int(Qt::Key_Enter);
        QTest::newRow("pencere, araç düğmesi") << false << true << int(Qt::Key_Return);
        QTest::newRow("kart, Kaydet dışında bir düğme") << true << false << int(Qt::Key_Return);
    }

    // A button sits between a line edit and Kaydet. Enter on it must click it once, keep the focus
    // on it, and leave the window open, in a card too.
    void enterPressesTheFocusedButton()
    {
        QFETCH(bool, inCard);
        QFETCH(bool, toolButton);
        QFETCH(int, key);
        QDialog window;
        auto* layout = new QVBoxLayout(&window);
        auto* before = new QLineEdit(&window);
        QAbstractButton* button = toolButton ? static_cast<QAbstractButton*>(new QToolButton(&window))
                                             : new QPushButton(u"Sorgula"_s, &window);
        // Both button kinds get the same focus policy, so the rows differ only in widget type.
        button->setFocusPolicy(Qt::StrongFocus);
        auto* saveButton = new QPushButton(u"Kaydet"_s, &window);
        for (QWidget* w : {static_cast<QWidget*>(before), static_cast<QWidget*>(button), static_cast<QWidget*>(saveButton)})
            layout->addWidget(w);
        if (inCard)
            CardKeys::install(&window, saveButton);
        int clicks = 0;
        connect(button, &QAbstractButton::clicked, &window, [&] { ++clicks; });
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        button->setFocus();
        QTest::keyClick(button, Qt::Key(key));
        QCOMPARE(clicks, 1);
        QVERIFY(button->hasFocus());
        QVERIFY(window.isVisible());
    }

    void lookupTakesASpaceAsPartOfTheTypedBeginning()
    {
        Bench bench;
        addRow(bench.groups, {{u"ID"_s, 3}, {u"MUVEKKLI_GRUP"_s, u"Av. Ali"_s}});
        addRow(bench.groups, {{u"ID"_s, 4}, {u"MUVEKKLI_GRUP"_s, u"Av. Mehmet"_s}});
        addRow(bench.records, {});
        // Two new groups both begin with "Av.", so only the letter after the space tells them
        // apart.
        auto* combo = static_cast<QComboBox*>(bench.add(EditorKind::LookupKey));
        QVERIFY(bench.showAndFocus());
        typeText(combo, u"Av. M"_s);
        // The space must continue the typed beginning rather than open the list.
        QVERIFY(!combo->view()->isVisible()); // no list opened by the space
        QCOMPARE(combo->currentText(), u"Av. Mehmet"_s);
        QCOMPARE(bench.records.field(u"GRUP"_s).asInteger(), 4);
    }

    void fileDialogListsFoldersAndDatesInTurkish()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(u"Davalar"_s));
        QFile file(dir.filePath(u"liste.xls"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A fixed time is set so the date column can be compared exactly in dd.MM.yyyy HH:mm form.
        const QDateTime modified(QDate(2026, 12, 13), QTime(9, 30));
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
        file.close();

        // The filter uses description|pattern pairs, the form nameFilters converts in
        // fileDialogAnswersFromTheQueue.
        const auto dialog = FileDialog::create(nullptr, false, u"Excel (*.xls)|*.xls"_s, u"Aç"_s, dir.path());
        dialog->setViewMode(QFileDialog::Detail);
        dialog->show();
        // Found by object name; the test fails here if the dialog has no such view.
        auto* view = dialog->findChild<QTreeView*>(u"treeView"_s);
        QVERIFY(view);
        QAbstractItemModel* model = view->model();
        // QFileSystemModel fills in the background, so the count is retried until the folder and
        // the file are both listed.
        QTRY_COMPARE(model->rowCount(view->rootIndex()), 2);
        QStringList rows;
        for (int row = 0; row < 2; ++row) {
            QStringList cells;
            // In QFileSystemModel, column 0 is the name, 2 the type and 3 the modification date.
            for (int column : {0, 2, 3})
                cells << model->index(row, column, view->rootIndex()).data().toString();
            rows << cells.join(u'|');
        }
        // Sorted so the order is fixed; "Davalar" sorts before "liste.xls" because uppercase
        // letters come first.
        rows.sort();
        QCOMPARE(rows.first().section(u'|', 0, 1), u"Davalar|Klasör"_s);
        QCOMPARE(rows.last().section(u'|', 0, 0), u"liste.xls"_s);
        QCOMPARE(rows.last().section(u'|', 2, 2), u"13.12.2026 09:30"_s);
        // The type of a file comes from the system's file types, in Turkish.
        QVERIFY2(!rows.join(u' ').contains(u"Folder"_s), qPrintable(rows.join(u", "_s)));
    }

    void captionNamesItsEditor_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");
        // A trailing colon and spaces are trimmed, the & marking a shortcut letter is removed, and
        // "&&" becomes one "&".
        QTest::newRow("iki nokta") << u"Adı/Ünvanı :"_s << u"Adı/Ünvanı"_s;
        QTest::newRow("boşlukla biten") << u"Adı/Ünvanı "_s << u"Adı/Ünvanı"_s;
        QTest::newRow("kısayol harfi") << u"&Tarih :"_s << u"Tarih"_s;
        QTest::newRow("çift &") << u"Borç && Alacak:"_s << u"Borç & Alacak"_s;
    }

    void captionNamesItsEditor()
    {
        QFETCH(QString, caption);
        QFETCH(QString, name);
        QWidget window;
        auto* editor = new DBTextEdit(&window);
        // The label must land in the editor's parent, point to the editor as buddy and keep the
        // caption unchanged, while the cleaned name goes to the editor's accessible name.
        QLabel* label = captionFor(editor, caption);
        QCOMPARE(label->parentWidget(), &window);
        QCOMPARE(label->buddy(), editor);
        QCOMPARE(label->text(), caption);
        QCOMPARE(editor->accessibleName(), name);
    }

    // --- message boxes, file dialogs, the standard error box

    void messageBoxAnswersFromTheQueue()
    {
        // One answer is queued, so only the first confirm gets Yes.
        MessageBox::queueAnswer(MessageBox::Yes);
        QVERIFY(MessageBox::confirm(nullptr, u"Seçili kaydı silmek istiyor musunuz?"_s));
        QVERIFY(!MessageBox::confirm(nullptr, u"İkinci soru"_s)); // an empty queue answers No
        MessageBox::information(nullptr, u"Kayıt bulunamadı !"_s);

        // Entry 1, the second confirm, is recorded too but not inspected.
        const auto& shown = MessageBox::shown();
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[0].text, u"Seçili kaydı silmek istiyor musunuz?"_s);
        QCOMPARE(shown[0].caption, u"Dikkat"_s);
        QCOMPARE(shown[0].icon, MessageBox::Icon::Warning);
        // confirm offers Yes and No with a warning icon; information offers only Ok.
        QCOMPARE(shown[0].buttons, MessageBox::Yes | MessageBox::No);
        QCOMPARE(shown[2].caption, u"Bilgi"_s);
        QCOMPARE(shown[2].icon, MessageBox::Icon::Information);
        QCOMPARE(shown[2].buttons, int(MessageBox::Ok));
    }

    void fileDialogAnswersFromTheQueue()
    {
        const QString filter = u"Excel 97-2003 (*.xls)|*.xls|Excel (*.xlsx)|*.xlsx"_s;
        // The queued choice gives both the path and the index of the chosen filter.
        FileDialog::queueChoice(u"/tmp/liste.xlsx"_s, 1);
        const auto chosen = FileDialog::getSaveFileName(nullptr, filter, u"xls"_s, u"Excel'e Aktar"_s);
        QCOMPARE(chosen.fileName, u"/tmp/liste.xlsx"_s);
        QCOMPARE(chosen.filterIndex, 1);
        QVERIFY(FileDialog::getOpenFileName(nullptr, filter).fileName.isEmpty()); // empty queue: cancelled

        const auto& shown = FileDialog::shown();
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown[0].save);
        QCOMPARE(shown[0].caption, u"Excel'e Aktar"_s);
        QCOMPARE(shown[0].filter, filter);
        QCOMPARE(shown[0].defaultSuffix, u"xls"_s);
        QVERIFY(!shown[1].save);
        // Pairs become Qt filter strings. "Excel|*.xls" gains its pattern in parentheses, while a
        // description that already has it is kept as is.
        QCOMPARE(FileDialog::nameFilters(filter),
                 (QStringList{u"Excel 97-2003 (*.xls)"_s, u"Excel (*.xlsx)"_s}));
        QCOMPARE(FileDialog::nameFilters(u"Excel|*.xls"_s), QStringList{u"Excel (*.xls)"_s});
    }

    void handlerErrorShowsHataAndTheProgramGoesOn_data()
    {
        QTest::addColumn<bool>("databaseError");
        QTest::addColumn<QString>("text");
        QTest::newRow("veri tabanı") << true << u"violation of FOREIGN KEY constraint"_s;
        QTest::newRow("başka") << false << u"beklenmedik durum"_s;
    }

    // A slot throws on every click of the failing button. The test expects one Hata box with the
    // exception text per throw, for both error types, and a later click on another button still to
    // work.
    void handlerErrorShowsHataAndTheProgramGoesOn()
    {
        QFETCH(bool, databaseError);
        QFETCH(QString, text);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* failing = new QPushButton(u"Kaydet"_s);
        auto* working = new QPushButton(u"İptal"_s);
        layout->addWidget(failing);
        layout->addWidget(working);
        int worked = 0;
        connect(failing, &QPushButton::clicked, &window, [&] {
            if (databaseError)
                throw fb::Error(text);
            throw std::runtime_error(text.toStdString());
        });
        connect(working, &QPushButton::clicked, &window, [&] { ++worked; });
        window.show();
        // Exposure is enough here, because mouse clicks do not need an active window.
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QTest::mouseClick(failing, Qt::LeftButton);
        QTest::mouseClick(failing, Qt::LeftButton);
        QTest::mouseClick(working, Qt::LeftButton);

        const auto& shown = MessageBox::shown();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].text, text);
        QCOMPARE(shown[0].caption, u"Hata"_s);
        QCOMPARE(shown[0].icon, MessageBox::Icon::Error);
        QCOMPARE(worked, 1);
    }
};

int main(int argc, char** argv)
{
    // The widgets library's Application is built rather than a plain QApplication; the error-box
    // test depends on the application object the program itself uses.
    Application app(argc, argv);
    TestWidgets test;
    // Runs every private slot in declaration order, with init before each one.
    return QTest::qExec(&test, argc, argv);
}

#include "test_widgets.moc"
