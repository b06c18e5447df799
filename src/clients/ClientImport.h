#pragma once
#include "fb/Error.h"

#include <QList>
#include <QString>

#include <functional>

namespace data { class FirmDatabase; }
namespace excel { class SheetReader; }

namespace clients {

// A client column the import can fill, and how the window and the messages name it.
struct ImportField {
    QString column;  // in MUVEKKIL
    QString caption; // "Vergi Dairesi"
    QString role;    // "taxOffice": names the field's editor
};
// The ten importable columns, in the order the window lists them.
const QList<ImportField>& importFields();

// What the user asked for: which worksheet column fills each field (-1: none),
// which rows and which group.
struct ImportPlan {
    QString fileName;       // as the messages name it
    QList<int> sheetColumns; // one per importFields() entry, 1 for column A
    int firstRow = 1;
    int lastRow = 1;
    qint64 group = 0;
};

// Cells whose text is longer than their client column holds.
struct OverlongCells {
    int count = 0;
    // The first of them, in row order.
    int row = 0;
    QString caption;
    qsizetype length = 0;
    int maxLength = 0;
};

// A cell holding a character that the database's Turkish code page (Windows-1254) cannot store.
struct UnencodableCell {
    int row = 0;      // 0: none
    int field = -1;   // importFields() entry
    QString character;
};

// What the import will do with the plan's rows, found before anything is written: the rows it
// reads stop at the sheet's last row that holds any text, and rows whose every imported cell
// is blank are skipped.
struct ImportCheck {
    int sheetLastRow = 0;  // the last row of the sheet holding text; 0 for an empty sheet
    int firstRow = 0;      // the rows read: [firstRow, lastRow]
    int lastRow = 0;
    int blankRows = 0;     // of them, skipped
    OverlongCells overlong;
    UnencodableCell unencodable; // the first, in row order

    int rowsRead() const { return lastRow < firstRow ? 0 : lastRow - firstRow + 1; }
    int clientRows() const { return rowsRead() - blankRows; }
};

// Writes one new client per sheet row of the plan, all in one transaction of the
// import's own: committed when every row is written, rolled back on a failure or
// a cancel, so an import adds all its clients or none.
class ClientImport
{
public:
    ClientImport(data::FirmDatabase& db, const excel::SheetReader& sheet, ImportPlan plan);

    const ImportCheck& check() const { return check_; }
    // Why the rows cannot be imported at all (a character the database cannot store), naming
    // the file, row and column; empty when they can.
    QString refusal() const;
    // "satır 4, Adı/Ünvanı (kolon 1)"
    QString cellName(int row, int field) const;
    // Whether over-long texts are cut to their column; otherwise the database refuses them.
    void setCutOverlong(bool cut) { cutOverlong_ = cut; }

    enum class Outcome { Imported, Cancelled, Failed };
    // Writes the rows check() counts as clients; fails without writing any when refused.
    // `progress(rowsDone)` is asked before each client row; false cancels the import.
    Outcome run(const std::function<bool(int rowsDone)>& progress);
    // After Failed: what failed, naming the file, the sheet row and, where the
    // failure concerns one cell, its field and column.
    const QString& failure() const { return failure_; }

private:
    QString cellText(int row, int field) const;
    void checkRows();
    int fieldForFailure(int row, fb::Error::Kind kind) const;
    QString failureText(int row, int field, const QString& error) const;

    data::FirmDatabase& db_;
    const excel::SheetReader& sheet_;
    ImportPlan plan_;
    QList<int> maxLengths_; // per field; 0 when the column has no limit (a text blob)
    ImportCheck check_;
    QList<int> clientRows_; // the sheet rows to write, in order
    bool cutOverlong_ = false;
    QString failure_;
};

} // namespace clients
