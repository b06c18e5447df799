/*
 * Lists movements in a grid with debit and credit sums, a grouping menu and a totals bar, all fed
 * by the shared movements dataset. A two-row filter panel writes to filterRecord; a query reads
 * those fields into a Filter and loads the list in slices. While the rows load, the count label is
 * updated as rows arrive and when loading ends. The title buttons reread the last N rows in a
 * single select instead. Opening, adding or double-clicking a row passes the mode and key to
 * MovementDialog. listStreamed stores doneMessage_, and onLoadingFinished uses it once loading is
 * complete.
 */
#include "movements/MovementsPage.h"
#include "movements/MovementDialog.h"

#include "data/FirmDatabase.h"
#include "data/MovementListQuery.h"
#include "data/MovementListing.h"
#include "kit/AmountTotalsBar.h"
#include "kit/DebitCreditIcons.h"
#include "kit/KeyboardOrder.h"

#include "fb/Dataset.h"
#include "grid/DataGrid.h"
#include "grid/GridOperations.h"
#include "text/TextFormat.h"
#include "widgets/BusyCursor.h"
#include "widgets/DBDateEdit.h"
#include "widgets/DBImageCombo.h"
#include "widgets/DBLookupCombo.h"
#include "widgets/DBTextEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace movements {

// Date presets get the current day through this replaceable function rather than from the clock
// directly.
std::function<QDate()> MovementsPage::today = [] { return QDate::currentDate(); };

namespace {

// The seven columns the grouping menu toggles, with their menu captions.
const QList<QPair<QString, QString>> GroupingColumns{
    {u"İşlem Tarihi"_s, u"TARIH"_s},         {u"Müvekkil"_s, u"MUVEKKIL"_s},
    {u"Dosya No"_s, u"DOSYA_NO"_s},          {u"İşlem Türü"_s, u"ISLEM_TURU1"_s},
    {u"Yapılan İşlem"_s, u"ISLEM_TURU_DETAY1"_s}, {u"Personel"_s, u"ADI_UNVANI"_s},
    {u"Mahkeme"_s, u"MAHKEME"_s}};

QList<grid::GridColumn> movementColumns()
{
    using grid::Band;
    using grid::ColumnKind;
    auto text = [](const char* field, const QString& caption, int width, Band band = Band::Main) {
        return grid::GridColumn{QString::fromLatin1(field), caption, QString::fromLatin1(field), width, band};
    };
    // Amount columns are 85 wide and summable unless switched off afterwards, which leaves only
    // BORCU and ALACAGI summed.
    auto amount = [](const char* field, const QString& caption, Band band, QColor color) {
        grid::GridColumn c{QString::fromLatin1(field), caption, QString::fromLatin1(field), 85, band,
                           ColumnKind::Amount, color};
        c.summable = true;
        return c;
    };
    grid::GridColumn date = text("TARIH", u"Tarih"_s, 75);
    date.kind = ColumnKind::Date;
    grid::GridColumn closed = text("KAPANDI", u"Dosya Kapandı"_s, 85);
    closed.kind = ColumnKind::CheckBox;
    // The header shows only a blank in the 25-wide icon column, while the full name is set as its
    // title.
    grid::GridColumn side = text("BORC_ALACAK", u" "_s, 25, Band::FixedRight);
    side.kind = ColumnKind::Icon;
    side.title = u"Borç/Alacak"_s;
    side.debitIcon = kit::debitCreditIcon(kit::DebitCreditPicture::Debit);
    side.creditIcon = kit::debitCreditIcon(kit::DebitCreditPicture::Credit);
    side.neutralIcon = kit::debitCreditIcon(kit::DebitCreditPicture::Neutral);
    // The transaction amount is not summed.
    grid::GridColumn total = amount("TUTAR", u"İşlem Tutarı"_s, Band::FixedRight, QColor());
    total.summable = false;
    // The running balance is not summed, and it is drawn in dark green.
    grid::GridColumn running = amount("YURUYEN_BAKIYE", u"Yürüyen Bakiye"_s, Band::Main, QColor(0x00, 0x80, 0x00));
    running.summable = false;
    running.visible = false; // offered in the column chooser
    return {
        date,
        text("EVRAK_NO", u"Evrak No"_s, 85),
        text("MUVEKKIL", u"Müvekkil"_s, 150),
        text("DOSYA_NO", u"Dosya No"_s, 100),
        text("ADI_UNVANI", u"Personel"_s, 150),
        text("MAHKEME", u"Mahkeme"_s, 150),
        text("KONUSU", u"Konusu"_s, 175),
        text("ODEME_SEKLI", u"Ödeme Şekli"_s, 120),
        text("ACIKLAMA", u"Açıklama"_s, 175),
        closed,
        amount("BORCU", u"Borcu"_s, Band::Main, Qt::red),
        amount("ALACAGI", u"Alacağı"_s, Band::Main, Qt::blue),
        running,
        text("ISLEM_TURU1", u"İşlem Türü"_s, 120, Band::FixedRight),
        text("ISLEM_TURU_DETAY1", u"Yapılan İşlem"_s, 120, Band::FixedRight),
        total,
        side,
    };
}

} // namespace

