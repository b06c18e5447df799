#pragma once
// More movements than a streamed listing shows at once, so that the rest come in slices.
#include "Committed.h"

namespace testsupport {

// `count` movements of client 1 with type 1 (each made if missing), keys from `firstKey` on, one a
// day from `firstDay` on, document numbers "S1", "S2", …
inline void addDailyMovements(fb::Database* db, int firstKey, int count, const QString& firstDay)
{
    executeCommitted(db, QStringLiteral("insert into muvekkil (id, adi_unvani) select 1, 'Müvekkil 1' from rdb$database "
                                        "where not exists (select 1 from muvekkil where id = 1)"));
    executeCommitted(db, QStringLiteral("insert into islem_turu (id, islem_turu, borc_alacak) select 1, 'Vekalet', 1 "
                                        "from rdb$database where not exists (select 1 from islem_turu where id = 1)"));
    executeCommitted(db, QStringLiteral("insert into dosya_hareket (id, tarih, evrak_no, muvekkil_id, islem_turu, tutar) "
                                        "with recursive n (i) as (select 1 from rdb$database union all "
                                        "select i + 1 from n where i < %1) "
                                        "select %2 + i - 1, dateadd(i - 1 day to date '%3'), 'S' || i, 1, 1, 10 from n")
                             .arg(count)
                             .arg(firstKey)
                             .arg(firstDay));
}

} // namespace testsupport
