/*
 * Builds the "DOSYALAR" tab: filter editors bound to the filter record in two rows, the record and
 * action buttons, and a grid over the case file list with a totals bar under it. enterTab opens
 * the filter record and runs the query. runQuery copies the filter record's fields into a
 * CaseFileFilter and reloads the list from it. A double click on a row asks for the file's
 * movements by its number, or opens the file when it has no number. The other buttons act on the
 * grid's focused row.
 */
#include "casefiles/CaseFilesPage.h"
#include "kit/AmountTotalsBar.h"
#include "kit/KeyboardOrder.h"
#include "casefiles/CaseFileDialog.h"

#include "data/FirmDatabase.h"
#include "data/ListSql.h"
#include "kit/TotalsDialog.h"

#include "fb/Dataset.h"
#include "grid/DataGrid.h"
#include "grid/GridLayoutStore.h"
#include "grid/GridOperations.h"
#include "widgets/DBImageCombo.h"
#include "widgets/DBLookupCombo.h"
#include "widgets/DBTextEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace casefiles {

namespace {

// The column on which the record search starts.
const QString FileNumberColumn = u"DOSYA_NO"_s;
// The columns handed to the totals bar.
const QStringList AmountColumns{u"BORCU"_s, u"ALACAGI"_s, u"BAKIYE"_s};

QList<grid::GridColumn> caseFileColumns()
{
    using grid::Band;
    using grid::ColumnKind;
    // text uses the field name both as the column name and as its data field. flag shows a check
    // box. amount goes in the fixed right band, 85 wide, with its own colour.
    auto text = [](const char* field, const QString& caption, int width) {
        const QString f = QString::fromLatin1(field);
        return grid::GridColumn{f, caption, f, width};
    };
    auto flag = [](const char* field, const QString& caption, int width) {
        const QString f = QString::fromLatin1(field);
        return grid::GridColumn{f, caption, f, width, Band::Main, ColumnKind::CheckBox};
    };
    auto amount = [](const char* field, const QString& caption, QColor color) {
        const QString f = QString::fromLatin1(field);
        return grid::GridColumn{f, caption, f, 85, Band::FixedRight, ColumnKind::Amount, color};
    };
    // The Personel column reads ADI_UNVANI, and Sözleşme No takes the width of a default
    // GridColumn.
    return {
        text("DOSYA_NO", u"Dosya No"_s, 100),
        {u"PERSONEL"_s, u"Personel"_s, u"ADI_UNVANI"_s, 150},
        text("MUVEKKIL", u"Müvekkil"_s, 150),
        text("MUVEKKLI_GRUP", u"Müvekkil Grup"_s, 150),
        text("MAHKEME", u"Mahkeme"_s, 150),
        text("KONUSU", u"Konusu"_s, 175),
        text("ADI_TEL_1", u"Adı/Telefon 1"_s, 175),
        text("ADI_TEL_2", u"Adı/Telefon 2"_s, 175),
        text("OZEL_ALAN1", u"Özel Alan 1"_s, 150),
        text("OZEL_ALAN2", u"Özel Alan 2"_s, 150),
        text("REFERANS", u"Referans"_s, 150),
        flag("SOZLESME_VAR", u"Ücret Sözleşmesi"_s, 94),
        text("SOZLESME_NO", u"Sözleşme No"_s, grid::GridColumn{}.width),
        flag("SMM", u"Serbest Meslek Makbuzu Kesildi"_s, 175),
        flag("KAPANDI", u"Dosya Kapandı"_s, 85),
        amount("BORCU", u"Borcu"_s, Qt::red),
        amount("ALACAGI", u"Alacağı"_s, Qt::blue),
        amount("BAKIYE", u"Bakiye"_s, QColor(0x00, 0x80, 0x00)),
    };
}

} // namespace

