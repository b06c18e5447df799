/*
 * Imports client rows from a worksheet into MUVEKKIL. The constructor reads each import column's
 * length from the database and scans the planned rows, noting blank rows, rows that become
 * clients, the first cell with a character the code page lacks and how many cells are too long.
 * run() refuses on such a character, otherwise inserts one client per kept row with the chosen
 * group, asking the progress callback between rows, and commits only after the last; a cancel or
 * caught database error rolls everything back. Callers read check() and refusal(), may call
 * setCutOverlong, then run() and, after Failed, failure().
 */
#include "clients/ClientImport.h"

#include "data/FirmDatabase.h"
#include "excel/CellText.h"
#include "excel/SheetReader.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "text/Win1254.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace clients {

namespace {

// Joins the columns in importFields() order, e.g. "ADI_UNVANI, YETKILI, …, NOTLAR"; the insert and
// the length query both use it, so position i is field i in each.
QString fieldColumns()
{
    QStringList columns;
    for (const ImportField& field : importFields())
        columns << field.column;
    return columns.join(u", "_s);
}

// Yields one ? for the group and ten for the fields, so parameter 0 is the group and field i is
// parameter i + 1; each row's ID comes from GEN_MUVEKKIL_ID stepped by one.
QString insertSql()
{
    const QString params = QStringList(importFields().size(), u"?"_s).join(u", "_s);
    return u"insert into MUVEKKIL (ID, MUVEKKIL_GRUP, %1) values (gen_id(GEN_MUVEKKIL_ID, 1), ?, %2)"_s.arg(
        fieldColumns(), params);
}

// Characters each field's column holds, as the database declares them.
QList<int> columnLengths(data::FirmDatabase& db)
{
    fb::Transaction transaction(db.database);
    fb::Statement select(db.database, &transaction);
    // The 1 = 0 condition returns no rows; only the result columns' metadata is read, in
    // fieldColumns() order.
    select.setSql(u"select %1 from MUVEKKIL where 1 = 0"_s.arg(fieldColumns()));
    select.execute();
    QList<int> lengths;
    for (int i = 0; i < select.columnCount(); ++i)
        lengths << int(select.column(i).charLength);
    select.close();
    transaction.commit();
    return lengths;
}

// The first character of the text that the code page has no byte for (both halves of a
// character outside the BMP); empty when every one has.
QString firstUnencodable(const QString& text)
{
    // Tests each UTF-16 unit with platform::hasWin1254Byte and stops at the first that fails.
    const auto found = std::find_if_not(text.begin(), text.end(), platform::hasWin1254Byte);
    if (found == text.end())
        return {};
    const qsizetype at = found - text.begin();
    // A high surrogate followed by a low one is returned as one two-unit character, e.g. an emoji;
    // a lone surrogate is returned by itself.
    const bool pair = found->isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
    return text.mid(at, pair ? 2 : 1);
}

bool encodable(const QString& text)
{
    return firstUnencodable(text).isEmpty();
}

bool isBlank(const QString& text)
{
    // Spaces-only text counts as blank, so a row of such cells is skipped like an empty one.
    return text.trimmed().isEmpty();
}

// A failed import's own work is undone; a rollback that fails too (the server is gone)
// leaves nothing committed either.
void rollbackQuietly(fb::Transaction& transaction)
{
    try {
        transaction.rollback();
    } catch (const fb::Error&) {
    }
}

// RolledBack ends messages once inserts may have run; NothingWritten ends the refusal, which comes
// before any insert.
const QString RolledBack = u"Aktarım geri alındı; bu aktarımdan hiçbir müvekkil eklenmedi."_s;
const QString NothingWritten = u"Aktarım başlamadı; hiçbir müvekkil eklenmedi."_s;

} // namespace

// The list's order fixes each field's index, which sheetColumns, maxLengths_ and the insert
// parameters all follow.
const QList<ImportField>& importFields()
{
    static const QList<ImportField> fields = {
        {u"ADI_UNVANI"_s, u"Adı/Ünvanı"_s, u"name"_s},
        {u"YETKILI"_s, u"Yetkili"_s, u"contact"_s},
        {u"ADRES"_s, u"Adres"_s, u"address"_s},
        {u"TEL"_s, u"Telefon"_s, u"phone"_s},
        {u"GSM"_s, u"Gsm No"_s, u"gsm"_s},
        {u"TC_NO"_s, u"TC No"_s, u"idNumber"_s},
        {u"VERGI_DAIRESI"_s, u"Vergi Dairesi"_s, u"taxOffice"_s},
        {u"VERGI_NO"_s, u"Vergi No"_s, u"taxNumber"_s},
        {u"OZEL_ALAN"_s, u"Özel Alan"_s, u"customField"_s},
        {u"NOTLAR"_s, u"Notlar"_s, u"notes"_s},
    };
    return fields;
}

// maxLengths_ is declared before check_ and filled in the initializer list, so checkRows can
// already compare against it.
ClientImport::ClientImport(data::FirmDatabase& db, const excel::SheetReader& sheet, ImportPlan plan)
    : db_(db), sheet_(sheet), plan_(std::move(plan)), maxLengths_(columnLengths(db))
{
    checkRows();
}

QString ClientImport::cellText(int row, int field) const
{
    // A missing plan entry reads as -1; any column below 1 yields empty text, so that field is not
    // filled from the sheet.
    const int column = plan_.sheetColumns.value(field, -1);
    return column < 1 ? QString() : sheet_.cellText(row, column);
}

