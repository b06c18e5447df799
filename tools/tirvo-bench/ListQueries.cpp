#include "ListQueries.h"

#include "data/ListSql.h"
#include "data/MovementListQuery.h"

using namespace Qt::StringLiterals;

namespace bench {

namespace {

// The case file tab's query as entering the tab runs it: open files only.
QString openCaseFiles()
{
    data::CaseFileFilter openOnly;
    openOnly.closed = u"False"_s;
    return data::caseFileListQuery(openOnly);
}

// "Sorgula" with a client's name typed, as a user looks for one client's movements.
data::movementlist::Filter oneClient()
{
    data::movementlist::Filter filter;
    filter.clientName = u"ayşe yılmaz"_s;
    return filter;
}

} // namespace

QList<ListQuery> listQueries()
{
    return {
        {u"Müvekkil listesi"_s, data::clientListQuery(QString(), QString()), {}},
        {u"Dosya listesi (açık)"_s, openCaseFiles(), {}},
        {u"Tüm Kayıtlar"_s, data::movementlist::lastMovements(0, false), {}},
        {u"Son 10 (giriş)"_s, data::movementlist::lastMovements(10, true), u"ORDER IX_DOSYA_HAREKET_TARIH_DESC"_s},
        {u"Sorgula (bir müvekkil)"_s, data::movementlist::filtered(oneClient()), {}},
    };
}

} // namespace bench