MovementsPage::MovementsPage(const data::RegistryDatabase& registry, data::FirmDatabase& db,
                             fb::Dataset& filterRecord, QWidget* parent)
    : kit::ListPage(u"movementsPage"_s, u"HESAP İŞLEMLERİ"_s, registry, db, filterRecord, parent)
{
    buildTitleButtons();
    buildFilterPanel();
    buildActions();

    movementsGrid_ = new grid::DataGrid(this);
    movementsGrid_->setObjectName(u"movementsGrid"_s);
    movementsGrid_->setColumns(movementColumns());
    QStringList grouping;
    // Grouping ids are handed to the grid in the same order as the menu entries.
    for (const auto& [caption, id] : GroupingColumns)
        grouping << id;
    movementsGrid_->setSummary({u"BORCU"_s, u"ALACAGI"_s}, grouping);
    movementsGrid_->setDataset(db.movements.list);
    setListGrid(movementsGrid_);
    body()->addWidget(movementsGrid_, 1);
    // The sums of the rows that pass the grid's filter, as every ledger shows them.
    body()->addWidget(new kit::AmountTotalsBar(movementsGrid_, {u"BORCU"_s, u"ALACAGI"_s}, this,
                                               kit::AmountTotalsBar::Placement::Captioned));
    connect(movementsGrid_, &grid::DataGrid::rowDoubleClicked, this, &MovementsPage::onRowDoubleClicked);
    // Each slice of rows that arrives refreshes the loading count.
    connect(db.movements.list, &fb::Dataset::rowsAppended, this, &MovementsPage::showLoadingCount);
    connect(db.movements.list, &fb::Dataset::loadingFinished, this, &MovementsPage::onLoadingFinished);
}

void MovementsPage::buildTitleButtons()
{
    // A count of 0 stands for all records and is loaded streamed rather than by a last-N select.
    const QList<QPair<int, QString>> lasts{{10, u"Son 10 Kayıt"_s},   {20, u"Son 20 Kayıt"_s},
                                           {50, u"Son 50 Kayıt"_s},   {100, u"Son 100 Kayıt"_s},
                                           {1000, u"Son 1.000 Kayıt"_s}, {0, u"Tüm Kayıtlar"_s}};
    for (const auto& [count, caption] : lasts) {
        auto* button = new QPushButton(caption, this);
        // Object names follow the count, for example last50Button, and the all-records button is
        // allButton.
        button->setObjectName(count ? u"last%1Button"_s.arg(count) : u"allButton"_s);
        button->setFocusPolicy(Qt::NoFocus); // the Tab key skips them
        titleBar()->addWidget(button);
        // The count is copied into the lambda, so each button lists its own number.
        connect(button, &QPushButton::clicked, this, [this, count = count] { listLast(count); });
    }
}

