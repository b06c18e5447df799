#include "movements/MovementsPage.h"

#include "data/FirmDatabase.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace movements {

MovementsPage::MovementsPage(const data::RegistryDatabase& registry, data::FirmDatabase& db,
                             fb::Dataset& filterRecord, QWidget* parent)
    : kit::ListPage(u"movementsPage"_s, u"HESAP İŞLEMLERİ"_s, registry, db, filterRecord, parent)
{
    recordCountLabel_ = new QLabel(u"Kayıt Sayısı"_s, this);
    recordCountLabel_->setObjectName(u"recordCountLabel"_s);
    filterPanel()->addWidget(recordCountLabel_);
    addPageButtons(filterPanel(), true, false);
    newButton_ = actionButton(u"newButton"_s, u"Yeni"_s, true);
    actionStrip()->addStretch();
    body()->addStretch();
}

fb::Dataset* MovementsPage::listDataset() const
{
    return db().movements.list;
}

void MovementsPage::enterTab()
{
    openFilterRecord(true);
    newButton_->setFocus();
}

} // namespace movements
