#pragma once
#include "Field.h"
#include "RowSource.h"
#include "RowStore.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <optional>

namespace fb {

class Database;
class Transaction;
class Statement;

// A cursor over one select text, with the rows held in memory, and for editable datasets the
// insert, update, delete and refresh texts of its table. Without a database it is an
// in-memory record set whose fields are declared in code.
class Dataset : public QObject
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    Q_ENUM(State)

    explicit Dataset(const QString& name, QObject* parent = nullptr);
    ~Dataset() override;

    // --- configuration
    void setDatabase(Database* database) { database_ = database; }
    void setTransaction(Transaction* transaction) { transaction_ = transaction; }
    Database* database() const { return database_; }
    Transaction* transaction() const { return transaction_; }
    void setSelectSql(const QString& sql);
    const QString& selectSql() const { return selectSql_; }
    void setInsertSql(const QString& sql) { insertSql_ = sql; }
    void setUpdateSql(const QString& sql) { updateSql_ = sql; }
    void setDeleteSql(const QString& sql) { deleteSql_ = sql; }
    void setRefreshSql(const QString& sql) { refreshSql_ = sql; }
    const QString& insertSql() const { return insertSql_; }
    const QString& updateSql() const { return updateSql_; }
    const QString& deleteSql() const { return deleteSql_; }
    const QString& refreshSql() const { return refreshSql_; }
    void setKeyField(const QString& name) { keyField_ = name; }
    const QString& keyField() const { return keyField_; }
    void setGenerator(const QString& generator) { generator_ = generator; }
    const QString& generator() const { return generator_; }
    void setUpdateTable(const QString& table) { updateTable_ = table; }
    const QString& updateTable() const { return updateTable_; }
    // Whether `column` comes from the table this dataset writes, not from a joined one.
    bool isUpdateTableColumn(int column) const
    {
        return column >= 0 && column < fieldCount()
               && fields_[size_t(column)].relation.compare(updateTable_, Qt::CaseInsensitive) == 0;
    }
    // Select parameters (":NAME" in the select text), applied at every open.
    void setParam(const QString& name, const QVariant& value);
    // The parameter `param` of the select text follows `masterField` of the master's current
    // record; the dataset is re-read whenever that value changes.
    void setMaster(Dataset* master, const QString& masterField, const QString& param);
    // Fields of an in-memory dataset; declared before it opens.
    void declareField(const QString& name, FieldType type, int scale = 0);

    // --- life
    void open();
    void close();
    bool isOpen() const { return state_ != State::Inactive; }
    // Closes, sets a new select text and opens.
    void replaceSelect(const QString& sql);
    // Closes and opens on rows from sources the factory makes (one per open and refresh): all
    // at once, or the first rows at once and the rest in slices of a few tens of milliseconds
    // while the event loop runs, each announced by rowsAppended and the end by loadingFinished.
    enum class Loading { AllAtOnce, InSlices };
    void openFrom(RowSourceFactory factory, Loading loading);
    bool isLoading() const { return source_ != nullptr; }
    // Ends the loading and keeps the rows loaded so far.
    void stopLoading();
    // Loads the rest of the rows now.
    void fetchAll();
    // Re-runs the select text and stays on the same row position.
    void refresh();
    // Re-reads the current row through the refresh text.
    void refreshCurrentRow();

    // --- navigation
    int rowCount() const { return rows_.rowCount(); }
    bool isEmpty() const { return rowCount() == 0; }
    int currentRow() const { return current_; }
    void setCurrentRow(int row);
    void first() { setCurrentRow(0); }
    void last() { setCurrentRow(rowCount() - 1); }
    bool next();
    bool prior();
    bool locate(const QString& field, const QVariant& value);
    bool locateKey(qint64 key) { return locate(keyField_, QVariant(qlonglong(key))); }

    // --- editing
    State state() const { return state_; }
    bool isEditing() const { return state_ == State::Edit || state_ == State::Insert; }
    void setCanModify(bool on);
    bool canModify() const { return canModify_; }
    void append();          // begin a new record at the end
    void insert();          // begin a new record at the current position
    void edit();            // an empty dataset begins a new record instead
    // The current row was stored in a transaction that is gone (a lost connection): it becomes a
    // new record again, with what the edit buffer holds, for the next post to store.
    void insertCurrentAgain();
    void post();
    void cancel();
    void remove();
    void checkBrowseMode(); // posts a pending edit

    // --- fields
    int fieldCount() const { return int(fields_.size()); }
    int fieldIndex(const QString& name) const; // case-insensitive; -1 when missing
    Field field(const QString& name);          // throws when missing
    Field field(int index) { return Field(this, index); }
    Field findField(const QString& name);      // invalid when missing
    QStringList fieldNames() const;
    const Column& column(int index) const { return fields_[size_t(index)]; }

    // Fast access for grids and benchmarks.
    const RowStore& rows() const { return rows_; }
    QVariant value(int row, int column) const { return rows_.value(row, column); }

    // Used by Field.
    QVariant currentValue(int column) const;
    void setCurrentValue(int column, const QVariant& value);

signals:
    void opened();
    void closed();
    void rowsReset();
    void currentChanged(int row);
    void stateChanged(fb::Dataset::State state);
    void fieldChanged(int column);
    void rowInserted(int row);
    void rowUpdated(int row);
    void rowRemoved(int row);
    // Rows that a streamed open added at the end.
    void rowsAppended(int first, int count);
    // A streamed open has every row (`complete`), or stopped early and keeps what came.
    void loadingFinished(bool complete);

private:
    void requireDatabase() const;
    void openFromDatabase();
    void openFromSource(int rowsAtOnce, bool timeBound);
    void loadSlice();
    bool fetchFromSource(int count);
    void endSource();
    void setState(State state);
    void beginNew(int position);
    void bindRecordParams(Statement& statement, const std::vector<QVariant>& values,
                          const std::vector<QVariant>& oldValues) const;
    std::optional<std::vector<QVariant>> reread(const std::vector<QVariant>& values);
    QVariant nextGeneratorValue();
    const QHash<QString, QVariant>& columnDefaults();
    QString tableOfKey() const;
    void followMaster();

    Database* database_ = nullptr;
    Transaction* transaction_ = nullptr;
    QString selectSql_, insertSql_, updateSql_, deleteSql_, refreshSql_;
    QString keyField_ = QStringLiteral("ID");
    QString generator_;
    QString updateTable_;
    QHash<QString, QVariant> params_;
    std::optional<QHash<QString, QVariant>> defaults_;

    QPointer<Dataset> master_;
    QString masterField_, masterParam_;
    QVariant masterValue_;

    RowSourceFactory sourceFactory_;
    Loading loading_ = Loading::InSlices;
    std::unique_ptr<RowSource> source_; // while rows are still coming
    QTimer sliceTimer_;

    std::vector<Column> fields_;
    std::vector<Column> declared_;
    RowStore rows_;
    int current_ = -1;
    State state_ = State::Inactive;
    bool canModify_ = true;
    std::vector<QVariant> buffer_;
    std::vector<QVariant> oldValues_;
    int insertPosition_ = -1;
};

} // namespace fb
