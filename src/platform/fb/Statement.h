#pragma once
#include "Column.h"

#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

namespace Firebird {
class IStatement;
class IResultSet;
class IMessageMetadata;
}

namespace fb {

class Database;
class Transaction;

// One SQL statement: ":NAME" or "?" parameters, execution and row-by-row fetch.
//
// Values travel as QVariant: null, qlonglong (Integer fields, in units of 10^scale),
// double, QString, QDate, QTime, QDateTime, bool, QByteArray.
class Statement
{
public:
    Statement(Database* database = nullptr, Transaction* transaction = nullptr);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void setDatabase(Database* database);
    void setTransaction(Transaction* transaction) { transaction_ = transaction; }
    Database* database() const { return database_; }
    Transaction* transaction() const { return transaction_; }

    void setSql(const QString& sql);
    const QString& sql() const { return sql_; }
    // ":name" is taken as a parameter unless turned off (for PSQL blocks with local variables).
    void setParseParams(bool on) { parseParams_ = on; }

    void prepare();
    bool isPrepared() const { return statement_ != nullptr; }
    bool isSelect() const;

    int paramCount() const { return int(paramNames_.size()); }
    const QStringList& paramNames() const { return paramNames_; }
    bool hasParam(const QString& name) const;
    void setParam(int index, const QVariant& value, int scale = 0);
    // Sets every occurrence of the named parameter; returns false when there is none.
    bool setParam(const QString& name, const QVariant& value, int scale = 0);
    void clearParams();

    // Runs the statement; a select opens its cursor, to be read with fetch().
    void execute();
    bool fetch();
    int rowsFetched() const { return rowsFetched_; }
    // Rows changed by the last insert, update or delete.
    qint64 rowsAffected() const { return rowsAffected_; }
    // Closes the cursor and keeps the statement prepared.
    void close();
    // Drops the prepared statement too.
    void unprepare();

    int columnCount() const { return int(columns_.size()); }
    const Column& column(int index) const { return columns_[size_t(index)]; }
    const std::vector<Column>& columns() const { return columns_; }
    int columnIndex(const QString& name) const; // case-insensitive; -1 when missing
    bool isNull(int index) const;
    QVariant value(int index) const;
    QVariant value(const QString& name) const;
    const unsigned char* rowBuffer() const { return outBuffer_.data(); }
    // Reads a blob of the current row (text blobs come as UTF-8).
    QByteArray readBlob(int index) const;

private:
    struct Param {
        QVariant value;
        int scale = 0;
    };
    void ensurePrepared();
    void releaseHandles();
    void describeColumns();
    std::vector<unsigned char> buildInput(Firebird::IMessageMetadata** metadata);

    Database* database_ = nullptr;
    Transaction* transaction_ = nullptr;
    QString sql_;
    QByteArray preparedSql_;
    QStringList paramNames_;
    bool parseParams_ = true;
    std::vector<Param> params_;
    Firebird::IStatement* statement_ = nullptr;
    Firebird::IResultSet* cursor_ = nullptr;
    Firebird::IMessageMetadata* outMeta_ = nullptr;
    unsigned statementType_ = 0;
    std::vector<Column> columns_;
    std::vector<unsigned char> outBuffer_;
    int rowsFetched_ = 0;
    qint64 rowsAffected_ = 0;
    bool hasRow_ = false;
    QMetaObject::Connection closeConnection_;
};

// Maps ":NAME" parameters to "?" outside literals and comments; returns the names in order
// ("" for a plain "?").
QByteArray translateParams(const QString& sql, QStringList* names);

} // namespace fb
