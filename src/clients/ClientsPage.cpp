/*
 * Builds the clients tab on top of kit::ListPage: a filter panel whose editors write into the
 * shared filter record, a strip of action buttons, and a grid showing db.clients.list. The
 * constructor wires each button to a slot. runQuery reads the filter record's UNVANI and GRUP_ID
 * fields back and reopens the list dataset from data::clientList with them. enterTab opens the
 * filter record and runs that query before focusing the new-record button. A double click on a row
 * either emits caseFilesRequested with the client's name or opens the edit dialog.
 */
#include "clients/ClientsPage.h"
#include "clients/ClientDialog.h"
#include "clients/ClientImportDialog.h"

#include "data/FirmDatabase.h"
#include "data/ListSql.h"
#include "kit/TotalsDialog.h"

#include "fb/Dataset.h"
#include "grid/DataGrid.h"
#include "grid/GridOperations.h"
#include "widgets/DBLookupCombo.h"
#include "widgets/DBTextEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace clients {

namespace {

// Plain columns are given as id, caption, dataset field and width, with the remaining GridColumn
// members at their defaults. The field must match a column name of the list's rows: the group
// column reads MUVEKKLI_GRUP, which is how the group table's name column is spelt.
QList<grid::GridColumn> clientColumns()
{
    using grid::Band;
    using grid::ColumnKind;
    // All three amount columns share width 85, the right fixed band and the Amount kind. Only id,
    // caption, field and text colour differ.
    auto amount = [](const char* id, const QString& caption, const char* field, QColor color) {
        return grid::GridColumn{QString::fromLatin1(id), caption, QString::fromLatin1(field), 85, Band::FixedRight,
                                ColumnKind::Amount, color};
    };
    return {
        {u"G1Unvani"_s, u"Adı/Ünvanı"_s, u"ADI_UNVANI"_s, 209},
        {u"G1Grup"_s, u"Müvekkil Grup"_s, u"MUVEKKLI_GRUP"_s, 150},
        {u"TEL"_s, u"Telefon 1"_s, u"TEL"_s, 85},
        {u"GSM"_s, u"Gsm No"_s, u"GSM"_s, 85},
        {u"TC_NO"_s, u"TC No"_s, u"TC_NO"_s, 96},
        {u"OZEL_ALAN"_s, u"Özel Alan"_s, u"OZEL_ALAN"_s, 150},
        {u"VERGI_DAIRESI"_s, u"Vergi Dairesi"_s, u"VERGI_DAIRESI"_s, 150},
        {u"VERGI_NO"_s, u"Vergi No"_s, u"VERGI_NO"_s, 110},
        amount("BORCU", u"Borcu"_s, "BORCU", Qt::red),
        amount("ALACAGI", u"Alacağı"_s, "ALACAGI", Qt::blue),
        amount("BAKIYE", u"Bakiye"_s, "BAKIYE", QColor(0x00, 0x80, 0x00)),
    };
}

} // namespace

ClientsPage::ClientsPage(const data::RegistryDatabase& registry, data::FirmDatabase& db, fb::Dataset& filterRecord,
                         QWidget* parent)
    : kit::ListPage(u"clientsPage"_s, u"MÜVEKKİLLER"_s, registry, db, filterRecord, parent)
{
    // The filter editors are bound to fields of the filter record, not to the list, so runQuery
    // must read UNVANI and GRUP_ID back from that record. The group combo looks its values up in
    // db.clients.groups and shows MUVEKKLI_GRUP.
    nameFilterEdit_ = filterEditor<widgets::DBTextEdit>(u"nameFilterEdit"_s, u"UNVANI"_s);
    groupFilterCombo_ = filterLookup<widgets::DBLookupCombo>(u"groupFilterCombo"_s, u"GRUP_ID"_s, db.clients.groups,
                                                             u"MUVEKKLI_GRUP"_s);
    queryButton_ = queryButton();
    addFilterEditor(filterPanel(), nameFilterEdit_, u"Adı/Ünvanı "_s, 200);
    addFilterEditor(filterPanel(), groupFilterCombo_, u"Grup Adı"_s, 180);
    filterPanel()->addWidget(queryButton_);
    addPageButtons(filterPanel(), false, true);

    newButton_ = addRecordButtons();
    deleteButton_ = actionButton(u"deleteButton"_s, u"Sil"_s, true);
    searchButton_ = actionButton(u"searchButton"_s, u"Kayıt Ara"_s, true);
    balanceDetailButton_ = actionButton(u"balanceDetailButton"_s, u"Bakiye Detay"_s, true);
    // The stretch pushes the import and export buttons to the far end of the strip, away from the
    // record buttons.
    actionStrip()->addStretch();
    importButton_ = actionButton(u"importButton"_s, u"<< Excel'den Aktar"_s, false);
    exportButton_ = actionButton(u"exportButton"_s, u"Excel'e Aktar"_s, false);

    clientsGrid_ = new grid::DataGrid(this);
    clientsGrid_->setObjectName(u"clientsGrid"_s);
    clientsGrid_->setColumns(clientColumns());
    clientsGrid_->setDataset(db.clients.list);
    setListGrid(clientsGrid_);
    body()->addWidget(clientsGrid_, 1);

    connect(queryButton_, &QPushButton::clicked, this, &ClientsPage::runQuery);
    connect(deleteButton_, &QPushButton::clicked, this, &ClientsPage::deleteClient);
    connect(searchButton_, &QPushButton::clicked, this, &ClientsPage::searchRecord);
    connect(balanceDetailButton_, &QPushButton::clicked, this, &ClientsPage::showBalanceDetail);
    connect(importButton_, &QPushButton::clicked, this, &ClientsPage::importClients);
    connect(exportButton_, &QPushButton::clicked, this, &ClientsPage::exportToExcel);
    connect(clientsGrid_, &grid::DataGrid::rowDoubleClicked, this, &ClientsPage::onRowDoubleClicked);
}

