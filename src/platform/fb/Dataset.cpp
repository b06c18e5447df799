/*
 * Holds the rows of a query or of an in-memory record set, with a current-row cursor, and turns
 * edits into SQL writes. Rows come from a RowSource made by a factory and fetched in timed slices
 * off a zero-interval timer, from a Statement run on database_ and transaction_, or from nothing
 * but the declared fields. edit, append and insert fill buffer_ (and oldValues_ for an edit),
 * setCurrentValue changes buffer_, and post writes it through the insert or update SQL, reads the
 * row back and stores it in rows_. A detail dataset follows its master's signals and reopens when
 * the master's key value changes.
 */
#include "Dataset.h"
#include "Database.h"
#include "Error.h"
#include "Statement.h"
#include "Transaction.h"

#include <QElapsedTimer>
#include <climits>

using namespace Qt::StringLiterals;

namespace fb {

namespace {
// A streamed open shows this many rows before returning: a screenful and more.
constexpr int RowsAtOnce = 100;
// A slice fetches in steps of this many rows until its time is up.
constexpr int SliceStep = 256;
constexpr int SliceMilliseconds = 30;
} // namespace

Dataset::Dataset(const QString& name, QObject* parent) : QObject(parent)
{
    setObjectName(name);
    // An interval of zero runs each slice as soon as the event loop is free, so loading goes on
    // between user events.
    sliceTimer_.setInterval(0);
    connect(&sliceTimer_, &QTimer::timeout, this, &Dataset::loadSlice);
}

Dataset::~Dataset() = default;

void Dataset::setSelectSql(const QString& sql)
{
    selectSql_ = sql;
    // The cached column defaults belong to the table of the previous select, so they are dropped
    // and rebuilt on next use.
    defaults_.reset();
}

void Dataset::setParam(const QString& name, const QVariant& value)
{
    // Names are stored upper-cased, so setting the same name in another case replaces the earlier
    // value.
    params_.insert(name.toUpper(), value);
}

void Dataset::setMaster(Dataset* master, const QString& masterField, const QString& param)
{
    master_ = master;
    masterField_ = masterField;
    masterParam_ = param;
    // Any change to the master's current row, rows or state calls followMaster, which itself
    // decides whether a reopen is needed.
    for (auto signal : {&Dataset::currentChanged, &Dataset::rowUpdated, &Dataset::rowInserted, &Dataset::rowRemoved})
        connect(master, signal, this, &Dataset::followMaster);
    connect(master, &Dataset::rowsReset, this, &Dataset::followMaster);
    connect(master, &Dataset::closed, this, &Dataset::followMaster);
    connect(master, &Dataset::stateChanged, this, &Dataset::followMaster);
    connect(master, &Dataset::fieldChanged, this, [this](int column) {
        // Edits to the master only matter when they touch the column named masterField_.
        if (master_ && master_->column(column).name.compare(masterField_, Qt::CaseInsensitive) == 0)
            followMaster();
    });
}

void Dataset::followMaster()
{
    if (!isOpen() || !master_)
        return;
    const Field f = master_->findField(masterField_);
    const QVariant now = master_->isOpen() && f.isValid() ? f.value() : QVariant();
    // Null-ness is compared as well as equality, so a move between NULL and a non-null value is
    // never taken as no change.
    if (now == masterValue_ && now.isNull() == masterValue_.isNull())
        return;
    // Reopening runs the select again with the master's new value.
    close();
    open();
}

void Dataset::declareField(const QString& name, FieldType type, int scale)
{
    Column c;
    c.name = name;
    c.field = name;
    c.type = type;
    c.scale = scale;
    declared_.push_back(c);
}

void Dataset::requireDatabase() const
{
    if (!database_ || !transaction_)
        throw Error(u"%1 için veri tabanı bağlantısı tanımlanmadı."_s.arg(objectName()));
}

void Dataset::open()
{
    if (isOpen())
        return;
    // Slice loading shows RowsAtOnce rows before returning; otherwise INT_MAX loads everything
    // first. With neither a source nor a database, the set opens empty with the declared fields.
    if (sourceFactory_)
        openFromSource(loading_ == Loading::InSlices ? RowsAtOnce : INT_MAX, loading_ == Loading::InSlices);
    else if (database_)
        openFromDatabase();
    else {
        fields_ = declared_;
        rows_.reset(fields_);
    }
    current_ = rowCount() > 0 ? 0 : -1;
    setState(State::Browse);
    emit opened();
    emit rowsReset();
    emit currentChanged(current_);
    // When the source ran dry during open, no slice will follow, so loadingFinished is emitted
    // here.
    if (sourceFactory_ && !isLoading())
        emit loadingFinished(true);
}

void Dataset::openFromDatabase()
{
    requireDatabase();
    Statement select(database_, transaction_);
    select.setSql(selectSql_);
    select.prepare();
    for (auto it = params_.cbegin(); it != params_.cend(); ++it)
        select.setParam(it.key(), it.value());
    // The master value is bound after the other parameters, so it wins over a same-named entry in
    // params_.
    if (master_) {
        const Field f = master_->isOpen() ? master_->findField(masterField_) : Field();
        masterValue_ = f.isValid() ? f.value() : QVariant();
        select.setParam(masterParam_, masterValue_);
    }
    select.execute();
    fields_ = select.columns();
    // Rows are collected in a local store and moved in only after the last fetch, so a fetch that
    // throws leaves rows_ untouched.
    RowStore rows;
    rows.reset(fields_);
    while (select.fetch())
        rows.appendFetched(select);
    rows_ = std::move(rows);
    transaction_->endIfOnlyRead();
}

// Loads `rowsAtOnce` rows before returning, or fewer when the first slice's time is up and
// `timeBound` is set (but always what one fetch brings); the rest come in slices.
void Dataset::openFromSource(int rowsAtOnce, bool timeBound)
{
    // Any earlier source is let go and the timer stopped before a new one is made.
    endSource();
    try {
        source_ = sourceFactory_();
        RowStore rows;
        fields_ = source_->open(rows);
        rows_ = std::move(rows);
        // However long the source took to open, the first rows are fetched before the time counts.
        QElapsedTimer clock;
        clock.start();
        // The body runs at least once, so some rows are fetched even if the time is already up.
        // For example, with rowsAtOnce 100 the first call asks for min(256, 100) = 100 rows; with
        // INT_MAX it asks for 256 rows at a time until the source runs dry.
        do
            fetchFromSource(std::min(SliceStep, rowsAtOnce - rowCount()));
        while (isLoading() && rowCount() < rowsAtOnce && (!timeBound || clock.elapsed() < SliceMilliseconds));
    } catch (...) {
        // A failure drops the source and rethrows, and whatever rows were already moved in stay.
        endSource();
        throw;
    }
    // The remaining rows come through loadSlice on the timer.
    if (isLoading())
        sliceTimer_.start();
}

// Fetches up to `count` rows; when the source runs dry it makes its last pass and is let go.
// True when that pass changed rows already loaded.
bool Dataset::fetchFromSource(int count)
{
    // A true result from fetch means the source is not exhausted. Otherwise finish gets a last
    // pass over the rows, and the source is released.
    if (source_->fetch(rows_, count))
        return false;
    const bool changed = source_->finish(rows_);
    endSource();
    return changed;
}

void Dataset::endSource()
{
    sliceTimer_.stop();
    source_.reset(); // closes its cursor and ends its transaction
}

void Dataset::loadSlice()
{
    if (!isLoading())
        return;
    const int first = rowCount();
    bool rewritten = false;
    QElapsedTimer clock;
    clock.start();
    try {
        while (isLoading() && clock.elapsed() < SliceMilliseconds)
            rewritten = fetchFromSource(SliceStep) || rewritten;
    } catch (...) {
        // A failed fetch keeps what came before it.
        endSource();
        // Views are told of the rows that came before the failure, then loadingFinished(false)
        // marks the load as incomplete.
        if (rowCount() > first)
            emit rowsAppended(first, rowCount() - first);
        emit loadingFinished(false);
        throw;
    }
    const bool complete = !isLoading();
    // A rewrite may have changed earlier rows, so views reload everything; otherwise only the new
    // range is announced, for example rowsAppended(100, 256) when rows grow from 100 to 356.
    if (rewritten)
        emit rowsReset();
    else if (rowCount() > first)
        emit rowsAppended(first, rowCount() - first);
    if (current_ < 0 && rowCount() > 0) {
        current_ = 0; // the first rows to come, when the first slice kept none
        emit currentChanged(current_);
    }
    if (complete)
        emit loadingFinished(true);
}

void Dataset::openFrom(RowSourceFactory factory, Loading loading)
{
    // Closing first is needed because open does nothing on an open dataset; clearing selectSql_
    // leaves the source as the only origin.
    close();
    selectSql_.clear();
    sourceFactory_ = std::move(factory);
    loading_ = loading;
    open();
}

void Dataset::stopLoading()
{
    if (!isLoading())
        return;
    // The rows loaded so far stay; loadingFinished(false) tells listeners the set is not complete.
    const bool changed = source_->finish(rows_);
    endSource();
    if (changed)
        emit rowsReset();
    emit loadingFinished(false);
}

void Dataset::fetchAll()
{
    // Runs slices back to back until the source is dry, each spending up to SliceMilliseconds; an
    // exception from a slice ends the loop and propagates.
    while (isLoading())
        loadSlice();
}

void Dataset::close()
{
    // The source is stopped even when the dataset is not open. An unposted edit in buffer_ is
    // discarded, not written.
    endSource();
    if (!isOpen())
        return;
    buffer_.clear();
    oldValues_.clear();
    rows_.clear();
    current_ = -1;
    setState(State::Inactive);
    emit closed();
    emit rowsReset();
}

void Dataset::replaceSelect(const QString& sql)
{
    close();
    // Clearing the factory makes open read through the database again.
    sourceFactory_ = nullptr;
    setSelectSql(sql);
    open();
}

void Dataset::refresh()
{
    if (!isOpen())
        return;
    checkBrowseMode();
    if (!database_ && !sourceFactory_)
        return; // an in-memory record set has nothing to re-read
    const int keep = current_;
    // Slice loading reloads at least up to the row the user was on, without a time bound: on row
    // 250, max(100, 251) = 251 rows are fetched before returning.
    if (sourceFactory_)
        openFromSource(loading_ == Loading::InSlices ? std::max(RowsAtOnce, keep + 1) : INT_MAX,
                       false); // at least back to the row the user was on
    else
        openFromDatabase();
    // The cursor is kept in range: if only 200 rows come back where row 250 was current, row 199
    // becomes current.
    current_ = rowCount() == 0 ? -1 : qBound(0, keep, rowCount() - 1);
    emit rowsReset();
    emit currentChanged(current_);
    if (sourceFactory_ && !isLoading())
        emit loadingFinished(true);
}

void Dataset::refreshCurrentRow()
{
    // Needs a current row, a database and refreshSql_.
    if (!isOpen() || current_ < 0 || !database_ || refreshSql_.isEmpty())
        return;
    checkBrowseMode();
    const std::vector<QVariant> values = rows_.rowValues(current_);
    if (auto fresh = reread(values)) {
        rows_.setRow(current_, *fresh);
        emit rowUpdated(current_);
    }
}

void Dataset::setCurrentRow(int row)
{
    if (!isOpen() || rowCount() == 0)
        return;
    row = qBound(0, row, rowCount() - 1);
    // Staying on the same row while editing still goes through checkBrowseMode, which posts the
    // edit; a row past the end is clamped, so row 500 of 10 becomes row 9.
    if (row == current_ && !isEditing())
        return;
    checkBrowseMode();
    current_ = row;
    emit currentChanged(current_);
}

bool Dataset::next()
{
    // Moving posts a pending edit through setCurrentRow.
    if (current_ + 1 >= rowCount())
        return false;
    setCurrentRow(current_ + 1);
    return true;
}

bool Dataset::prior()
{
    if (current_ <= 0)
        return false;
    setCurrentRow(current_ - 1);
    return true;
}

bool Dataset::locate(const QString& fieldName, const QVariant& value)
{
    const int col = fieldIndex(fieldName);
    if (col < 0 || !isOpen())
        return false;
    // The wanted value is first converted to the column's type. Text is then compared as exact
    // UTF-8 bytes, so case matters. A NULL matches only NULL, and the first matching row becomes
    // current.
    const QVariant wanted = toFieldValue(value, fields_[size_t(col)].type, fields_[size_t(col)].scale);
    const bool text = fields_[size_t(col)].type == FieldType::Text;
    const QByteArray wantedUtf8 = text ? wanted.toString().toUtf8() : QByteArray();
    for (int row = 0; row < rowCount(); ++row) {
        bool match;
        if (wanted.isNull())
            match = rows_.isNull(row, col);
        else if (rows_.isNull(row, col))
            match = false;
        else if (text)
            match = rows_.utf8(row, col) == std::string_view(wantedUtf8.constData(), size_t(wantedUtf8.size()));
        else
            match = rows_.value(row, col) == wanted;
        if (match) {
            setCurrentRow(row);
            return true;
        }
    }
    return false;
}

void Dataset::setState(State state)
{
    if (state_ == state)
        return;
    state_ = state;
    emit stateChanged(state_);
}

void Dataset::setCanModify(bool on)
{
    canModify_ = on;
}

int Dataset::fieldIndex(const QString& name) const
{
    // Returns the first column whose name matches, ignoring case, or -1.
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

Field Dataset::field(const QString& name)
{
    const int i = fieldIndex(name);
    // Unlike findField, which gives an invalid Field, a missing name here is an error.
    if (i < 0)
        throw Error(u"%1: %2 alanı bulunamadı."_s.arg(objectName(), name));
    return Field(this, i);
}

Field Dataset::findField(const QString& name)
{
    const int i = fieldIndex(name);
    return i < 0 ? Field() : Field(this, i);
}

QStringList Dataset::fieldNames() const
{
    QStringList names;
    for (const Column& c : fields_)
        names.append(c.name);
    return names;
}

QVariant Dataset::currentValue(int column) const
{
    if (column < 0 || column >= fieldCount())
        return {};
    // While editing, including an insert that has no current row yet, values come from buffer_.
    if (isEditing())
        return buffer_[size_t(column)];
    if (current_ < 0)
        return {};
    return rows_.value(current_, column);
}

void Dataset::setCurrentValue(int column, const QVariant& value)
{
    // Changes are dropped without any error when canModify_ is off; outside an edit they throw.
    if (!canModify_)
        return; // view mode refuses changes without a word
    if (!isEditing())
        throw Error(u"%1 düzenleme durumunda değil."_s.arg(objectName()));
    QVariant& slot = buffer_[size_t(column)];
    // An unchanged value emits no fieldChanged.
    if (slot == value && slot.isNull() == value.isNull())
        return;
    slot = value;
    emit fieldChanged(column);
}

// --- editing

void Dataset::checkBrowseMode()
{
    if (isEditing())
        post();
}

QVariant Dataset::nextGeneratorValue()
{
    // gen_id with step 1 advances the generator and returns its new value, within this dataset's
    // transaction.
    Statement gen(database_, transaction_);
    gen.setSql(u"select gen_id(%1, 1) from rdb$database"_s.arg(generator_));
    gen.execute();
    gen.fetch();
    const QVariant value = gen.value(0);
    gen.close();
    return value;
}

QString Dataset::tableOfKey() const
{
    // updateTable_ wins; otherwise it is the table of the key column, or empty when there is none.
    if (!updateTable_.isEmpty())
        return updateTable_;
    const int key = fieldIndex(keyField_);
    return key >= 0 ? fields_[size_t(key)].relation : QString();
}

const QHash<QString, QVariant>& Dataset::columnDefaults()
{
    if (defaults_)
        return *defaults_;
    // The cache is filled once per select; an empty result is cached too, so a set with no table
    // does not query again.
    defaults_.emplace();
    const QString table = tableOfKey();
    if (!database_ || table.isEmpty())
        return *defaults_;
    // The declared defaults as SQL text; each is evaluated by the server so any expression works.
    Statement list(database_, transaction_);
    list.setSql(u"select trim(rf.rdb$field_name), coalesce(rf.rdb$default_source, f.rdb$default_source) "
                u"from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                u"where rf.rdb$relation_name = ? and coalesce(rf.rdb$default_source, f.rdb$default_source) is not null"_s);
    list.setParam(0, table.toUpper());
    list.execute();
    QList<QPair<QString, QString>> sources;
    while (list.fetch()) {
        QString expr = list.value(1).toString().trimmed();
        // The stored source starts with the DEFAULT keyword; dropping it leaves the bare
        // expression, so "DEFAULT 0" becomes "0".
        if (expr.startsWith(u"default"_s, Qt::CaseInsensitive))
            expr = expr.mid(7).trimmed();
        sources.append({list.value(0).toString(), expr});
    }
    for (const auto& [column, expr] : sources) {
        Statement eval(database_, transaction_);
        eval.setSql(u"select %1 from rdb$database"_s.arg(expr));
        eval.setParseParams(false);
        eval.execute();
        if (eval.fetch()) {
            const QVariant v = eval.value(0);
            // Integer results are stored together with their scale, so that beginNew can convert
            // from that scale into the field's scale.
            defaults_->insert(column.toUpper(), eval.column(0).type == FieldType::Integer
                                                    ? QVariant::fromValue(qMakePair(v, eval.column(0).scale))
                                                    : v);
        }
    }
    return *defaults_;
}

void Dataset::beginNew(int position)
{
    if (!isOpen() || !canModify_)
        return;
    checkBrowseMode();
    std::vector<QVariant> values(fields_.size());
    if (database_) {
        const QString table = tableOfKey();
        const auto& defaults = columnDefaults();
        for (size_t i = 0; i < fields_.size(); ++i) {
            const Column& c = fields_[i];
            // Only columns of the key's table get defaults; columns joined from other tables start
            // NULL.
            if (c.relation.compare(table, Qt::CaseInsensitive) != 0)
                continue;
            const auto it = defaults.constFind(c.field.toUpper());
            if (it == defaults.constEnd())
                continue;
            if (it->canConvert<QPair<QVariant, int>>() && it->typeId() != QMetaType::QString) {
                // Pairs stored by columnDefaults are unpacked so that toFieldValue knows the
                // source scale; other values are converted as they are.
                const auto [raw, scale] = it->value<QPair<QVariant, int>>();
                values[i] = toFieldValue(raw, c.type, c.scale, scale);
            } else {
                values[i] = toFieldValue(*it, c.type, c.scale);
            }
        }
        const int key = fieldIndex(keyField_);
        // With a generator and a key column, the key is filled from the generator before the user
        // types anything.
        if (!generator_.isEmpty() && key >= 0)
            values[size_t(key)] = toFieldValue(nextGeneratorValue(), fields_[size_t(key)].type, fields_[size_t(key)].scale);
    }
    buffer_ = std::move(values);
    // current_ does not move until post. The currentChanged signal lets views show the new buffer
    // in place of the current row.
    oldValues_.assign(fields_.size(), QVariant());
    insertPosition_ = position;
    setState(State::Insert);
    emit currentChanged(current_);
}

void Dataset::append()
{
    beginNew(rowCount());
}

void Dataset::insert()
{
    // On an empty set the new row goes first.
    beginNew(current_ < 0 ? 0 : current_);
}

void Dataset::edit()
{
    if (!isOpen() || !canModify_ || isEditing())
        return;
    // Editing an empty set becomes an append.
    if (rowCount() == 0) {
        append();
        return;
    }
    buffer_ = rows_.rowValues(current_);
    // The values before editing are kept for OLD_ parameters.
    oldValues_ = buffer_;
    setState(State::Edit);
}

void Dataset::bindRecordParams(Statement& statement, const std::vector<QVariant>& values,
                               const std::vector<QVariant>& oldValues) const
{
    const QStringList names = statement.paramNames();
    for (int p = 0; p < names.size(); ++p) {
        QString name = names[p];
        // A parameter named OLD_X binds the value X had before editing, unless a field literally
        // named OLD_X exists. For example, OLD_ID binds oldValues[ID], while ID binds the new
        // value.
        const bool old = name.startsWith(u"OLD_"_s, Qt::CaseInsensitive) && fieldIndex(name) < 0;
        if (old)
            name = name.mid(4);
        const int col = fieldIndex(name);
        // Parameters naming no field are bound as NULL.
        if (col < 0) {
            statement.setParam(p, QVariant());
            continue;
        }
        const QVariant& v = (old ? oldValues : values)[size_t(col)];
        statement.setParam(p, v, fields_[size_t(col)].scale);
    }
}

std::optional<std::vector<QVariant>> Dataset::reread(const std::vector<QVariant>& values)
{
    if (refreshSql_.isEmpty())
        return std::nullopt;
    Statement refresh(database_, transaction_);
    refresh.setSql(refreshSql_);
    refresh.prepare();
    // The row is found by the key it has now: the new key after an insert.
    bindRecordParams(refresh, values, values);
    // params_ and the master value are bound after the record's values, so they win for matching
    // names.
    for (auto it = params_.cbegin(); it != params_.cend(); ++it)
        refresh.setParam(it.key(), it.value());
    if (master_ && refresh.hasParam(masterParam_))
        refresh.setParam(masterParam_, masterValue_);
    refresh.execute();
    if (!refresh.fetch())
        return std::nullopt;
    // Only columns present in the refresh result are replaced; the others keep the values passed
    // in.
    std::vector<QVariant> fresh = values;
    for (size_t i = 0; i < fields_.size(); ++i) {
        const int src = refresh.columnIndex(fields_[i].name);
        if (src >= 0)
            fresh[i] = toFieldValue(refresh.value(src), fields_[i].type, fields_[i].scale, refresh.column(src).scale);
    }
    refresh.close();
    return fresh;
}

void Dataset::post()
{
    if (!isEditing())
        return;
    // Without a database the buffer goes straight into rows_.
    if (!database_) {
        if (state_ == State::Insert)
            rows_.insertRow(insertPosition_, buffer_);
        else
            rows_.setRow(current_, buffer_);
    } else {
        const QString& sql = state_ == State::Insert ? insertSql_ : updateSql_;
        if (sql.isEmpty())
            throw Error(u"%1 üzerinde kayıt değiştirilemez."_s.arg(objectName()));
        Statement write(database_, transaction_);
        write.setSql(sql);
        write.prepare();
        bindRecordParams(write, buffer_, oldValues_);
        write.execute();
        // What was typed stays in the record, so the window can stay open with it.
        if (state_ == State::Edit && write.rowsAffected() == 0)
            throw Error(u"Bu kayıt siz çalışırken başka bir iş istasyonunda silinmiş; değişiklikleriniz "
                        u"kaydedilmedi. Yazdıklarınız pencerede duruyor."_s,
                        Error::Kind::RowGone);
        // When the re-read finds nothing, the buffer is stored as it is.
        const std::vector<QVariant> stored = reread(buffer_).value_or(buffer_);
        if (state_ == State::Insert)
            rows_.insertRow(insertPosition_, stored);
        else
            rows_.setRow(current_, stored);
    }
    const bool inserted = state_ == State::Insert;
    // An inserted row becomes the current row.
    if (inserted)
        current_ = insertPosition_;
    buffer_.clear();
    oldValues_.clear();
    setState(State::Browse);
    if (inserted)
        emit rowInserted(current_);
    else
        emit rowUpdated(current_);
    emit currentChanged(current_);
}

void Dataset::insertCurrentAgain()
{
    if (!isOpen() || current_ < 0 || state_ == State::Insert)
        return;
    // The row is taken out of rows_ only, not out of the database, and its values (or the unposted
    // edit) become an insert buffer at the same position; posting writes them through the insert
    // SQL.
    std::vector<QVariant> values = isEditing() ? buffer_ : rows_.rowValues(current_);
    const int position = current_;
    rows_.removeRow(position);
    current_ = rowCount() == 0 ? -1 : qMin(position, rowCount() - 1);
    emit rowRemoved(position);
    buffer_ = std::move(values);
    oldValues_.clear();
    insertPosition_ = position;
    setState(State::Insert);
}

void Dataset::cancel()
{
    if (!isEditing())
        return;
    // An insert that is cancelled never reaches rows_.
    buffer_.clear();
    oldValues_.clear();
    setState(State::Browse);
    emit currentChanged(current_);
}

void Dataset::remove()
{
    if (!isOpen() || !canModify_)
        return;
    // Removing during an insert only discards the new row.
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    // A pending edit is discarded, not posted, before the stored row is deleted.
    cancel();
    if (current_ < 0)
        return;
    if (database_) {
        if (deleteSql_.isEmpty())
            throw Error(u"%1 üzerinde kayıt silinemez."_s.arg(objectName()));
        Statement del(database_, transaction_);
        del.setSql(deleteSql_);
        del.prepare();
        const std::vector<QVariant> values = rows_.rowValues(current_);
        // The row's current values serve as both new and OLD_ parameters.
        bindRecordParams(del, values, values);
        del.execute();
    }
    const int removed = current_;
    rows_.removeRow(removed);
    // The row that took the removed one's place becomes current, or the last row: removing row 4
    // of 5 leaves min(4, 3) = 3.
    current_ = rowCount() == 0 ? -1 : qMin(removed, rowCount() - 1);
    emit rowRemoved(removed);
    emit currentChanged(current_);
}

} // namespace fb
