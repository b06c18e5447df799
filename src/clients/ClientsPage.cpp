#include "ClientsPage.h"

#include "DataModule.h"

#include <QHBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace clients {

ClientsPage::ClientsPage(fb::Dataset* query, QWidget* parent)
    : app::ListPage(u"tb_muvekkil"_s, u"MÜVEKKİLLER"_s, query, parent)
{
    addPageButtons(queryPanel(), "cxButton40", false, "cxButton41", true);
    cxButton7 = actionButton("cxButton7", u"Yeni"_s, true);
    actionStrip()->addStretch();
    body()->addStretch();
}

fb::Dataset* ClientsPage::listDataset() const
{
    return data::Frm_DataModule ? data::Frm_DataModule->Tbl_Muvekkil_Liste : nullptr;
}

void ClientsPage::enterTab()
{
    openQueryRecord(false);
    cxButton7->setFocus();
}

} // namespace clients
