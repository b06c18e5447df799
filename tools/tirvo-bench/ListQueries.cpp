#include "ListQueries.h"

#include "data/ListSql.h"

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

const QString MovementJoins =
    u"from dosya_hareket "
    u"left join islem_turu on (dosya_hareket.islem_turu = islem_turu.id) "
    u"left join islem_turu_detay on (dosya_hareket.islem_turu_detay = islem_turu_detay.id) "
    u"left join personel on (dosya_hareket.personel_id = personel.id) "
    u"left join muvekkil on (dosya_hareket.muvekkil_id = muvekkil.id) "
    u"left join dosya on (dosya_hareket.dosya_id = dosya.id) "
    u"left join mahkeme on (dosya.mahkeme_id = mahkeme.id) "_s;

// The result columns of every movement listing. A derived table needs unique names, so there
// the repeated names get the aliases the data layer would give them anyway.
QString movementColumns(bool uniqueNames)
{
    return u"dosya_hareket.*, islem_turu.islem_turu%1, islem_turu_detay.islem_turu_detay%2, personel.adi_unvani, "
           u"muvekkil.adi_unvani as muvekkil, dosya.dosya_no, mahkeme.mahkeme, dosya.konusu, dosya.kapandi "_s
        .arg(uniqueNames ? u" as islem_turu1"_s : QString(), uniqueNames ? u" as islem_turu_detay1"_s : QString());
}

QString allMovements()
{
    return u"select "_s + movementColumns(false) + MovementJoins +
           u"where 1=1 order by dosya_hareket.tarih, dosya_hareket.id"_s;
}

// The newest movements come straight from the descending index; only they are sorted back.
QString lastMovementsOfOpenFiles(int count)
{
    return u"select * from (select first %1 "_s.arg(count) + movementColumns(true) + MovementJoins +
           u"where 1=1 and dosya.kapandi='False' "
           u"order by dosya_hareket.tarih desc, dosya_hareket.id desc) son "
           u"order by son.tarih, son.id"_s;
}

} // namespace

QList<ListQuery> listQueries()
{
    return {
        {u"Müvekkil listesi"_s, data::clientListQuery(QString(), QString()), {}},
        {u"Dosya listesi (açık)"_s, openCaseFiles(), {}},
        {u"Tüm Kayıtlar"_s, allMovements(), {}},
        {u"Son 10 (giriş)"_s, lastMovementsOfOpenFiles(10), u"DOSYA_HAREKET ORDER IX_DOSYA_HAREKET_TARIH_DESC"_s},
    };
}

} // namespace bench
