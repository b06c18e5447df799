#include "data/ListSql.h"

#include "data/FilterCondition.h"

using namespace Qt::StringLiterals;

namespace data {

QString clientListQuery(const QString& nameFragment, const QString& groupId)
{
    QString sql = u"select "
                  u"    muvekkil.*, "
                  u"    muvekkil_grup.muvekkli_grup, "
                  u"    coalesce(b.borcu, 0) as borcu, coalesce(b.alacagi, 0) as alacagi, "
                  u"    coalesce(b.borcu - b.alacagi, 0) as bakiye "
                  u"from muvekkil "
                  u"   left join muvekkil_grup on (muvekkil.muvekkil_grup = muvekkil_grup.id) "
                  u"   left join (select muvekkil_id, sum(borcu) as borcu, sum(alacagi) as alacagi "
                  u"              from hareket_bakiye group by muvekkil_id) b on (b.muvekkil_id = muvekkil.id) "
                  u"   where 1=1 "_s;
    sql += textContainsCondition(u"ADI_UNVANI"_s, nameFragment);
    // The group arrives as text; only a whole number can be a group's key.
    sql += keyEqualsCondition(u"MUVEKKIL_GRUP"_s, groupId);
    return sql + u" order by ADI_UNVANI collate pxw_turk"_s;
}

QString caseFileListQuery(const CaseFileFilter& filter)
{
    QString sql = u"select "
                  u"    dosya.*,   "
                  u"    muvekkil_grup.muvekkli_grup, "
                  u"    personel.adi_unvani,  "
                  u"    muvekkil.adi_unvani as muvekkil, "
                  u"    mahkeme.mahkeme, "
                  u"    coalesce(b.borcu, 0) as borcu, coalesce(b.alacagi, 0) as alacagi, "
                  u"    coalesce(b.borcu - b.alacagi, 0) as bakiye "
                  u"from dosya "
                  u"   left join (select dosya_id, sum(borcu) as borcu, sum(alacagi) as alacagi "
                  u"              from hareket_bakiye group by dosya_id) b on (b.dosya_id = dosya.id) "
                  u"   left join muvekkil on (dosya.muvekkil_id = muvekkil.id)   "
                  u"   left join muvekkil_grup on (muvekkil.muvekkil_grup = muvekkil_grup.id) "
                  u"   left join personel on (dosya.personel_id = personel.id) "
                  u"   left join mahkeme on (dosya.mahkeme_id = mahkeme.id) "
                  u"   where 1=1 "_s;
    sql += textContainsCondition(u"muvekkil.ADI_UNVANI"_s, filter.clientNameFragment);
    sql += textContainsCondition(u"DOSYA_NO"_s, filter.fileNumberFragment);
    sql += keyEqualsCondition(u"MUVEKKIL_GRUP"_s, filter.groupId);
    sql += keyEqualsCondition(u"PERSONEL_ID"_s, filter.staffId);
    // The state comes from a fixed choice; anything else lists every file.
    if (filter.closed == u"True"_s || filter.closed == u"False"_s)
        sql += u" and dosya.kapandi = '%1'"_s.arg(filter.closed);
    return sql + u" order by dosya_no collate pxw_turk"_s;
}

} // namespace data
