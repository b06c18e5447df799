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

    int rowCount() const { return lastRow < firstRow ? 0 : lastRow - firstRow + 1; }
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

// Writes one new client per sheet row of the plan, all in one transaction of the
// import's own: committed when every row is written, rolled back on a failure or
// a cancel, so an import adds all its clients or none.
class ClientImport
{
public:
    ClientImport(data::FirmDatabase& db, const excel::SheetReader& sheet, ImportPlan plan);

    OverlongCells findOverlongCells() const;
    // Whether over-long texts are cut to their column; otherwise the database refuses them.
    void setCutOverlong(bool cut) { cutOverlong_ = cut; }

    enum class Outcome { Imported, Cancelled, Failed };
    // `progress(rowsDone)` is asked before each row; false cancels the import.
    Outcome run(const std::function<bool(int rowsDone)>& progress);
    // After Failed: what failed, naming the file, the sheet row and, where the
    // failure concerns one cell, its field and column.
    const QString& failure() const { return failure_; }

private:
    QString cellText(int row, int field) const;
    int fieldForFailure(int row, fb::Error::Kind kind) const;
    QString failureText(int row, int field, const QString& error) const;

    data::FirmDatabase& db_;
    const excel::SheetReader& sheet_;
    ImportPlan plan_;
    QList<int> maxLengths_; // per field; 0 when the column has no limit (a text blob)
    bool cutOverlong_ = false;
    QString failure_;
};

} // namespace clients
