#include "kit/RecordMode.h"
#include "kit/RecordLock.h"

#include "fb/Dataset.h"

#include <vector>

namespace kit {

void prepareRecord(fb::Dataset& record, RecordMode mode, qint64 key)
{
    switch (mode) {
    case RecordMode::New:
        record.open();
        record.append();
        record.post();
        break;
    case RecordMode::Copy: {
        record.open();
        record.locateKey(key);
        const int keyField = record.fieldIndex(record.keyField());
        std::vector<QVariant> source;
        for (int i = 0; i < record.fieldCount(); ++i)
            source.push_back(record.field(i).value());
        record.append();
        for (int i = 0; i < record.fieldCount(); ++i)
            if (i != keyField && record.column(i).relation.compare(record.updateTable(), Qt::CaseInsensitive) == 0)
                record.field(i).setValue(source[size_t(i)]);
        record.post();
        record.edit();
        break;
    }
    case RecordMode::Edit:
        record.open();
        record.locateKey(key);
        lockCurrentRow(record);
        record.edit();
        break;
    case RecordMode::View:
        record.close();
        record.setCanModify(false);
        record.open();
        record.locateKey(key);
        break;
    }
}

} // namespace kit