void MovementsPage::buildFilterPanel()
{
    staffFilterCombo_ = filterLookup<widgets::DBLookupCombo>(u"staffFilterCombo"_s, u"PERSONEL"_s,
                                                             db().references.staff, u"ADI_UNVANI"_s);
    fileNumberFilterEdit_ = filterEditor<widgets::DBTextEdit>(u"fileNumberFilterEdit"_s, u"DOSYA_NO"_s);
    closedFilterCombo_ = closedFileCombo();
    clientFilterEdit_ = filterEditor<widgets::DBTextEdit>(u"clientFilterEdit"_s, u"UNVANI"_s);
    queryButton_ = queryButton();
    typeFilterCombo_ = filterLookup<widgets::DBLookupCombo>(u"typeFilterCombo"_s, u"ISLEM_TURU"_s,
                                                            db().references.movementTypes, u"ISLEM_TURU"_s);
    // ftarih and etarih hold the start and end of the date range that a query and the date presets
    // use.
    fromDateEdit_ = filterEditor<widgets::DBDateEdit>(u"fromDateEdit"_s, u"ftarih"_s);
    toDateEdit_ = filterEditor<widgets::DBDateEdit>(u"toDateEdit"_s, u"etarih"_s);
    datePresetButton_ = new QPushButton(u"Tarih Seç"_s, this);
    datePresetButton_->setObjectName(u"datePresetButton"_s);
    auto* presets = new QMenu(datePresetButton_);
    presets->setObjectName(u"datePresetMenu"_s);
    const QList<QPair<QString, platform::DatePreset>> presetItems{
        {u"Günlük"_s, platform::DatePreset::Daily},   {u"Dünkü"_s, platform::DatePreset::Yesterday},
        {u"Haftalık"_s, platform::DatePreset::Weekly}, {u"Aylık"_s, platform::DatePreset::Monthly},
        {u"Yıllık"_s, platform::DatePreset::Yearly}};
    for (const auto& [text, preset] : presetItems)
        connect(presets->addAction(text), &QAction::triggered, this, [this, preset = preset] { applyDatePreset(preset); });
    datePresetButton_->setMenu(presets);
    clearButton_ = new QPushButton(u"Temizle"_s, this);
    clearButton_->setObjectName(u"clearButton"_s);

    // Two rows: who and which file, then what and when; the page buttons and the count at the right.
    QHBoxLayout* first = filterPanel();
    QHBoxLayout* second = secondFilterRow();
    addFilterEditor(first, staffFilterCombo_, u"Personel"_s, 140);
    addFilterEditor(first, fileNumberFilterEdit_, u"Dosya No"_s, 90);
    addFilterEditor(first, closedFilterCombo_, QString(), 75);
    addFilterEditor(first, clientFilterEdit_, u"Adı/Ünvanı "_s, 150);
    first->addWidget(queryButton_);
    // The page buttons go after the query button on the first row.
    addPageButtons(first, true, false);
    addFilterEditor(second, typeFilterCombo_, u"İşlem Türü"_s, 140);
    addFilterEditor(second, fromDateEdit_, u"Tarih"_s, 100);
    addFilterEditor(second, toDateEdit_, u"/"_s, 100);
    second->addWidget(datePresetButton_);
    second->addWidget(clearButton_);
    // The count takes only the room the editors leave, and wraps there: a long loading
    // message must not push the row's editors below their widths.
    recordCountLabel_ = new QLabel(u"Kayıt Sayısı"_s, this);
    recordCountLabel_->setObjectName(u"recordCountLabel"_s);
    recordCountLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    recordCountLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    recordCountLabel_->setWordWrap(true);
    second->addWidget(recordCountLabel_, 1);

    // The closed-file combo is laid out third but is reached last with Tab.
    kit::setKeyboardOrder({staffFilterCombo_, fileNumberFilterEdit_, clientFilterEdit_, queryButton_,
                           typeFilterCombo_, fromDateEdit_, toDateEdit_, datePresetButton_, clearButton_,
                           closedFilterCombo_});
    connect(queryButton_, &QPushButton::clicked, this, &MovementsPage::runQuery);
    connect(clearButton_, &QPushButton::clicked, this, &MovementsPage::clearFilter);
}

