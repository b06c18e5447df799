#include "ListQueries.h"

#include "data/ListSql.h"
#include "data/MovementListQuery.h"

using namespace Qt::StringLiterals;

namespace bench {

namespace {

// The case file tab's query as entering the tab runs it: open files only.
QString openCaseFiles()
{
    return u"select "
           u"    dosya.*,   "
           u"    muvekkil_grup.muvekkli_grup, "
           u"    personel.adi_unvani,  "
           u"    muvekkil.adi_unvani as muvekkil, "
           u"    mahkeme.mahkeme, "
           u"    (select coalesce(sum(borcu),0) from dosya_hareket where dosya_id=dosya.id) as borcu, "
           u"    (select coalesce(sum(alacagi),0) from dosya_hareket where dosya_id=dosya.id) as alacagi, "
           u"    (select coalesce(sum(borcu-alacagi),0) from dosya_hareket where dosya_id=dosya.id) as bakiye "
           u"from dosya "
           u"   left join muvekkil on (dosya.muvekkil_id = muvekkil.id)   "
           u"   left join muvekkil_grup on (muvekkil.muvekkil_grup = muvekkil_grup.id) "
           u"   left join personel on (dosya.personel_id = personel.id) "
           u"   left join mahkeme on (dosya.mahkeme_id = mahkeme.id) "
           u"   where 1=1 "
           u" and dosya.kapandi = 'False'"
           u"order by dosya_no collate pxw_turk"_s;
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