CaseFilesPage::CaseFilesPage(const data::RegistryDatabase& registry, data::FirmDatabase& db,
                             fb::Dataset& filterRecord, QWidget* parent)
    : kit::ListPage(u"caseFilesPage"_s, u"DOSYALAR"_s, registry, db, filterRecord, parent)
{
    staffFilterCombo_ =
        filterLookup<widgets::DBLookupCombo>(u"staffFilterCombo"_s, u"PERSONEL"_s, db.references.staff, u"ADI_UNVANI"_s);
    fileNumberFilterEdit_ = filterEditor<widgets::DBTextEdit>(u"fileNumberFilterEdit"_s, u"DOSYA_NO"_s);
    closedFilterCombo_ = closedFileCombo();
    nameFilterEdit_ = filterEditor<widgets::DBTextEdit>(u"nameFilterEdit"_s, u"UNVANI"_s);
    groupFilterCombo_ = filterLookup<widgets::DBLookupCombo>(u"groupFilterCombo"_s, u"GRUP_ID"_s, db.clients.groups,
                                                             u"MUVEKKLI_GRUP"_s);
    queryButton_ = queryButton();

    // Two rows, so no editor is squeezed under another's caption.
    QHBoxLayout* first = filterPanel();
    QHBoxLayout* second = secondFilterRow();
    addFilterEditor(first, staffFilterCombo_, u"Personel"_s, 160);
    addFilterEditor(first, fileNumberFilterEdit_, u"Dosya No"_s, 110);
    // The closed-file filter is added with no caption.
    addFilterEditor(first, closedFilterCombo_, QString(), 75);
    first->addWidget(queryButton_);
    addPageButtons(first, true, true);
    addFilterEditor(second, nameFilterEdit_, u"Adı/Ünvanı "_s, 200);
    addFilterEditor(second, groupFilterCombo_, u"Grup Adı"_s, 160);
    second->addStretch();
    // The keyboard order differs from the layout: name and group come before the query button. The
    // closed combo and the page buttons, found by their object names, come after it.
    kit::setKeyboardOrder({staffFilterCombo_, fileNumberFilterEdit_, nameFilterEdit_, groupFilterCombo_, queryButton_,
                           closedFilterCombo_, findChild<QPushButton*>(u"backButton"_s),
                           findChild<QPushButton*>(u"forwardButton"_s)});

    // addRecordButtons returns the "new" button, which enterTab gives focus to.
    newButton_ = addRecordButtons();
    deleteButton_ = actionButton(u"deleteButton"_s, u"Sil"_s, true);
    searchButton_ = actionButton(u"searchButton"_s, u"Kayıt Ara"_s, true);
    balanceDetailButton_ = actionButton(u"balanceDetailButton"_s, u"Bakiye Detay"_s, true);
    actionStrip()->addStretch();
    exportButton_ = actionButton(u"exportButton"_s, u"Excel'e Aktar"_s, false);

    caseFilesGrid_ = new grid::DataGrid(this);
    caseFilesGrid_->setObjectName(u"caseFilesGrid"_s);
    caseFilesGrid_->setColumns(caseFileColumns());
    caseFilesGrid_->setDataset(db.caseFiles.list);
    setListGrid(caseFilesGrid_);
    body()->addWidget(caseFilesGrid_, 1);
    // The totals bar is tied to the grid and placed below it; the grid takes the spare height
    // (stretch 1).
    totalsBar_ = new kit::AmountTotalsBar(caseFilesGrid_, AmountColumns, this);
    body()->addWidget(totalsBar_);

    connect(queryButton_, &QPushButton::clicked, this, &CaseFilesPage::runQuery);
    connect(deleteButton_, &QPushButton::clicked, this, &CaseFilesPage::deleteCaseFile);
    connect(searchButton_, &QPushButton::clicked, this, &CaseFilesPage::searchRecord);
    connect(balanceDetailButton_, &QPushButton::clicked, this, &CaseFilesPage::showBalanceDetail);
    connect(exportButton_, &QPushButton::clicked, this, &CaseFilesPage::exportToExcel);
    connect(caseFilesGrid_, &grid::DataGrid::rowDoubleClicked, this, &CaseFilesPage::onRowDoubleClicked);
}

fb::Dataset* CaseFilesPage::listDataset() const
{
    return db().caseFiles.list;
}

void CaseFilesPage::enterTab()
{
    openFilterRecord(true);
    runQuery();
    newButton_->setFocus();
}

void CaseFilesPage::runQuery()
{
    caseFilesGrid_->clearFilters();
    fb::Dataset& filter = filterRecord();
    if (!filter.isOpen()) // the tab was left; the panel starts afresh
        filter.open();
    filter.refresh(); // writes a pending edit of the filter record
    auto text = [&](const QString& field) { return filter.field(field).asString(); };
    const fb::Field staff = filter.field(u"PERSONEL"_s);
    data::CaseFileFilter query;
    query.clientNameFragment = text(u"UNVANI"_s);
    query.fileNumberFragment = text(u"DOSYA_NO"_s);
    query.groupId = text(u"GRUP_ID"_s);
    // A null PERSONEL becomes an empty string, the same as no choice; the other fields are read as
    // strings as they stand.
    query.staffId = staff.isNull() ? QString() : staff.asString();
    query.closed = text(u"KAPANDI"_s);
    // The list is reopened from the SQL built out of `query`, loading all its rows at once.
    db().caseFiles.list->openFrom(data::caseFileList(*db().database, query), fb::Dataset::Loading::AllAtOnce);
}

void CaseFilesPage::openRecord(kit::RecordMode mode, qint64 key)
{
    CaseFileDialog::open(this, db(), mode, key);
}

void CaseFilesPage::editCaseFile()
{
    // Only a key returned by focusedKey opens the edit dialog; the message is handed to focusedKey
    // for the case where there is none.
    if (const auto key = focusedKey(u"Kayıt bulunumadı !"_s))
        openRecord(kit::RecordMode::Edit, *key);
}

void CaseFilesPage::deleteCaseFile()
{
    // The shared delete gets the word "dosya" and a query over the DOSYA_HAREKET rows whose
    // dosya_ID is the :ID parameter.
    deleteFocusedRow(u"dosya"_s, u"Select * from DOSYA_HAREKET where  dosya_ID = :ID"_s);
}

void CaseFilesPage::searchRecord()
{
    grid::startRecordSearch(caseFilesGrid_, FileNumberColumn);
}

void CaseFilesPage::showBalanceDetail()
{
    // An empty message is passed, and SP_DOSYA_DETAY is given the focused file's key.
    if (const auto id = focusedKey(QString()))
        kit::TotalsDialog::openBalanceDetail(this, db(), u"SP_DOSYA_DETAY"_s, *id);
}

void CaseFilesPage::exportToExcel()
{
    grid::exportToExcel(caseFilesGrid_, this);
}

void CaseFilesPage::onRowDoubleClicked()
{
    fb::Dataset* list = db().caseFiles.list;
    // A double click on a closed or empty list is ignored.
    if (!list->isOpen() || list->isEmpty())
        return;
    const QString number = list->field(u"DOSYA_NO"_s).asString();
    // An empty DOSYA_NO opens the file in edit mode; any other number goes out with
    // movementsRequested.
    if (number.isEmpty())
        editCaseFile();
    else
        emit movementsRequested(number);
}

} // namespace casefiles