// This is the same dataset the grid is bound to, so the base class and the grid act on the same
// rows.
fb::Dataset* ClientsPage::listDataset() const
{
    return db().clients.list;
}

void ClientsPage::enterTab()
{
    openFilterRecord(false);
    runQuery();
    newButton_->setFocus();
}

void ClientsPage::runQuery()
{
    // Grid-level filters are cleared first, so they cannot hide rows of the new result.
    clientsGrid_->clearFilters();
    fb::Dataset& filter = filterRecord();
    if (!filter.isOpen()) // the tab was left; the panel starts afresh
        filter.open();
    filter.refresh(); // writes a pending edit of the filter record
    const QString name = filter.field(u"UNVANI"_s).asString();
    const QString group = filter.field(u"GRUP_ID"_s).asString();
    // The whole result is loaded at once, and an empty name or group is passed through as it is.
    db().clients.list->openFrom(data::clientList(*db().database, name, group), fb::Dataset::Loading::AllAtOnce);
}

void ClientsPage::openRecord(kit::RecordMode mode, qint64 key)
{
    ClientDialog::open(this, db(), mode, key);
}

void ClientsPage::editClient()
{
    // Edits only when focusedKey yields a key. The message passed is the one meant for the case
    // with no key.
    if (const auto key = focusedKey(u"Kayıt bulunumadı !"_s))
        openRecord(kit::RecordMode::Edit, *key);
}

// The check query binds :ID once, as an integer, through the one-row rdb$database subselect. It
// yields a row exactly when a case file in dosya or a movement in dosya_hareket still refers to
// the client.
void ClientsPage::deleteClient()
{
    // A movement booked without a case file also keeps its client.
    deleteFocusedRow(u"MUVEKKIL"_s, u"select 1 from (select cast(:ID as integer) as id from rdb$database) client "
                                    u"where exists (select 1 from dosya where muvekkil_id = client.id) "
                                    u"or exists (select 1 from dosya_hareket where muvekkil_id = client.id)"_s);
}

void ClientsPage::searchRecord()
{
    grid::startRecordSearch(clientsGrid_, u"G1Unvani"_s);
}

void ClientsPage::showBalanceDetail()
{
    // An empty message is passed, and the SP_GENEL_DETAY procedure is given the focused client's
    // id.
    if (const auto id = focusedKey(QString()))
        kit::TotalsDialog::openBalanceDetail(this, db(), u"SP_GENEL_DETAY"_s, *id);
}

void ClientsPage::importClients()
{
    fb::Dataset* list = db().clients.list;
    if (ClientImportDialog::open(this, db()) && list->isOpen())
        list->refresh(); // the new clients under the current query
}

void ClientsPage::exportToExcel()
{
    grid::exportToExcel(clientsGrid_, this);
}

void ClientsPage::onRowDoubleClicked()
{
    fb::Dataset* list = db().clients.list;
    // Without an open, non-empty list there is no current row to read a name from.
    if (!list->isOpen() || list->isEmpty())
        return;
    const QString name = list->field(u"ADI_UNVANI"_s).asString();
    // A row with an empty name cannot select case files by name, so the edit dialog is opened
    // instead.
    if (name.isEmpty())
        editClient();
    else
        emit caseFilesRequested(name);
}

} // namespace clients
