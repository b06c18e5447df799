#include "data/MovementListQuery.h"

#include "data/FilterCondition.h"

using namespace Qt::StringLiterals;

namespace data::movementlist {

namespace {

// The columns of every listing, then the running balance.
const QString Columns = u"select dosya_hareket.*, islem_turu.islem_turu, islem_turu_detay.islem_turu_detay, "
                        u"personel.adi_unvani, muvekkil.adi_unvani as muvekkil, dosya.dosya_no, mahkeme.mahkeme, "
                        u"dosya.konusu, dosya.kapandi, "_s;

// The balance after each movement in date order, where the list holds one client's movements,
// carried in from the client's movements before the first listed row; empty for a list of
// several clients. Needs the common table `carried` (see withCarriedIn).
const QString RunningBalance =
    u"iif(min(dosya_hareket.muvekkil_id) over () = max(dosya_hareket.muvekkil_id) over (), "
    u"sum(dosya_hareket.borcu - dosya_hareket.alacagi) over (order by dosya_hareket.tarih, dosya_hareket.id) "
    u"+ (select amount from carried), null) as yuruyen_bakiye\n"_s;

// The last-N listings are the quick look at what was booked lately; they leave it empty.
const QString NoRunningBalance = u"cast(null as numeric(18,2)) as yuruyen_bakiye\n"_s;

const QString Joins = u"  left join islem_turu on (dosya_hareket.islem_turu = islem_turu.id)\n"
                      u"  left join islem_turu_detay on (dosya_hareket.islem_turu_detay = islem_turu_detay.id)\n"
                      u"  left join personel on (dosya_hareket.personel_id = personel.id)\n"
                      u"  left join muvekkil on (dosya_hareket.muvekkil_id = muvekkil.id)\n"
                      u"  left join dosya on (dosya_hareket.dosya_id = dosya.id)\n"
                      u"  left join mahkeme on (dosya.mahkeme_id = mahkeme.id)\n"_s;

const QString Order = u"order by dosya_hareket.TARIH, dosya_hareket.ID"_s;

// The sum of the listed client's movements that come before the first listed row in date order
// (null dates first, as the order puts them), as the table `carried`.
QString withCarriedIn(const QString& where)
{
    return u"with listed as (select dosya_hareket.id, dosya_hareket.tarih, dosya_hareket.muvekkil_id\n"
           u"  from dosya_hareket\n"_s + Joins + where + u"),\n"
           u"first_listed as (select first 1 tarih, id from listed order by tarih, id),\n"
           u"carried as (select coalesce(sum(h.borcu - h.alacagi), 0) as amount\n"
           u"  from dosya_hareket h cross join first_listed f\n"
           u"  where h.muvekkil_id = (select max(muvekkil_id) from listed)\n"
           u"    and ((h.tarih is null and f.tarih is not null) or h.tarih < f.tarih\n"
           u"         or (h.tarih is not distinct from f.tarih and h.id < f.id)))\n"_s;
}

} // namespace

QString lastMovements(int count, bool openFilesOnly)
{
    const QString openOnly = openFilesOnly ? u" and dosya.kapandi='False'"_s : QString();
    // The newest keys are picked on the server from the descending date index (the left join keeps
    // the movements as the leading stream, so the index gives their order); only those rows are
    // joined and listed oldest first.
    const QString newest = u"  (select first %1 h.id from dosya_hareket h%2 order by h.tarih desc, h.id desc) newest\n"_s
                               .arg(count)
                               .arg(openFilesOnly ? u" left join dosya d on (h.dosya_id = d.id) where d.kapandi='False'"_s
                                                  : QString());
    return Columns + NoRunningBalance + u"from\n"_s + newest + u"  join dosya_hareket on (dosya_hareket.id = newest.id)\n"_s + Joins
           + u"where 1=1"_s + openOnly + u'\n' + Order;
}

QString joinedQuery(const Filter& filter)
{
    QString where = u"where 1=1"_s;
    where += textContainsCondition(u"muvekkil.adi_unvani"_s, filter.clientName);
    where += textContainsCondition(u"dosya.DOSYA_NO"_s, filter.fileNumber);
    where += keyEqualsCondition(u"dosya_hareket.PERSONEL_ID"_s, filter.staffKey);
    where += keyEqualsCondition(u"dosya_hareket.islem_turu"_s, filter.typeKey);
    where += closedCondition(u"dosya.kapandi"_s, filter.closed);
    where += dateRangeCondition(u"dosya_hareket.tarih"_s, filter.from, filter.to);
    return withCarriedIn(where) + Columns + RunningBalance + u"from dosya_hareket\n"_s + Joins + where + u'\n' + Order;
}

} // namespace data::movementlist
