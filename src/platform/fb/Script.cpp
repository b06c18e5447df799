/*
 * Splits a script into statements and runs them. splitScript scans character by character: it
 * copies quoted text whole, drops comments and cuts at the current terminator, and SET TERM
 * changes that terminator without being returned. runScript sends each piece unparsed in one
 * Transaction and commits after each.
 */
#include "Script.h"
#include "Statement.h"
#include "Transaction.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace fb {

QStringList splitScript(const QString& script)
{
    // The whole trimmed statement must be SET TERM plus one word. With ";" in force, "SET TERM ^
    // ;" reaches flush as "SET TERM ^" and makes "^" the terminator.
    static const QRegularExpression setTerm(u"^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList statements;
    QString terminator = u";"_s;
    QString current;
    auto flush = [&](QString text) {
        text = text.trimmed();
        if (text.isEmpty())
            return;
        const auto m = setTerm.match(text);
        if (m.hasMatch())
            terminator = m.captured(1);
        else
            statements.append(text);
    };
    const qsizetype n = script.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = script[i];
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            // A doubled quote is an escape and is skipped in twos, so 'it''s' stays one literal;
            // an unclosed quote runs to the end.
            while (j < n && !(script[j] == c && (j + 1 >= n || script[j + 1] != c)))
                j += (script[j] == c) ? 2 : 1;
            current += QStringView(script).mid(i, qMin(j + 1, n) - i);
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && script[i + 1] == u'-') {
            // Drops the comment but keeps the newline that ends it.
            while (i < n && script[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && script[i + 1] == u'*') {
            const qsizetype end = script.indexOf(u"*/"_s, i + 2);
            i = end < 0 ? n : end + 2;
        } else if (QStringView(script).mid(i).startsWith(terminator)) {
            // "SET TERM ^ ;" ends with the old terminator like any statement.
            flush(current);
            current.clear();
            i += terminator.size();
        } else {
            current += c;
            ++i;
        }
    }
    flush(current);
    return statements;
}

void runScript(Database* database, const QString& script)
{
    Transaction transaction(database);
    for (const QString& sql : splitScript(script)) {
        Statement statement(database, &transaction);
        statement.setParseParams(false); // PSQL bodies use ":variable"
        statement.setSql(sql);
        statement.execute();
        statement.unprepare();
        // A failing statement throws out of the loop, and the statements before it stay committed.
        transaction.commit();
    }
}

} // namespace fb
