#include "ListQueries.h"

#include "data/ListSql.h"
#include "data/MovementListQuery.h"
#include "data/MovementListing.h"

using namespace Qt::StringLiterals;

namespace bench {

namespace {

// The case file tab's list as entering the tab reads it: open files only.
data::CaseFileFilter openCaseFiles()
{
    data::CaseFileFilter openOnly;
    openOnly.closed = u"False"_s;
    return openOnly;
}

// "Sorgula" with a client's name typed, as a user looks for one client's movements.
data::movementlist::Filter oneClient()
{
    data::movementlist::Filter filter;
    filter.clientName = u"ayşe yılmaz"_s;
    return filter;
}

// "Sorgula" as the tab starts it: the open files' movements.
data::movementlist::Filter openFiles()
{
    data::movementlist::Filter filter;
    filter.closed = u"False"_s;
    return filter;
}

ListQuery streamed(const QString& title, const data::movementlist::Filter& filter)
{
    // The movements are read in the order of the ascending date index, without a sort.
    ListQuery q;
    q.title = title;
    q.sql = data::movementlist::joinedQuery(filter);
    q.expectedInPlan = u"ORDER IX_DOSYA_HAREKET_TARIH)"_s;
    q.source = [filter](fb::Database& db) -> fb::RowSourceFactory {
        return [&db, filter] { return data::movementlist::streamedListing(db, filter); };
    };
    q.streamed = true;
    q.planSql = u"select dosya_hareket.* from dosya_hareket order by dosya_hareket.TARIH, dosya_hareket.ID"_s;
    return q;
}

} // namespace

QList<ListQuery> listQueries()
{
    ListQuery all = streamed(u"Tüm Kayıtlar"_s, {});
    all.floorSql = u"select * from dosya_hareket order by tarih, id"_s;
    all.aim = u"all_movements_vs_floor"_s;
    all.aimLimit = 1.5;
    // The floors are the lists' own rows in no particular order.
    ListQuery clients{u"Müvekkil listesi"_s, data::clientListQuery(QString(), QString()), {},
                      u"select muvekkil.*, muvekkil_grup.muvekkli_grup from muvekkil "
                      u"left join muvekkil_grup on (muvekkil.muvekkil_grup = muvekkil_grup.id)"_s,
                      u"clients_vs_floor"_s, 2.0};
    clients.source = [](fb::Database& db) { return data::clientList(db, QString(), QString()); };
    ListQuery files{u"Dosya listesi (açık)"_s, data::caseFileListQuery(openCaseFiles()), {},
                    u"select dosya.*, muvekkil_grup.muvekkli_grup, personel.adi_unvani, muvekkil.adi_unvani as muvekkil, "
                    u"mahkeme.mahkeme from dosya left join muvekkil on (dosya.muvekkil_id = muvekkil.id) "
                    u"left join muvekkil_grup on (muvekkil.muvekkil_grup = muvekkil_grup.id) "
                    u"left join personel on (dosya.personel_id = personel.id) "
                    u"left join mahkeme on (dosya.mahkeme_id = mahkeme.id) where dosya.kapandi = 'False'"_s,
                    u"open_files_vs_floor"_s, 1.5};
    files.source = [](fb::Database& db) { return data::caseFileList(db, openCaseFiles()); };
    return {
        clients,
        files,
        all,
        {u"Son 10 (giriş)"_s, data::movementlist::lastMovements(10, true), u"ORDER IX_DOSYA_HAREKET_TARIH_DESC"_s,
         QString(), QString()},
        streamed(u"Sorgula (bir müvekkil)"_s, oneClient()),
        streamed(u"Sorgula (açık dosyalar)"_s, openFiles()),
    };
}

} // namespace bench
