#include "MovementsPage.h"

#include "DataModule.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace movements {

MovementsPage::MovementsPage(fb::Dataset* query, QWidget* parent)
    : app::ListPage(u"tb_islem"_s, u"HESAP İŞLEMLERİ"_s, query, parent)
{
    Label16 = new QLabel(u"Kayıt Sayısı"_s, this);
    Label16->setObjectName(u"Label16"_s);
    queryPanel()->addWidget(Label16);
    addPageButtons(queryPanel(), "cxButton37", true, "cxButton34", false);
    btn_islemyeni = actionButton("btn_islemyeni", u"Yeni"_s, true);
    actionStrip()->addStretch();
    body()->addStretch();
}

fb::Dataset* MovementsPage::listDataset() const
{
    return data::Frm_DataModule ? data::Frm_DataModule->Tbl_Islem_Liste : nullptr;
}

void MovementsPage::enterTab()
{
    openQueryRecord(true);
    btn_islemyeni->setFocus();
}

} // namespace movements
