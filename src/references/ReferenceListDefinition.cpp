/*
 * Maps each of the five reference lists to the captions, dataset, name field, flags and referring
 * columns that its window needs. The entries are positional aggregates, so the values must follow
 * the struct's field order; debitCredit comes before keyboardRows.
 */
#include "references/ReferenceListDefinition.h"

#include "data/FirmDatabase.h"

using namespace Qt::StringLiterals;

namespace references {

namespace {

using Use = ReferenceListDefinition::Use;

// Each Use names a table and a column that hold an entry's ID, plus the word the delete warning
// counts them with, as in "3 dosya".
const Use Clients{u"MUVEKKIL"_s, u"MUVEKKIL_GRUP"_s, u"müvekkil"_s};
Use movements(const QString& column) { return {u"DOSYA_HAREKET"_s, column, u"hesap işlemi"_s}; }
Use caseFiles(const QString& column) { return {u"DOSYA"_s, column, u"dosya"_s}; }

} // namespace

ReferenceListDefinition ReferenceListDefinition::of(ReferenceList list, data::FirmDatabase& db)
{
    switch (list) {
    case ReferenceList::ClientGroups:
        return {u"clientGroupsDialog"_s, u"Müvekkil Grup Tanımları"_s, db.clients.groups, u"Müvekkil Grup"_s,
                u"MUVEKKLI_GRUP"_s, false, false, {Clients}};
    case ReferenceList::Staff:
        return {u"staffDialog"_s, u"Personel Tanımları"_s, db.references.staff, u"Personel"_s, u"ADI_UNVANI"_s,
                false, false, {caseFiles(u"PERSONEL_ID"_s), movements(u"PERSONEL_ID"_s)}};
    case ReferenceList::Courts:
        return {u"courtsDialog"_s, u"Mahkeme Tanımları"_s, db.references.courts, u"Mahkeme"_s, u"MAHKEME"_s,
                false, true, {caseFiles(u"MAHKEME_ID"_s)}};
    case ReferenceList::MovementTypes:
        return {u"movementTypesDialog"_s, u"İşlem Türü Detay Tanımları"_s, db.references.movementTypes,
                u"İşlem Türü"_s, u"ISLEM_TURU"_s, true, false, {movements(u"ISLEM_TURU"_s)}};
    case ReferenceList::ActionTypes:
        return {u"actionTypesDialog"_s, u"Yapılan İşlem Tanımları"_s, db.references.actionTypes,
                u"Yapılan İşlem"_s, u"ISLEM_TURU_DETAY"_s, false, false, {movements(u"ISLEM_TURU_DETAY"_s)}};
    }
    // Every enumerator returns above, so control gets here only for a value outside the enum.
    Q_UNREACHABLE();
}

} // namespace references
