#include "kit/RecordLock.h"

#include "fb/Dataset.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "widgets/MessageBox.h"

using namespace Qt::StringLiterals;

namespace kit {

void lockRow(fb::Database* database, fb::Transaction* transaction, const QString& table, const QString& keyField,
             qint64 key)
{
    fb::Statement lock(database, transaction);
    lock.setSql(u"select %1 from %2 where %1 = ? with lock"_s.arg(keyField, table));
    lock.setParam(0, key);
    bool found = false;
    try {
        lock.execute();
        found = lock.fetch();
    } catch (const fb::Error& e) {
        if (e.kind() != fb::Error::Kind::Conflict)
            throw;
        throw fb::Error(u"Bu kayıt şu anda başka bir iş istasyonunda değiştiriliyor. O iş istasyonunda "
                        u"\"Kaydet\" ya da \"İptal\" denildikten sonra yeniden deneyin.\n\n"_s
                            + e.serverText(),
                        fb::Error::Kind::Conflict, {}, e.serverText());
    }
    lock.close();
    if (!found)
        throw fb::Error(u"Bu kayıt artık yok: başka bir iş istasyonunda silinmiş. Listeyi yeniden sorgulayın."_s,
                        fb::Error::Kind::RowGone);
    // The lock lives as long as the transaction. Counted as a write, so that a look-up reading in
    // the same transaction does not end it as one that has only read, and the lock with it.
    transaction->markWritten();
}

void lockCurrentRow(fb::Dataset& dataset)
{
    lockRow(dataset.database(), dataset.transaction(), dataset.updateTable(), dataset.keyField(),
            dataset.field(dataset.keyField()).asInt64());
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
