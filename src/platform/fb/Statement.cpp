/*
 * Wraps a Firebird statement. setSql keeps the text, and the first call that needs the server
 * prepares it, turning ":name" markers into "?" and describing the result columns. setParam fills
 * params_ by marker; execute builds an input message typed after each value, then either opens a
 * cursor or runs the statement at once. fetch moves the next row into outBuffer_, which isNull,
 * value and readBlob read. Firebird exceptions leave as Error through FbCall, after being reported
 * to the database.
 */
#include "Statement.h"
#include "Client.h"
#include "Codec.h"
#include "Database.h"
#include "Error.h"
#include "Transaction.h"

#include "text/TextFormat.h"

#include <ibase.h>

using namespace Qt::StringLiterals;

namespace fb {

namespace detail {

FieldType fieldTypeOf(unsigned sqlType, int subType)
{
    // Only a blob of sub-type 1 counts as text and other blobs are Binary; CHAR, VARCHAR and any
    // type not listed come out as Text.
    switch (sqlType) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: return FieldType::Integer;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return FieldType::Double;
    case SQL_TYPE_DATE: return FieldType::Date;
    case SQL_TYPE_TIME: return FieldType::Time;
    case SQL_TIMESTAMP: return FieldType::Timestamp;
    case SQL_BOOLEAN: return FieldType::Boolean;
    case SQL_BLOB: return subType == 1 ? FieldType::Text : FieldType::Binary;
    default: return FieldType::Text;
    }
}

} // namespace detail

namespace {

bool isIdentifierStart(QChar c) { return c.isLetter() || c == u'_'; }
// "$" may follow the first character of a parameter name but cannot start one.
bool isIdentifierPart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// Blobs larger than this go through the blob interface instead of a string parameter.
constexpr qsizetype MaxStringParam = 32000;
// The longest string value Firebird takes in a message, in bytes. A longer one used to wrap in the
// 16-bit length field and the server stored only the remainder, so it is refused here.
constexpr qsizetype MaxStringBytes = 32765;

// Bytes per character in a result column's character set: the text comes in the connection's.
unsigned bytesPerCharacter(unsigned charset)
{
    // Turns a column's byte length into characters: a VARCHAR(10) in UTF8 arrives as 40 bytes,
    // which gives 10.
    switch (charset) {
    case detail::CharsetUtf8: return 4;
    case detail::CharsetUnicodeFss: return 3;
    default: return 1;
    }
}

struct FbCall {
    template <typename F>
    static auto run(Database* database, F&& f, const QString& context = {})
    {
        // Passes f's result through. A Firebird exception becomes an Error with context, is
        // reported to the database when there is one, and is thrown in its place.
        try {
            return f();
        } catch (const Firebird::FbException& e) {
            Error error = Error::fromStatus(e.getStatus(), context);
            if (database)
                database->noteFailure(error);
            throw error;
        }
    }
};

} // namespace

QByteArray translateParams(const QString& sql, QStringList* names)
{
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        // Quotes are handled as in splitScript, so a colon inside a literal or quoted name is
        // never read as a parameter.
        if (c == u'\'' || c == u'"') { // literal or quoted name: copy through to the closing quote
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) { j += 2; continue; }
                    break;
                }
                ++j;
            }
            out += QStringView(sql).mid(i, qMin(j + 1, n) - i);
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            // Copies comments into the prepared text as they are, unlike splitScript, which drops
            // them.
            qsizetype j = sql.indexOf(u'\n', i);
            if (j < 0) j = n;
            out += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            qsizetype j = sql.indexOf(u"*/"_s, i + 2);
            j = j < 0 ? n : j + 2;
            out += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == u':' && i + 1 < n && isIdentifierStart(sql[i + 1])) {
            // Only a colon followed by a letter or "_" starts a name, so "::" and ":1" stay as
            // written. "A = :id AND B = ?" becomes "A = ? AND B = ?" with the names "id" and "".
            qsizetype j = i + 1;
            while (j < n && isIdentifierPart(sql[j]))
                ++j;
            names->append(sql.mid(i + 1, j - i - 1));
            out += u'?';
            i = j;
        } else {
            // A bare "?" gets an empty name, so each name's index stays equal to its marker's.
            if (c == u'?')
                names->append(QString());
            out += c;
            ++i;
        }
    }
    return out.toUtf8();
}

Statement::Statement(Database* database, Transaction* transaction) : transaction_(transaction)
{
    setDatabase(database);
}

Statement::~Statement()
{
    // Disconnects first so that a close signal cannot reach a destroyed statement; unprepare's
    // errors are swallowed because a destructor must not throw.
    QObject::disconnect(closeConnection_);
    try {
        unprepare();
    } catch (...) {
    }
}

