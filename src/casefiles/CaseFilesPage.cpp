#include "casefiles/CaseFilesPage.h"

#include "data/FirmDatabase.h"

#include <QHBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace casefiles {

CaseFilesPage::CaseFilesPage(const data::RegistryDatabase& registry, data::FirmDatabase& db,
                             fb::Dataset& filterRecord, QWidget* parent)
    : kit::ListPage(u"caseFilesPage"_s, u"DOSYALAR"_s, registry, db, filterRecord, parent)
{
    addPageButtons(filterPanel(), true, true);
    newButton_ = actionButton(u"newButton"_s, u"Yeni"_s, true);
    actionStrip()->addStretch();
    body()->addStretch();
}

fb::Dataset* CaseFilesPage::listDataset() const
{
    return db().caseFiles.list;
}

void CaseFilesPage::enterTab()
{
    openFilterRecord(true);
    newButton_->setFocus();
}

} // namespace casefiles
