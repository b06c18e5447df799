/*
 * The case files tab: a list page that adds its page buttons and a "Yeni" button, lists through
 * the data module's case file dataset, and opens its query record when the tab is entered.
 */
#include "FilesPage.h"

#include "DataModule.h"

#include <QHBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace files {

FilesPage::FilesPage(fb::Dataset* query, QWidget* parent)
    : app::ListPage(u"tb_dosya"_s, u"DOSYALAR"_s, query, parent)
{
    addPageButtons(queryPanel(), "cxButton38", true, "cxButton39", true);
    cxButton6 = actionButton("cxButton6", u"Yeni"_s, true);
    actionStrip()->addStretch();
    body()->addStretch();
}

fb::Dataset* FilesPage::listDataset() const
{
    // Null while the data module does not exist.
    return data::Frm_DataModule ? data::Frm_DataModule->Tbl_Dosya_Liste : nullptr;
}

void FilesPage::enterTab()
{
    openQueryRecord(true);
    // Focus goes to "Yeni" after the query record is opened.
    cxButton6->setFocus();
}

} // namespace files