void Statement::setDatabase(Database* database)
{
    if (database_ == database)
        return;
    // Releases the handles first, because they belong to the old attachment.
    unprepare();
    QObject::disconnect(closeConnection_);
    database_ = database;
    // With the database as context, the connection also ends if the database is destroyed, and
    // releaseHandles frees the handles while the attachment is still open.
    if (database_)
        closeConnection_ = QObject::connect(database_, &Database::aboutToClose, database_, [this] { releaseHandles(); });
}

void Statement::setSql(const QString& sql)
{
    // The next call that needs the server prepares the new text through ensurePrepared.
    unprepare();
    sql_ = sql;
    paramNames_.clear();
    params_.clear();
}

void Statement::releaseHandles()
{
    // Releases without closing, for when the attachment is about to go away.
    if (cursor_) { cursor_->release(); cursor_ = nullptr; }
    if (outMeta_) { outMeta_->release(); outMeta_ = nullptr; }
    if (statement_) { statement_->release(); statement_ = nullptr; }
    hasRow_ = false;
}

void Statement::unprepare()
{
    // Closes the cursor before releasing the statement it belongs to; paramNames_ and params_ are
    // kept.
    close();
    releaseHandles();
    columns_.clear();
}

void Statement::prepare()
{
    unprepare();
    // Throws before anything is sent when no database or transaction is set.
    if (!database_ || !transaction_)
        throw Error(u"Sorgu için veri tabanı ya da işlem (transaction) tanımlanmadı."_s);
    paramNames_.clear();
    // With parsing off, the text goes unchanged, so ":variable" in PSQL is left to the server.
    if (parseParams_) {
        preparedSql_ = translateParams(sql_, &paramNames_);
    } else {
        preparedSql_ = sql_.toUtf8();
    }
    FbCall::run(database_, [&] {
        detail::Status st;
        statement_ = database_->attachment()->prepare(&st, transaction_->handle(), 0, preparedSql_.constData(),
                                                      SQL_DIALECT_V6,
                                                      Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        statementType_ = statement_->getType(&st);
        outMeta_ = statement_->getOutputMetadata(&st);
        // Zero-filled and sized to the output message; every fetch writes the row into it.
        outBuffer_.assign(outMeta_->getMessageLength(&st), 0);
        detail::Ref<Firebird::IMessageMetadata> in(statement_->getInputMetadata(&st));
        // Unparsed texts still number their "?" markers.
        while (paramNames_.size() < qsizetype(in->getCount(&st)))
            paramNames_.append(QString());
        return 0;
    });
    // One null slot per marker, so setParam can index params_ directly.
    params_.assign(size_t(paramNames_.size()), Param{});
    describeColumns();
}

void Statement::ensurePrepared()
{
    if (!statement_)
        prepare();
}

bool Statement::isSelect() const
{
    return statementType_ == isc_info_sql_stmt_select || statementType_ == isc_info_sql_stmt_select_for_upd;
}

void Statement::describeColumns()
{
    columns_.clear();
    FbCall::run(database_, [&] {
        detail::Status st;
        const unsigned count = outMeta_->getCount(&st);
        QStringList used;
        for (unsigned i = 0; i < count; ++i) {
            Column c;
            QString base = QString::fromUtf8(outMeta_->getAlias(&st, i));
            if (base.isEmpty())
                base = QString::fromUtf8(outMeta_->getField(&st, i));
            // The alias names the column, falling back to the source field. Two ID columns become
            // ID and ID1, and a third becomes ID2.
            c.name = base;
            // A repeated name gets "1" appended, then "2", as the grids expect.
            for (int k = 1; used.contains(c.name, Qt::CaseInsensitive); ++k)
                c.name = base + QString::number(k);
            used.append(c.name);
            c.relation = QString::fromUtf8(outMeta_->getRelation(&st, i));
            c.field = QString::fromUtf8(outMeta_->getField(&st, i));
            // The low bit of a Firebird type marks a nullable column; clearing it leaves the plain
            // SQL type.
            c.sqlType = outMeta_->getType(&st, i) & ~1u;
            c.subType = outMeta_->getSubType(&st, i);
            c.length = outMeta_->getLength(&st, i);
            c.scale = outMeta_->getScale(&st, i);
            c.offset = outMeta_->getOffset(&st, i);
            c.nullOffset = outMeta_->getNullOffset(&st, i);
            c.isBlob = c.sqlType == SQL_BLOB;
            // Sets charLength only for CHAR and VARCHAR columns.
            if (c.sqlType == SQL_TEXT || c.sqlType == SQL_VARYING)
                c.charLength = c.length / bytesPerCharacter(outMeta_->getCharSet(&st, i));
            c.type = detail::fieldTypeOf(c.sqlType, c.subType);
            columns_.push_back(std::move(c));
        }
        return 0;
    });
}

bool Statement::hasParam(const QString& name) const
{
    return paramNames_.contains(name, Qt::CaseInsensitive);
}

void Statement::setParam(int index, const QVariant& value, int scale)
{
    ensurePrepared();
    // Throws for an index outside the markers, numbering it from 1 in the message.
    if (index < 0 || index >= int(params_.size()))
        throw Error(u"Sorguda %1 numaralı parametre yok."_s.arg(index + 1));
    params_[size_t(index)] = {value, scale};
}

bool Statement::setParam(const QString& name, const QVariant& value, int scale)
{
    ensurePrepared();
    // Sets every marker with that name, since a name can appear more than once, and returns false
    // when none has it.
    bool found = false;
    for (int i = 0; i < paramNames_.size(); ++i) {
        if (paramNames_[i].compare(name, Qt::CaseInsensitive) == 0) {
            params_[size_t(i)] = {value, scale};
            found = true;
        }
    }
    return found;
}

void Statement::clearParams()
{
    for (Param& p : params_)
        p = {};
}

std::vector<unsigned char> Statement::buildInput(Firebird::IMessageMetadata** metadata)
{
    detail::Status st;
    // Starts from the server's description, then retypes each non-null parameter after its
    // QVariant so the server converts it. Null parameters keep the described type and get only a
    // null flag.
    detail::Ref<Firebird::IMessageMetadata> described(statement_->getInputMetadata(&st));
    const unsigned count = described->getCount(&st);
    // With no markers there is no input message: metadata becomes null and the buffer is empty.
    if (count == 0) {
        *metadata = nullptr;
        return {};
    }
    detail::Ref<Firebird::IMetadataBuilder> builder(described->getBuilder(&st));
    std::vector<QByteArray> texts(count);
    auto paramLabel = [&](unsigned i) {
        return i < unsigned(paramNames_.size()) && !paramNames_[qsizetype(i)].isEmpty()
                   ? paramNames_[qsizetype(i)]
                   : u"%1. değer"_s.arg(i + 1);
    };
    for (unsigned i = 0; i < count; ++i) {
        const QVariant& v = i < params_.size() ? params_[i].value : QVariant();
        const unsigned describedType = described->getType(&st, i) & ~1u;
        if (v.isNull())
            continue;
        switch (v.typeId()) {
        case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Int: case QMetaType::UInt:
        case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
            // Sends integers as INT64 with the parameter's scale, so 1250 with scale -2 arrives as
            // 12.50.
            builder->setType(&st, i, SQL_INT64 | 1);
            builder->setLength(&st, i, sizeof(ISC_INT64));
            builder->setScale(&st, i, params_[i].scale);
            break;
        case QMetaType::Double: case QMetaType::Float:
            builder->setType(&st, i, SQL_DOUBLE | 1);
            builder->setLength(&st, i, sizeof(double));
            builder->setScale(&st, i, 0);
            break;
        case QMetaType::QDate:
            builder->setType(&st, i, SQL_TYPE_DATE | 1);
            builder->setLength(&st, i, sizeof(ISC_DATE));
            break;
        case QMetaType::QTime:
            builder->setType(&st, i, SQL_TYPE_TIME | 1);
            builder->setLength(&st, i, sizeof(ISC_TIME));
            break;
        case QMetaType::QDateTime:
            builder->setType(&st, i, SQL_TIMESTAMP | 1);
            builder->setLength(&st, i, sizeof(ISC_TIMESTAMP));
            break;
        case QMetaType::Bool:
            builder->setType(&st, i, SQL_BOOLEAN | 1);
            builder->setLength(&st, i, 1);
            break;
        default: {
            const bool binary = v.typeId() == QMetaType::QByteArray;
            // Keeps the bytes in texts for the second pass, which writes them into the message.
            texts[i] = binary ? v.toByteArray() : v.toString().toUtf8();
            // Long text for a blob column goes as a blob; anything else longer than MaxStringBytes
            // is refused before sending.
            if (describedType == SQL_BLOB && texts[i].size() > MaxStringParam) {
                builder->setType(&st, i, SQL_BLOB | 1);
                builder->setLength(&st, i, sizeof(ISC_QUAD));
                break;
            }
            if (texts[i].size() > MaxStringBytes)
                throw Error::truncation(u"%1: %2 bayt; bir metin alanına en çok %3 bayt gönderilebilir."_s.arg(
                    paramLabel(i), platform::formatFixed(texts[i].size(), 0), platform::formatFixed(MaxStringBytes, 0)));
            builder->setType(&st, i, SQL_VARYING | 1);
            // A VARCHAR of the value's exact byte length, never below 1. Binary values go as
            // OCTETS and text as UTF8.
            builder->setLength(&st, i, unsigned(qMax<qsizetype>(1, texts[i].size())));
            builder->setCharSet(&st, i, binary ? detail::CharsetOctets : detail::CharsetUtf8);
            builder->setScale(&st, i, 0);
            break;
        }
        }
    }
    // The caller owns the returned metadata, and execute holds it in a Ref.
    Firebird::IMessageMetadata* meta = builder->getMetadata(&st);
    std::vector<unsigned char> buffer(meta->getMessageLength(&st), 0);
    for (unsigned i = 0; i < count; ++i) {
        const QVariant& v = i < params_.size() ? params_[i].value : QVariant();
        unsigned char* data = buffer.data() + meta->getOffset(&st, i);
        // A null indicator of -1 marks null and 0 marks a value.
        const short nullFlag = v.isNull() ? -1 : 0;
        std::memcpy(buffer.data() + meta->getNullOffset(&st, i), &nullFlag, sizeof nullFlag);
        if (v.isNull())
            continue;
        const unsigned type = meta->getType(&st, i) & ~1u;
        switch (type) {
        case SQL_INT64: { const ISC_INT64 x = v.toLongLong(); std::memcpy(data, &x, sizeof x); break; }
        case SQL_DOUBLE: { const double x = v.toDouble(); std::memcpy(data, &x, sizeof x); break; }
        case SQL_TYPE_DATE: { const ISC_DATE x = detail::encodeDate(v.toDate()); std::memcpy(data, &x, sizeof x); break; }
        case SQL_TYPE_TIME: { const ISC_TIME x = detail::encodeTime(v.toTime()); std::memcpy(data, &x, sizeof x); break; }
        case SQL_TIMESTAMP: {
            const QDateTime dt = v.toDateTime();
            ISC_TIMESTAMP x{detail::encodeDate(dt.date()), detail::encodeTime(dt.time())};
            std::memcpy(data, &x, sizeof x);
            break;
        }
        case SQL_BOOLEAN: { const unsigned char x = v.toBool() ? 1 : 0; *data = x; break; }
        case SQL_BLOB: {
            // Text bigger than a string parameter: write it as a blob in the statement's transaction.
            ISC_QUAD id{};
            Firebird::IBlob* blob = database_->attachment()->createBlob(&st, transaction_->handle(), &id, 0, nullptr);
            const QByteArray& bytes = texts[i];
            // Writes segments of at most 32000 bytes, so 70000 bytes go as 32000, 32000 and 6000.
            for (qsizetype pos = 0; pos < bytes.size(); pos += 32000)
                blob->putSegment(&st, unsigned(qMin<qsizetype>(32000, bytes.size() - pos)), bytes.constData() + pos);
            blob->close(&st);
            std::memcpy(data, &id, sizeof id);
            break;
        }
        default: {
            const QByteArray& bytes = texts[i];
            // A VARCHAR value is a two-byte length followed by the bytes, and the length check
            // above keeps it in range.
            const ISC_USHORT len = ISC_USHORT(bytes.size());
            std::memcpy(data, &len, sizeof len);
            std::memcpy(data + sizeof len, bytes.constData(), size_t(bytes.size()));
            break;
        }
        }
    }
    *metadata = meta;
    return buffer;
}

void Statement::execute()
{
    ensurePrepared();
    // Closes any cursor from an earlier run and resets the counters before the new run.
    close();
    rowsFetched_ = 0;
    rowsAffected_ = 0;
    FbCall::run(database_, [&] {
        detail::Status st;
        Firebird::IMessageMetadata* inMeta = nullptr;
        std::vector<unsigned char> input = buildInput(&inMeta);
        detail::Ref<Firebird::IMessageMetadata> inMetaRef(inMeta);
        Firebird::ITransaction* tra = transaction_->handle();
        // Selects open a cursor that fetch reads; other statements run at once.
        if (isSelect()) {
            cursor_ = statement_->openCursor(&st, tra, inMeta, input.empty() ? nullptr : input.data(), outMeta_, 0);
        } else {
            // A statement with output columns writes its single row into outBuffer_ now, and
            // hasRow_ lets fetch hand that row out once.
            const bool hasOutput = !columns_.empty();
            statement_->execute(&st, tra, inMeta, input.empty() ? nullptr : input.data(), hasOutput ? outMeta_ : nullptr,
                                hasOutput ? outBuffer_.data() : nullptr);
            hasRow_ = hasOutput;
            rowsAffected_ = qint64(statement_->getAffectedRecords(&st));
            // Called after every non-select statement, even one that changed no rows.
            transaction_->markWritten();
        }
        return 0;
    });
}

bool Statement::fetch()
{
    if (!cursor_) {
        // A non-select with output (execute procedure, returning) yields its one row once.
        if (hasRow_) {
            hasRow_ = false;
            ++rowsFetched_;
            return true;
        }
        return false;
    }
    const int rc = FbCall::run(database_, [&] {
        detail::Status st;
        return cursor_->fetchNext(&st, outBuffer_.data());
    });
    // On RESULT_OK the row is in outBuffer_. Anything else ends the set, and closing the cursor
    // makes later calls return false.
    if (rc == Firebird::IStatus::RESULT_OK) {
        ++rowsFetched_;
        return true;
    }
    close();
    return false;
}

void Statement::close()
{
    if (cursor_) {
        detail::Status st;
        try {
            // A successful close also frees the cursor's interface, so only the failure path calls
            // release; either way cursor_ ends null.
            cursor_->close(&st);
            cursor_ = nullptr;
        } catch (const Firebird::FbException&) {
            cursor_->release();
            cursor_ = nullptr;
        }
    }
}

int Statement::columnIndex(const QString& name) const
{
    // Returns the first case-insensitive match, or -1 when none matches; describeColumns keeps
    // names unique.
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

bool Statement::isNull(int index) const
{
    // Reads the current row's null indicator in outBuffer_; index is not checked.
    return detail::isNullAt(columns_[size_t(index)], outBuffer_.data());
}

QByteArray Statement::readBlob(int index) const
{
    const Column& c = columns_[size_t(index)];
    const unsigned char* row = outBuffer_.data();
    if (detail::isNullAt(c, row))
        return {};
    // The cell holds the blob id, and the blob is opened in the statement's transaction.
    ISC_QUAD id = detail::load<ISC_QUAD>(row + c.offset);
    return FbCall::run(database_, [&] {
        detail::Status st;
        detail::Ref<Firebird::IBlob> blob(database_->attachment()->openBlob(&st, transaction_->handle(), &id, 0, nullptr));
        QByteArray out;
        char chunk[32768];
        for (;;) {
            unsigned got = 0;
            // Reads segments of up to 32768 bytes until RESULT_NO_DATA, appending each.
            const int rc = blob->getSegment(&st, sizeof chunk, chunk, &got);
            if (rc == Firebird::IStatus::RESULT_NO_DATA)
                break;
            out.append(chunk, got);
        }
        blob->close(&st);
        // A successful close frees the blob, so the Ref gives it up instead of releasing it again;
        // if a read throws first, the Ref releases it.
        blob.take();
        return out;
    });
}

QVariant Statement::value(int index) const
{
    const Column& c = columns_[size_t(index)];
    const unsigned char* row = outBuffer_.data();
    if (detail::isNullAt(c, row))
        return {};
    switch (c.type) {
    case FieldType::Integer: return QVariant(qlonglong(detail::integerAt(c, row)));
    case FieldType::Double: return QVariant(detail::doubleAt(c, row));
    case FieldType::Date: return QVariant(detail::decodeDate(detail::load<ISC_DATE>(row + c.offset)));
    case FieldType::Time: return QVariant(detail::decodeTime(detail::load<ISC_TIME>(row + c.offset)));
    case FieldType::Timestamp: return QVariant(detail::decodeTimestamp(detail::load<ISC_TIMESTAMP>(row + c.offset)));
    case FieldType::Boolean: return QVariant(row[c.offset] != 0);
    // fieldTypeOf gives Binary only for blobs, so the bytes come from readBlob, one server read
    // per call.
    case FieldType::Binary: return QVariant(readBlob(index));
    case FieldType::Text:
        if (c.isBlob)
            return QVariant(QString::fromUtf8(readBlob(index)));
        const std::string_view t = detail::textAt(c, row);
        return QVariant(QString::fromUtf8(t.data(), qsizetype(t.size())));
    }
    return {};
}

QVariant Statement::value(const QString& name) const
{
    const int i = columnIndex(name);
    if (i < 0)
        throw Error(u"Sorgu sonucunda %1 alanı yok."_s.arg(name));
    return value(i);
}

} // namespace fb