void ClientImport::checkRows()
{
    // Cells that are only formatted, or only spaces, end no sheet.
    check_.sheetLastRow = sheet_.lastRowWithText();
    check_.firstRow = plan_.firstRow;
    // Clips the range to the sheet's last text row: a plan of 2 to 500 on a sheet whose text ends
    // at row 120 scans rows 2 to 120; a last row below the first scans nothing.
    check_.lastRow = std::min(plan_.lastRow, check_.sheetLastRow);
    const int fields = int(importFields().size());
    for (int row = check_.firstRow; row <= check_.lastRow; ++row) {
        bool blank = true;
        // Stops at the first cell with text; only a row whose every field is blank is counted as
        // blank.
        for (int field = 0; field < fields && blank; ++field)
            blank = isBlank(cellText(row, field));
        if (blank) {
            ++check_.blankRows;
            continue;
        }
        clientRows_ << row;
        for (int field = 0; field < fields; ++field) {
            const QString text = cellText(row, field);
            // Rows and fields are walked in order, so the first cell found in sheet order is kept
            // and later ones are ignored.
            if (check_.unencodable.row == 0) {
                if (const QString character = firstUnencodable(text); !character.isEmpty())
                    check_.unencodable = {row, field, character};
            }
            const int maxLength = maxLengths_.value(field);
            // A limit of 0 means none; the QString length in UTF-16 units is compared with the
            // column's character length.
            if (maxLength == 0 || text.size() <= maxLength)
                continue;
            OverlongCells& overlong = check_.overlong;
            // The first over-long cell's details are kept while the count grows for each one, so
            // three such cells give count 3 with the first cell's row and caption.
            if (overlong.count == 0)
                overlong = {0, row, importFields()[field].caption, text.size(), maxLength};
            ++overlong.count;
        }
    }
}

QString ClientImport::refusal() const
{
    const UnencodableCell& cell = check_.unencodable;
    if (cell.row == 0)
        return {};
    return u"«%1» aktarılamadı: %2.\n\nHücredeki «%3» karakteri Türkçe kod sayfasında (Windows-1254) yok; "
           u"veritabanı bu karakteri saklayamaz. Hücreyi düzeltip yeniden aktarın.\n\n%4"_s.arg(
               plan_.fileName, cellName(cell.row, cell.field), cell.character, NothingWritten);
}

QString ClientImport::cellName(int row, int field) const
{
    return u"satır %1, %2 (kolon %3)"_s.arg(row).arg(importFields()[field].caption).arg(plan_.sheetColumns.value(field));
}

ClientImport::Outcome ClientImport::run(const std::function<bool(int)>& progress)
{
    // refusal() is checked again here, so run() writes nothing on a refused plan even when the
    // caller skipped asking.
    if (failure_ = refusal(); !failure_.isEmpty())
        return Outcome::Failed;
    fb::Transaction transaction(db_.database);
    fb::Statement insert(db_.database, &transaction);
    insert.setSql(insertSql());
    const int rows = int(clientRows_.size());
    // done runs from 0 to rows inclusive, giving rows + 1 progress calls; the last one reports the
    // full count before the commit.
    for (int done = 0; done <= rows; ++done) {
        // Asked once more after the last row, so a cancel pressed during it still counts.
        if (!progress(done)) {
            rollbackQuietly(transaction);
            return Outcome::Cancelled;
        }
        if (done == rows)
            break;
        const int row = clientRows_[done];
        try {
            // The statement is reused for every row with its parameters set anew, the group first.
            insert.setParam(0, plan_.group);
            for (int field = 0; field < importFields().size(); ++field) {
                QString text = cellText(row, field);
                // Only with cutting on and a known limit is the text shortened by
                // excel::leftWhole; otherwise an over-long text goes to the database as it is.
                if (cutOverlong_ && maxLengths_.value(field) > 0)
                    text = excel::leftWhole(text, maxLengths_.value(field)).toString();
                // An empty cell is written as NULL rather than an empty string; whitespace-only
                // text is not empty and is written as it stands.
                insert.setParam(field + 1, text.isEmpty() ? QVariant() : QVariant(text));
            }
            insert.execute();
        } catch (const fb::Error& error) {
            // The field is inferred from the error kind by rescanning this row's uncut cell texts.
            failure_ = failureText(row, fieldForFailure(row, error.kind()),
                                   error.message());
            rollbackQuietly(transaction);
            return Outcome::Failed;
        }
    }
    try {
        transaction.commit();
    } catch (const fb::Error& error) {
        // A failed commit is reported with RolledBack, after one more rollback attempt.
        failure_ = u"«%1» aktarımı kaydedilemedi.\n\n%2\n\n%3"_s.arg(plan_.fileName, error.message(), RolledBack);
        rollbackQuietly(transaction);
        return Outcome::Failed;
    }
    return Outcome::Imported;
}

// The field a failed row's error is about, where the error says so: a character the
// database cannot store, or a text too long for its column; -1 otherwise.
int ClientImport::fieldForFailure(int row, fb::Error::Kind kind) const
{
    // Only these two kinds point at a cell; any other error names just the row.
    if (kind != fb::Error::Kind::Unencodable && kind != fb::Error::Kind::Truncation)
        return -1;
    const bool unencodable = kind == fb::Error::Kind::Unencodable;
    for (int field = 0; field < importFields().size(); ++field) {
        const QString text = cellText(row, field);
        const int maxLength = maxLengths_.value(field);
        // Returns the first field in importFields() order whose raw text matches the error kind,
        // or -1 when none does.
        if (unencodable ? !encodable(text) : (maxLength > 0 && text.size() > maxLength))
            return field;
    }
    return -1;
}

QString ClientImport::failureText(int row, int field, const QString& error) const
{
    // Without a field the place is only the row, e.g. "satır 7".
    const QString where = field < 0 ? u"satır %1"_s.arg(row) : cellName(row, field);
    return u"«%1» aktarılamadı: %2.\n\n%3\n\n%4"_s.arg(plan_.fileName, where, error, RolledBack);
}

} // namespace clients
