/*
 * Builds the select text for the client and case file lists from their filters, and wraps each in
 * a factory whose every call hands that text to balancedList for a fresh source with balances. The
 * query is built once, when the factory is made, and the database is captured by reference, so the
 * database must outlive every source the factory makes.
 */
#include "data/ListSql.h"

#include "data/BalancedList.h"
#include "data/FilterCondition.h"

using namespace Qt::StringLiterals;

namespace data {

QString clientListQuery(const QString& nameFragment, const QString& groupId)
{
    // The "where 1=1" base lets each condition helper append its own " and ..." text, or nothing
    // when its value is empty.
    QString sql = u"select "
                  u"    muvekkil.*, "
                  u"    muvekkil_grup.muvekkli_grup "
                  u"from muvekkil "
                  u"   left join muvekkil_grup on (muvekkil.muvekkil_grup = muvekkil_grup.id) "
                  u"   where 1=1 "_s;
    sql += textContainsCondition(u"ADI_UNVANI"_s, nameFragment);
    // The group arrives as text; only a whole number can be a group's key.
    sql += keyEqualsCondition(u"MUVEKKIL_GRUP"_s, groupId);
    return sql;
}

QString caseFileListQuery(const CaseFileFilter& filter)
{
    QString sql = u"select "
                  u"    dosya.*,   "
                  u"    muvekkil_grup.muvekkli_grup, "
                  u"    personel.adi_unvani,  "
                  u"    muvekkil.adi_unvani as muvekkil, "
                  u"    mahkeme.mahkeme "
                  u"from dosya "
                  u"   left join muvekkil on (dosya.muvekkil_id = muvekkil.id)   "
                  u"   left join muvekkil_grup on (muvekkil.muvekkil_grup = muvekkil_grup.id) "
                  u"   left join personel on (dosya.personel_id = personel.id) "
                  u"   left join mahkeme on (dosya.mahkeme_id = mahkeme.id) "
                  u"   where 1=1 "_s;
    // Qualified because personel, also joined, has an ADI_UNVANI column of its own.
    sql += textContainsCondition(u"muvekkil.ADI_UNVANI"_s, filter.clientNameFragment);
    sql += textContainsCondition(u"DOSYA_NO"_s, filter.fileNumberFragment);
    sql += keyEqualsCondition(u"MUVEKKIL_GRUP"_s, filter.groupId);
    sql += keyEqualsCondition(u"PERSONEL_ID"_s, filter.staffId);
    sql += closedCondition(u"dosya.kapandi"_s, filter.closed);
    return sql;
}

fb::RowSourceFactory clientList(fb::Database& database, const QString& nameFragment, const QString& groupId)
{
    return [&database, select = clientListQuery(nameFragment, groupId)] {
        // ADI_UNVANI names the column the balanced list orders by.
        return balancedList(database, select, BalanceOf::Client, u"ADI_UNVANI"_s);
    };
}

fb::RowSourceFactory caseFileList(fb::Database& database, const CaseFileFilter& filter)
{
    return [&database, select = caseFileListQuery(filter)] {
        // DOSYA_NO is the ordering column here, as the header's file number order says.
        return balancedList(database, select, BalanceOf::CaseFile, u"DOSYA_NO"_s);
    };
}

} // namespace data