void MovementsPage::buildActions()
{
    newButton_ = addRecordButtons();
    deleteButton_ = actionButton(u"deleteButton"_s, u"Sil"_s, true);
    searchButton_ = actionButton(u"searchButton"_s, u"Kayıt Ara"_s, true);
    groupButton_ = actionButton(u"groupButton"_s, u"Gruplandır"_s, true);
    auto* grouping = new QMenu(groupButton_);
    grouping->setObjectName(u"groupingMenu"_s);
    for (const auto& [caption, id] : GroupingColumns)
        connect(grouping->addAction(caption), &QAction::triggered, this, [this, id = id] { toggleGrouping(id); });
    grouping->addSeparator();
    connect(grouping->addAction(u"Grup Aç"_s), &QAction::triggered, this, [this] { movementsGrid_->expandAll(); });
    connect(grouping->addAction(u"Grup Kapat"_s), &QAction::triggered, this,
            [this] { movementsGrid_->collapseAll(); });
    grouping->addSeparator();
    connect(grouping->addAction(u"Gruplama İptal"_s), &QAction::triggered, this, &MovementsPage::removeGrouping);
    groupButton_->setMenu(grouping);
    actionStrip()->addStretch();
    exportButton_ = actionButton(u"exportButton"_s, u"Excel'e Aktar"_s, false);

    connect(deleteButton_, &QPushButton::clicked, this, &MovementsPage::deleteMovement);
    connect(searchButton_, &QPushButton::clicked, this, &MovementsPage::searchRecord);
    connect(exportButton_, &QPushButton::clicked, this, &MovementsPage::exportToExcel);
}

fb::Dataset* MovementsPage::listDataset() const
{
    return db().movements.list;
}

void MovementsPage::list(const QString& sql, const QString& message)
{
    // Filters typed into the grid are cleared, so a new listing is not hidden by an old grid
    // filter.
    movementsGrid_->clearFilters();
    // A single select is done when it returns, so its message is shown up front.
    recordCountLabel_->setText(message);
    db().movements.list->replaceSelect(sql);
}

void MovementsPage::listStreamed(const data::movementlist::Filter& filter, std::function<QString(int)> doneMessage)
{
    movementsGrid_->clearFilters();
    doneMessage_ = std::move(doneMessage);
    fb::Database* database = db().database;
    // The database pointer and the filter are copied into the loader, so it still has them after
    // this call returns.
    db().movements.list->openFrom([database, filter] { return data::movementlist::streamedListing(*database, filter); },
                                  fb::Dataset::Loading::InSlices);
    // The label shows the loading count straight away, before the first slice arrives.
    showLoadingCount();
}

void MovementsPage::showLoadingCount()
{
    const fb::Dataset* list = db().movements.list;
    // Turkish grouping is used, so 12345 rows read as "12.345".
    if (list->isLoading())
        recordCountLabel_->setText(u"%1 kayıt yüklendi, yükleniyor… (Esc: durdur)"_s.arg(
            QLocale(QLocale::Turkish).toString(list->rowCount())));
}

void MovementsPage::onLoadingFinished(bool complete)
{
    const int rows = db().movements.list->rowCount();
    // A complete load shows the caller's message; a load stopped with Esc reports how many rows
    // were listed before it stopped.
    if (complete)
        recordCountLabel_->setText((doneMessage_ ? doneMessage_(rows) : QString()) + carriedInNote());
    else
        recordCountLabel_->setText(u"Yükleme durduruldu: %1 Kayıt Listelendi."_s.arg(rows) + carriedInNote());
}

QString MovementsPage::carriedInNote() const
{
    const fb::Dataset* list = db().movements.list;
    const int running = list->fieldIndex(u"YURUYEN_BAKIYE"_s);
    // There is no note when the list is empty, has no running balance column, or the first row's
    // balance is empty.
    if (list->rowCount() == 0 || running < 0 || list->rows().isNull(0, running))
        return {};
    // The first row's balance less what the row itself moved.
    qint64 carried = list->rows().integer(0, running);
    const int debit = list->fieldIndex(u"BORCU"_s), credit = list->fieldIndex(u"ALACAGI"_s);
    if (!list->rows().isNull(0, debit) && !list->rows().isNull(0, credit))
        carried -= list->rows().integer(0, debit) - list->rows().integer(0, credit);
    // A zero carry adds no text.
    return carried == 0 ? QString() : u"  Devreden: %1"_s.arg(platform::formatMoney(carried));
}

