#include "data/ListSql.h"

#include "data/FilterCondition.h"

using namespace Qt::StringLiterals;

namespace data {

QString clientListQuery(const QString& nameFragment, const QString& groupId)
{
    QString sql = u"select "
                  u"    muvekkil.*, "
                  u"    muvekkil_grup.muvekkli_grup, "
                  u"    (select coalesce(sum(borcu),0) from dosya_hareket where muvekkil_id=muvekkil.id) as borcu, "
                  u"    (select coalesce(sum(alacagi),0) from dosya_hareket where muvekkil_id=muvekkil.id) as alacagi, "
                  u"    (select coalesce(sum(borcu-alacagi),0) from dosya_hareket where muvekkil_id=muvekkil.id) as bakiye "
                  u"from muvekkil "
                  u"   left join muvekkil_grup on (muvekkil.muvekkil_grup = muvekkil_grup.id) "
                  u"   where 1=1 "_s;
    sql += textContainsCondition(u"ADI_UNVANI"_s, nameFragment);
    // The group arrives as text; only a whole number can be a group's key.
    sql += keyEqualsCondition(u"MUVEKKIL_GRUP"_s, groupId);
    return sql + u" order by ADI_UNVANI collate pxw_turk"_s;
}

} // namespace data
