#include "kit/RecordLock.h"

#include "fb/Dataset.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "widgets/MessageBox.h"

using namespace Qt::StringLiterals;

namespace kit {

void lockCurrentRow(fb::Dataset& dataset)
{
    const qint64 key = dataset.field(dataset.keyField()).asInt64();
    fb::Statement lock(dataset.database(), dataset.transaction());
    lock.setSql(u"select %1 from %2 where %1 = ? with lock"_s.arg(dataset.keyField(), dataset.updateTable()));
    lock.setParam(0, key);
    try {
        lock.execute();
        lock.fetch();
    } catch (const fb::Error& e) {
        if (e.kind() != fb::Error::Kind::Conflict)
            throw;
        throw fb::Error(u"Bu kayıt şu anda başka bir iş istasyonunda değiştiriliyor. O iş istasyonunda "
                        u"\"Kaydet\" ya da \"İptal\" denildikten sonra yeniden deneyin.\n\n"_s
                            + e.serverText(),
                        fb::Error::Kind::Conflict, {}, e.serverText());
    }
    lock.close();
    // The lock lives as long as the transaction. Counted as a write, so that a look-up reading in
    // the same transaction does not end it as one that has only read, and the lock with it.
    dataset.transaction()->markWritten();
    dataset.refreshCurrentRow();
}

bool lockCurrentRowOrWarn(QWidget* parent, fb::Dataset& dataset)
{
    try {
        lockCurrentRow(dataset);
    } catch (const fb::Error& e) {
        if (!e.isConflict())
            throw;
        widgets::MessageBox::warning(parent, e.message());
        return false;
    }
    return true;
}

} // namespace kit
