#include "ClientsPage.h"
#include "CariKart.h"

#include "DataModule.h"
#include "ListSql.h"
#include "Toplam.h"
#include "Yetki.h"

#include "fb/Dataset.h"
#include "grid/DataGrid.h"
#include "grid/GridLayoutStore.h"
#include "grid/GridOperations.h"
#include "widgets/Caption.h"
#include "widgets/DBLookupCombo.h"
#include "widgets/DBTextEdit.h"
#include "widgets/MessageBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using widgets::MessageBox;

namespace clients {

namespace {

data::TFrm_DataModule& dm() { return *data::Frm_DataModule; }

QList<grid::GridColumn> clientColumns()
{
    using grid::Band;
    using grid::ColumnKind;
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

ClientsPage::ClientsPage(fb::Dataset* query, QWidget* parent)
    : app::ListPage(u"tb_muvekkil"_s, u"MÜVEKKİLLER"_s, query, parent)
{
    ed2 = new widgets::DBTextEdit(this);
    ed2->setObjectName(u"ed2"_s);
    ed2->bind(query, u"UNVANI"_s);
    ed2->setMinimumWidth(200);
    ed3 = new widgets::DBLookupCombo(this);
    ed3->setObjectName(u"ed3"_s);
    ed3->setListSource(dm().Tbl_Muvekkil_Grup, u"ID"_s, u"MUVEKKLI_GRUP"_s);
    ed3->bind(query, u"GRUP_ID"_s);
    ed3->setMinimumWidth(180);
    cxButton1 = new QPushButton(u"Sorgula"_s, this);
    cxButton1->setObjectName(u"cxButton1"_s);
    queryPanel()->addWidget(widgets::captionFor(ed2, u"Adı/Ünvanı "_s, this));
    queryPanel()->addWidget(ed2);
    queryPanel()->addWidget(widgets::captionFor(ed3, u"Grup Adı"_s, this));
    queryPanel()->addWidget(ed3);
    queryPanel()->addWidget(cxButton1);
    addPageButtons(queryPanel(), "cxButton40", false, "cxButton41", true);

    cxButton7 = actionButton("cxButton7", u"Yeni"_s, true);
    cxButton36 = actionButton("cxButton36", u"Kopyala"_s, false);
    cxButton2 = actionButton("cxButton2", u"Düzenle"_s, false);
    cxButton3 = actionButton("cxButton3", u"İncele"_s, false);
    cxButton4 = actionButton("cxButton4", u"Sil"_s, true);
    cxButton22 = actionButton("cxButton22", u"Kayıt Ara"_s, true);
    cxButton20 = actionButton("cxButton20", u"Bakiye Detay"_s, true);
    actionStrip()->addStretch();
    cxButton35 = actionButton("cxButton35", u"<< Excel'den Aktar"_s, false);
    cxButton35->setEnabled(false); // the client import comes with its own window
    cxButton26 = actionButton("cxButton26", u"Excel'e Aktar"_s, false);

    cxGrid1 = new grid::DataGrid(this);
    cxGrid1->setObjectName(u"cxGrid1"_s);
    cxGrid1->setColumns(clientColumns());
    cxGrid1->setDataset(dm().Tbl_Muvekkil_Liste);
    body()->addWidget(cxGrid1, 1);

    connect(cxButton1, &QPushButton::clicked, this, &ClientsPage::cxButton1Click);
    connect(cxButton7, &QPushButton::clicked, this, &ClientsPage::cxButton7Click);
    connect(cxButton36, &QPushButton::clicked, this, &ClientsPage::cxButton36Click);
    connect(cxButton2, &QPushButton::clicked, this, &ClientsPage::cxButton2Click);
    connect(cxButton3, &QPushButton::clicked, this, &ClientsPage::cxButton3Click);
    connect(cxButton4, &QPushButton::clicked, this, &ClientsPage::cxButton4Click);
    connect(cxButton22, &QPushButton::clicked, this, &ClientsPage::cxButton22Click);
    connect(cxButton20, &QPushButton::clicked, this, &ClientsPage::cxButton20Click);
    connect(cxButton26, &QPushButton::clicked, this, &ClientsPage::cxButton26Click);
    connect(cxGrid1, &grid::DataGrid::rowDoubleClicked, this, &ClientsPage::cxGridDBBandedTableView1DblClick);
}

fb::Dataset* ClientsPage::listDataset() const
{
    return data::Frm_DataModule ? data::Frm_DataModule->Tbl_Muvekkil_Liste : nullptr;
}

void ClientsPage::restoreGridLayout(const QString& file) { grid::restoreGridLayout(*cxGrid1, file); }
void ClientsPage::saveGridLayout(const QString& file) { grid::saveGridLayout(*cxGrid1, file); }
void ClientsPage::clearGridFilters() { cxGrid1->clearFilters(); }

void ClientsPage::enterTab()
{
    openQueryRecord(false);
    cxButton1Click();
    cxButton7->setFocus();
}

void ClientsPage::cxButton1Click()
{
    cxGrid1->clearFilters();
    if (!query()->isOpen()) { // the tab was left; the panel starts afresh
        query()->open();
    }
    query()->refresh(); // writes a pending edit of the query record
    const QString name = query()->field(u"UNVANI"_s).asString();
    const QString group = query()->field(u"GRUP_ID"_s).asString();
    dm().Tbl_Muvekkil_Liste->replaceSelect(data::clientListQuery(name, group));
}

std::optional<qint64> ClientsPage::focusedClient(const QString& emptyMessage)
{
    fb::Dataset* list = dm().Tbl_Muvekkil_Liste;
    if (!list->isOpen())
        return std::nullopt;
    if (list->isEmpty()) {
        if (!emptyMessage.isEmpty())
            MessageBox::information(this, emptyMessage);
        return std::nullopt;
    }
    return list->field(u"ID"_s).asInt64();
}

void ClientsPage::openCard(app::CardMode mode, const QString& emptyMessage)
{
    if (const auto id = focusedClient(emptyMessage))
        ShowCariKart(this, mode, *id);
}

void ClientsPage::cxButton7Click() { ShowCariKart(this, app::CardMode::cmNew); }
void ClientsPage::cxButton36Click() { openCard(app::CardMode::cmCopy, u"Kayıt bulunamadı !"_s); }
void ClientsPage::cxButton2Click() { openCard(app::CardMode::cmEdit, u"Kayıt bulunumadı !"_s); }
void ClientsPage::cxButton3Click() { openCard(app::CardMode::cmView, u"Kayıt bulunumadı !"_s); }

void ClientsPage::cxButton4Click()
{
    if (!app::CheckAdministrator(this))
        return;
    const auto id = focusedClient(u"Kayıt bulunumadı !"_s);
    if (!id)
        return;
    fb::Statement* check = dm().Tbl_Tmp;
    check->close();
    check->setSql(u"Select * from DOSYA where  MUVEKKIL_ID = :ID"_s);
    check->setParam(0, *id);
    check->execute();
    const bool hasCaseFiles = check->fetch();
    check->close();
    if (hasCaseFiles) {
        MessageBox::information(this, u"İşlem gören kayıt silinemez !\r\nÖncelikle işlemleri siliniz."_s);
        return;
    }
    if (!MessageBox::confirm(this, u"Seçili kaydı silmek istiyor musunuz ?"_s))
        return;
    fb::Statement* del = dm().Tbl_Genel;
    dm().IBTransaction1->start();
    del->close();
    del->setSql(u" delete from MUVEKKIL where ID =:p1"_s);
    del->setParam(0, *id);
    del->execute();
    dm().IBTransaction1->commitRetaining();
    del->close();
    dm().Tbl_Muvekkil_Liste->refresh();
}

void ClientsPage::cxButton22Click()
{
    grid::StartRecordSearch(cxGrid1, u"G1Unvani"_s);
}

void ClientsPage::cxButton20Click()
{
    if (const auto id = focusedClient(QString()))
        movements::ShowBalanceDetail(this, u"SP_GENEL_DETAY"_s, *id);
}

void ClientsPage::cxButton26Click()
{
    grid::ExportGridToXls(cxGrid1, this);
}

void ClientsPage::cxGridDBBandedTableView1DblClick()
{
    fb::Dataset* list = dm().Tbl_Muvekkil_Liste;
    if (!list->isOpen() || list->isEmpty())
        return;
    const QString name = list->field(u"ADI_UNVANI"_s).asString();
    if (name.isEmpty())
        cxButton2Click();
    else
        emit caseFilesRequested(name);
}

} // namespace clients
