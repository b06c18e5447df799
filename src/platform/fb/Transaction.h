#pragma once
#include <QObject>
#include <vector>

namespace Firebird { class ITransaction; }

namespace fb {

class Database;

// A read-committed, record-version, no-wait, read-write transaction, started on first use.
//
// "Keeping context" is done as a hard commit or rollback; the next use starts a fresh
// transaction. Datasets hold their rows in memory, so windows see no difference, and the
// database's oldest snapshot keeps moving over a long run.
//
// A window opened from a card pushes a nested level: until it pops, every user of this
// object works in a transaction of its own, so the inner window's save or cancel leaves
// the outer card's pending work alone.
class Transaction : public QObject
{
    Q_OBJECT
public:
    explicit Transaction(Database* database, QObject* parent = nullptr);
    ~Transaction() override;

    // A snapshot transaction sees the database as it was when it started, whatever others
    // commit meanwhile; set before the first use.
    void setSnapshot(bool on) { snapshot_ = on; }
    // A read-only transaction writes nothing and, read committed, holds back no garbage
    // collection however long it stays open; set before the first use.
    void setReadOnly(bool on) { readOnly_ = on; }

    Database* database() const { return database_; }
    bool isActive() const { return top().handle != nullptr; }
    bool hasWritten() const { return top().written; }

    void start();
    Firebird::ITransaction* handle();
    void markWritten() { top().written = true; }

    void commit();
    void rollback();
    void commitRetaining() { commit(); }
    void rollbackRetaining() { rollback(); }
    // Ends the current level if it has only read, so no snapshot is held for nothing.
    void endIfOnlyRead();

    void pushNested();
    void popNested();
    int nestingDepth() const { return int(levels_.size()) - 1; }

signals:
    void committed();
    void rolledBack();

private:
    struct Level {
        Firebird::ITransaction* handle = nullptr;
        bool written = false;
    };
    Level& top() { return levels_.back(); }
    const Level& top() const { return levels_.back(); }
    void finish(bool commitWork);

    Database* database_;
    bool snapshot_ = false;
    bool readOnly_ = false;
    std::vector<Level> levels_{1};
};

// Pushes a nested level for the lifetime of a window opened from a card.
class NestedTransaction
{
public:
    explicit NestedTransaction(Transaction* transaction) : transaction_(transaction) { transaction_->pushNested(); }
    ~NestedTransaction() { transaction_->popNested(); }
    NestedTransaction(const NestedTransaction&) = delete;
    NestedTransaction& operator=(const NestedTransaction&) = delete;
private:
    Transaction* transaction_;
};

} // namespace fb
