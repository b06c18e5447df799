/*
 * Builds the in-memory dataset named Sorgu with eight declared fields and no rows; the caller
 * opens it, and its QObject parent owns it. The two Date fields hold the bounds of the range.
 */
#include "kit/FilterRecord.h"

#include "fb/Dataset.h"

using namespace Qt::StringLiterals;

namespace kit {

fb::Dataset* makeFilterRecord(QObject* parent)
{
    auto* record = new fb::Dataset(u"Sorgu"_s, parent);
    record->declareField(u"UNVANI"_s, fb::FieldType::Text);
    record->declareField(u"GRUP_ID"_s, fb::FieldType::Text);
    record->declareField(u"DOSYA_NO"_s, fb::FieldType::Text);
    record->declareField(u"PERSONEL"_s, fb::FieldType::Integer);
    record->declareField(u"ISLEM_TURU"_s, fb::FieldType::Integer);
    record->declareField(u"ftarih"_s, fb::FieldType::Date);
    record->declareField(u"etarih"_s, fb::FieldType::Date);
    record->declareField(u"KAPANDI"_s, fb::FieldType::Text);
    return record;
}

} // namespace kit
