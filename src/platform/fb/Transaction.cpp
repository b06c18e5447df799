/*
 * Keeps a stack of transaction levels over one database attachment. Level 0 is the base, and each
 * pushNested adds a level that starts its own Firebird transaction on its first handle() call.
 * Every operation acts only on the top level. Failures in start and finish become an Error, are
 * reported to the Database through noteFailure, and are rethrown. When the database is about to
 * close, each level is committed from the top down and the stack shrinks back to the base.
 */
#include "Transaction.h"
#include "Client.h"
#include "Database.h"
#include "Error.h"

#include <ibase.h>

namespace fb {

Transaction::Transaction(Database* database, QObject* parent) : QObject(parent), database_(database)
{
    // Work still open when the connection closes is committed, as the program has always done.
    connect(database_, &Database::aboutToClose, this, [this] {
        // Commits from the top level down. A level whose commit throws is forgotten, not retried,
        // so the loop always reaches the base and stops with one level left.
        for (;;) {
            try {
                finish(true);
            } catch (...) {
                top() = {};
            }
            if (levels_.size() == 1)
                break;
            levels_.pop_back();
        }
    });
}

Transaction::~Transaction()
{
    try {
        // Nested levels are rolled back before the base. Exceptions are swallowed because a
        // destructor must not throw.
        while (levels_.size() > 1)
            popNested();
        if (isActive())
            finish(false);
    } catch (...) {
    }
}

void Transaction::start()
{
    if (isActive())
        return;
    detail::Status st;
    try {
        // Builds the parameter block: read or write, no waiting on lock conflicts, then either
        // concurrency (snapshot) or read committed with record versions.
        detail::Ref<Firebird::IXpbBuilder> tpb(
            detail::util()->getXpbBuilder(&st, Firebird::IXpbBuilder::TPB, nullptr, 0));
        tpb->insertTag(&st, readOnly_ ? isc_tpb_read : isc_tpb_write);
        tpb->insertTag(&st, isc_tpb_nowait);
        if (snapshot_) {
            tpb->insertTag(&st, isc_tpb_concurrency);
        } else {
            tpb->insertTag(&st, isc_tpb_rec_version);
            tpb->insertTag(&st, isc_tpb_read_committed);
        }
        top().handle = database_->attachment()->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
        top().written = false;
    } catch (const Firebird::FbException& e) {
        Error error = Error::fromStatus(e.getStatus());
        database_->noteFailure(error);
        throw error;
    }
}

Firebird::ITransaction* Transaction::handle()
{
    // Starts lazily, so the first caller to need the handle opens the transaction.
    start();
    return top().handle;
}

void Transaction::finish(bool commitWork)
{
    Level& level = top();
    if (!level.handle)
        return;
    detail::Status st;
    try {
        if (commitWork)
            level.handle->commit(&st);
        else
            level.handle->rollback(&st);
        level.handle = nullptr; // commit/rollback released the interface
        level.written = false;
    } catch (const Firebird::FbException& e) {
        Error error = Error::fromStatus(e.getStatus());
        // A failed rollback, or any end on a lost connection, leaves nothing to keep.
        if (!commitWork || error.kind() == Error::Kind::ConnectionLost) {
            level.handle->release();
            level.handle = nullptr;
            level.written = false;
        }
        database_->noteFailure(error);
        throw error;
    }
}

void Transaction::commit()
{
    finish(true);
    emit committed();
}

void Transaction::rollback()
{
    finish(false);
    emit rolledBack();
}

void Transaction::endIfOnlyRead()
{
    // Commits rather than rolls back, since a level that has only read has nothing to lose either
    // way.
    if (isActive() && !hasWritten())
        finish(true);
}

void Transaction::pushNested()
{
    levels_.push_back({});
}

void Transaction::popNested()
{
    if (levels_.size() <= 1)
        return;
    try {
        finish(false); // whatever the inner window left unsaved is undone
    } catch (...) {
        // Pops even when the rollback throws, so the stack still ends one level shorter, as the
        // paired pushNested expects.
        levels_.pop_back();
        throw;
    }
    levels_.pop_back();
}


} // namespace fb
