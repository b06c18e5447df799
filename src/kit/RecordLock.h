#pragma once

#include <QtGlobal>

class QString;
class QWidget;
namespace fb { class Database; class Dataset; class Transaction; }

namespace kit {

// Takes the lock of `table`'s row `key` in `transaction`, held until that transaction ends. A
// row that another workstation holds throws fb::Error (Conflict), one that is gone throws
// fb::Error (RowGone), each saying so in Turkish.
void lockRow(fb::Database* database, fb::Transaction* transaction, const QString& table, const QString& keyField,
             qint64 key);

// Takes the lock of the dataset's current row in the dataset's transaction, then re-reads the
// row. Held until that transaction commits or rolls back, the lock keeps another workstation
// from changing the row meanwhile, and the re-read means nothing is written over a change that
// another workstation committed after the row was listed. A row that another workstation holds
// throws fb::Error (Conflict) saying so in Turkish.
void lockCurrentRow(fb::Dataset& dataset);

// The same for a window that goes on without the row: a row held elsewhere is said in a warning
// over `parent` and false comes back. Other errors are thrown as they are.
bool lockCurrentRowOrWarn(QWidget* parent, fb::Dataset& dataset);

} // namespace kit
