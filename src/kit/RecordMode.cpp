/*
 * Puts a record window's dataset on one row for the chosen mode: each mode first reopens the
 * dataset on a single key, then appends, copies, locks or only reads that row.
 */
#include "kit/RecordMode.h"
#include "kit/RecordLock.h"

#include "fb/Dataset.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// New passes this so the reopened dataset loads no row before the append.
constexpr qint64 NoKey = -1; // keys come from generators, from 1 on

// Reads the record's own row alone, whatever the size of its table; no key reads none.
void openOwnRow(fb::Dataset& record, qint64 key)
{
    record.close();
    record.setParam(u"ID"_s, key);
    record.open();
}

} // namespace

void prepareRecord(fb::Dataset& record, RecordMode mode, qint64 key)
{
    switch (mode) {
    case RecordMode::New:
        openOwnRow(record, NoKey);
        record.append();
        record.post();
        break;
    case RecordMode::Copy: {
        openOwnRow(record, key);
        record.locateKey(key);
        const int keyField = record.fieldIndex(record.keyField());
        // The values are read before append(), which moves the current row to the new, empty
        // record; the key and the columns outside the update table keep what the new record sets.
        std::vector<QVariant> source;
        for (int i = 0; i < record.fieldCount(); ++i)
            source.push_back(record.field(i).value());
        record.append();
        for (int i = 0; i < record.fieldCount(); ++i)
            if (i != keyField && record.isUpdateTableColumn(i))
                record.field(i).setValue(source[size_t(i)]);
        record.post();
        record.edit();
        break;
    }
    case RecordMode::Edit:
        openOwnRow(record, key);
        record.locateKey(key);
        lockCurrentRow(record);
        record.edit();
        break;
    case RecordMode::View:
        record.close();
        record.setCanModify(false);
        openOwnRow(record, key);
        record.locateKey(key);
        break;
    }
}

} // namespace kit