void MovementsPage::enterTab()
{
    // Entering the tab lists the last 10 rows with the flag set to true.
    list(data::movementlist::lastMovements(10, true), u"Son 10 Kayıt Listelendi."_s);
    openFilterRecord(true);
    newButton_->setFocus();
}

void MovementsPage::listLast(int count)
{
    // All records go through the streamed loader with an empty filter.
    if (count == 0)
        return listStreamed({}, [](int) { return u"Tüm Kayıtlar Listelendi."_s; });
    // For example, a count of 1000 shows "Son 1.000 Kayıt Listelendi.".
    list(data::movementlist::lastMovements(count, false),
         u"Son %1 Kayıt Listelendi."_s.arg(QLocale(QLocale::Turkish).toString(count)));
}

void MovementsPage::runQuery()
{
    fb::Dataset& filter = filterRecord();
    if (!filter.isOpen()) // the tab was left; the panel starts afresh
        openFilterRecord(true);
    filter.refresh(); // writes a value still being typed
    data::movementlist::Filter f;
    f.clientName = filter.field(u"UNVANI"_s).asString();
    f.fileNumber = filter.field(u"DOSYA_NO"_s).asString();
    f.staffKey = filter.field(u"PERSONEL"_s).asString();
    f.typeKey = filter.field(u"ISLEM_TURU"_s).asString();
    // Every filter field is copied as entered; an empty field passes an empty value or a null
    // date.
    f.closed = filter.field(u"KAPANDI"_s).asString();
    f.from = filter.field(u"ftarih"_s).asDate();
    f.to = filter.field(u"etarih"_s).asDate();
    // The row count in the message is not grouped, unlike the count shown while loading.
    listStreamed(f, [](int rows) { return u"%1 Kayıt Listelendi."_s.arg(rows); });
    newButton_->setFocus();
}

void MovementsPage::applyDatePreset(platform::DatePreset preset)
{
    fb::Dataset& filter = filterRecord();
    if (!filter.isOpen())
        openFilterRecord(true);
    // The range is computed from today(), so the presets follow whatever that function returns.
    const platform::DateRange range = platform::presetRange(preset, today());
    filter.edit();
    filter.field(u"ftarih"_s).setValue(range.from);
    filter.field(u"etarih"_s).setValue(range.to);
    // The range is posted first, because runQuery reads the dates back from the filter record.
    filter.post();
    runQuery();
}

void MovementsPage::clearFilter()
{
    // The record is closed first so that reopening it gives an empty filter.
    filterRecord().close();
    openFilterRecord(true);
}

void MovementsPage::toggleGrouping(const QString& columnId)
{
    fb::Dataset* list = db().movements.list;
    // Nothing happens on a closed or empty list.
    if (!list->isOpen() || list->isEmpty())
        return;
    if (movementsGrid_->isGrouped(columnId))
        movementsGrid_->ungroup(columnId);
    else
        movementsGrid_->groupBy(columnId, 1); // the second level, or the first when nothing is grouped
}

void MovementsPage::removeGrouping()
{
    movementsGrid_->clearGrouping();
}

void MovementsPage::deleteMovement()
{
    deleteFocusedRow(u"dosya_hareket"_s); // nothing refers to a movement
}

void MovementsPage::searchRecord()
{
    // The search runs on the document number column.
    grid::startRecordSearch(movementsGrid_, u"EVRAK_NO"_s);
}

void MovementsPage::exportToExcel()
{
    // A file of the rows loaded so far would pass for the whole listing.
    if (db().movements.list->isLoading()) {
        // The busy cursor stays up only while the remaining rows are fetched and is gone before
        // the export starts.
        const widgets::BusyCursor busy;
        db().movements.list->fetchAll();
    }
    grid::exportToExcel(movementsGrid_, this);
}

void MovementsPage::openRecord(kit::RecordMode mode, qint64 key)
{
    // The dialog gets the mode and key chosen on the page.
    MovementDialog::open(this, db(), mode, key);
}

void MovementsPage::onRowDoubleClicked()
{
    // As "Düzenle", when the list holds a row.
    if (const auto key = focusedKey(QString()))
        openRecord(kit::RecordMode::Edit, *key);
}

} // namespace movements
