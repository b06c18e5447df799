/*
 * Shows one reference list in a grid edited in place, whose rows come from the list's dataset
 * through ReferenceTableModel. Every change is posted to the dataset at once and waits in its
 * transaction. "Kaydet" commits and "İptal", Esc or closing rolls back; both keep the transaction
 * and refresh the dataset. Before a cell editor opens, its row is made current and locked.
 * Deleting first counts the rows in the definition's usedBy tables, and a row added from the
 * keyboard is dropped again if the grid loses focus before a name is typed.
 */
#include "references/ReferenceListDialog.h"
#include "references/ReferenceTable.h"
#include "references/ReferenceTableModel.h"

#include "data/FirmDatabase.h"
#include "kit/DebitCreditIcons.h"
#include "kit/RecordLock.h"
#include "fb/Dataset.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using widgets::MessageBox;

namespace references {

namespace {

// "Borçlandır" / "Alacakdır" with their pictures, storing 1 / 2.
class DebitCreditDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The combo's item data 1 and 2 are the stored codes; the model shows the same words for
    // display.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* combo = new QComboBox(parent);
        combo->addItem(kit::debitCreditIcon(kit::DebitCreditPicture::Debit), u"Borçlandır"_s, 1);
        combo->addItem(kit::debitCreditIcon(kit::DebitCreditPicture::Credit), u"Alacakdır"_s, 2);
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* combo = static_cast<QComboBox*>(editor);
        // A null field reads as code 0, which findData does not find, so the combo opens with no
        // item chosen.
        combo->setCurrentIndex(combo->findData(index.data(Qt::EditRole).toInt()));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* combo = static_cast<QComboBox*>(editor);
        // With no item chosen nothing is written, so opening and leaving an empty cell keeps it
        // null.
        if (combo->currentIndex() >= 0)
            model->setData(index, combo->currentData(), Qt::EditRole);
    }
};

} // namespace

void ReferenceListDialog::open(QWidget* parent, data::FirmDatabase& db, ReferenceList list, kit::OpenedFrom from)
{
    // The dialog has WA_DeleteOnClose, so nothing here holds it after exec returns.
    auto* dialog = new ReferenceListDialog(ReferenceListDefinition::of(list, db), from, parent);
    dialog->exec();
}

ReferenceListDialog::ReferenceListDialog(const ReferenceListDefinition& definition, kit::OpenedFrom from,
                                         QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), definition_(definition),
      dataset_(definition.dataset)
{
    const ReferenceListDefinition& list = definition;
    setObjectName(list.objectName);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(list.caption);
    // Opened from a record window, the dialog keeps an fb::NestedTransaction built on the
    // dataset's transaction for as long as it lives; opened from the menu, it does not.
    if (from == kit::OpenedFrom::RecordWindow)
        ownTransaction_.emplace(dataset_->transaction());

    // The key column is always first and hidden and the name second and stretched; the
    // debit/credit column, when present, is third, which the delegate and fixed width below rely
    // on.
    QList<ReferenceTableModel::Column> columns{{u"Kodu"_s, u"ID"_s, ReferenceTableModel::Kind::Key},
                                               {list.nameCaption, list.nameField, ReferenceTableModel::Kind::Name}};
    if (list.debitCredit)
        columns.append({u"İşlem Borç/Alacak"_s, u"BORC_ALACAK"_s, ReferenceTableModel::Kind::DebitCredit});
    model_ = new ReferenceTableModel(dataset_, columns, this);

    entriesTable_ = new ReferenceTable(this);
    entriesTable_->setObjectName(u"entriesTable"_s);
    entriesTable_->setModel(model_);
    entriesTable_->setColumnHidden(0, true);
    entriesTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    entriesTable_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are browsed until the user starts an edit on purpose: a key typed on a cell, F2 or a
    // double click. Opening a cell on every move let the first key press replace an entry.
    entriesTable_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::AnyKeyPressed);
    entriesTable_->setTabKeyNavigation(true);
    entriesTable_->setSortingEnabled(true);
    // Column 0 is the hidden key, so the grid starts in ID order.
    entriesTable_->sortByColumn(0, Qt::AscendingOrder);
    entriesTable_->verticalHeader()->hide();
    entriesTable_->verticalHeader()->setDefaultSectionSize(22);
    entriesTable_->horizontalHeader()->setFixedHeight(23);
    entriesTable_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    entriesTable_->setAlternatingRowColors(true);
    QPalette palette = entriesTable_->palette();
    // Alternate rows take the tooltip background colour.
    palette.setColor(QPalette::AlternateBase, QToolTip::palette().color(QPalette::ToolTipBase));
    entriesTable_->setPalette(palette);
    if (list.debitCredit) {
        entriesTable_->setItemDelegateForColumn(2, new DebitCreditDelegate(entriesTable_));
        // Wide enough for its whole caption, with the sort mark and the margins of the style.
        QHeaderView* header = entriesTable_->horizontalHeader();
        header->setSectionResizeMode(2, QHeaderView::Fixed);
        // 93 pixels is the least width; a wider size hint from the header wins.
        entriesTable_->setColumnWidth(2, std::max(93, header->sectionSizeHint(2)));
    }
    // Before a row is changed it is locked and re-read, so no other workstation changes it meanwhile
    // and nothing is written over what another workstation saved after the list was read.
    entriesTable_->editAllowed = [this](const QModelIndex& index) {
        // The view row is mapped back to the dataset row, because sorting makes the two differ; a
        // false from the lock keeps the row browsed.
        dataset_->setCurrentRow(model_->datasetRow(index.row()));
        return kit::lockCurrentRowOrWarn(this, *dataset_);
    };
    // A row added with Insert or Down and left empty is dropped when the focus leaves the grid.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        auto inGrid = [this](QWidget* w) { return w && (w == entriesTable_ || entriesTable_->isAncestorOf(w)); };
        // A move inside the grid, such as into a cell editor (a descendant), does not count as
        // leaving it.
        if (inGrid(old) && !inGrid(now))
            dropUntouchedKeyboardRow();
    });
    connect(entriesTable_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                const int row = model_->datasetRow(current.row());
                // Skipped while addRow runs and for an index with no row (-1), so the dataset
                // stays on the new record.
                if (row >= 0 && !addingRow_)
                    dataset_->setCurrentRow(row);
            });
    if (list.keyboardRows) {
        connect(entriesTable_, &ReferenceTable::insertPressed, this, [this] {
            addRow();
            // The new record is current after addRow, so its ID is kept to drop it later if
            // nothing is typed into it.
            keyboardRow_ = dataset_->field(u"ID"_s).asInt64();
        });
        connect(entriesTable_, &ReferenceTable::downPastEnd, this, [this] {
            addRow();
            keyboardRow_ = dataset_->field(u"ID"_s).asInt64();
        });
        connect(entriesTable_, &ReferenceTable::deletePressed, this, [this] {
            // An empty list has nothing to delete, so no question is asked.
            if (dataset_->isEmpty())
                return;
            if (MessageBox::show(this, u"Kayıt Silinsin mi?"_s, u"Onay"_s, MessageBox::Icon::Question,
                                 MessageBox::Yes | MessageBox::No) == MessageBox::Yes)
                deleteFocusedRow();
        });
    }

    countLabel_ = new QLabel(this);
    countLabel_->setObjectName(u"countLabel"_s);
    countLabel_->setAlignment(Qt::AlignCenter);
    countLabel_->setFrameShape(QFrame::StyledPanel);
    // The model answers every insert and removal with a reset, so the count follows each change.
    connect(model_, &QAbstractItemModel::modelReset, this, &ReferenceListDialog::updateCount);
    connect(model_, &QAbstractItemModel::rowsInserted, this, &ReferenceListDialog::updateCount);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, &ReferenceListDialog::updateCount);

    auto button = [this](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        // Not auto-default, so Enter pressed in the grid moves between cells instead of pressing a
        // button.
        b->setAutoDefault(false);
        return b;
    };
    addButton_ = button(u"addButton"_s, u"Kayıt Ekle"_s);
    deleteButton_ = button(u"deleteButton"_s, u"Kayıt Sil"_s);
    saveButton_ = button(u"saveButton"_s, u"Kaydet"_s);
    cancelButton_ = button(u"cancelButton"_s, u"İptal"_s);
    connect(addButton_, &QPushButton::clicked, this, &ReferenceListDialog::addEntry);
    connect(deleteButton_, &QPushButton::clicked, this, &ReferenceListDialog::deleteEntry);
    connect(saveButton_, &QPushButton::clicked, this, &ReferenceListDialog::save);
    connect(cancelButton_, &QPushButton::clicked, this, &ReferenceListDialog::cancel);

    auto* strip = new QHBoxLayout;
    strip->addWidget(addButton_);
    strip->addWidget(deleteButton_);
    strip->addStretch();
    strip->addWidget(saveButton_);
    strip->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(entriesTable_, 1);
    layout->addWidget(countLabel_);
    layout->addLayout(strip);
    // Wider when the debit/credit column is shown.
    resize(list.debitCredit ? 460 : 380, 420);
    updateCount();
}

ReferenceListDialog::~ReferenceListDialog()
{
    // Closing moves the focus; the half-destroyed editor must not hear of it.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void ReferenceListDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!shown_) {
        shown_ = true;
        // The dataset is opened only on the first show, once the window is visible; later shows
        // leave it as it is.
        dataset_->open();
    }
}

void ReferenceListDialog::updateCount()
{
    countLabel_->setText(QString::number(model_->rowCount()));
}

void ReferenceListDialog::focusNameCell(int datasetRow)
{
    // The dataset row is mapped to where the current sort shows it; edit() goes through
    // ReferenceTable's editAllowed, which locks the row.
    const QModelIndex cell = model_->index(model_->viewRow(datasetRow), model_->columnOf(ReferenceTableModel::Kind::Name));
    entriesTable_->setFocus();
    entriesTable_->setCurrentIndex(cell);
    entriesTable_->edit(cell);
}

void ReferenceListDialog::addRow()
{
    // Makes sure the dataset is open before a record is appended.
    dataset_->open();
    {
        // The grid is rebuilt while the row is added; its passing current row must not move
        // the dataset away from the new record.
        const QScopedValueRollback guard(addingRow_, true);
        dataset_->last();
        dataset_->append();
        dataset_->post(); // the empty entry is written at once, committed by "Kaydet"
    }
    // Called after the guard is released, so the grid's current row once more moves the dataset.
    focusNameCell(dataset_->currentRow());
}

void ReferenceListDialog::addEntry()
{
    addRow();
}

QString ReferenceListDialog::usesOfFocusedEntry()
{
    // The counts run in the dataset's own transaction, so uses posted there and not yet saved
    // count as well. For example, a staff entry named in 3 case files and 2 movements gives "3
    // dosya, 2 hesap işlemi".
    const qint64 id = dataset_->field(u"ID"_s).asInt64();
    QStringList uses;
    for (const ReferenceListDefinition::Use& use : definition_.usedBy) {
        fb::Statement count(dataset_->database(), dataset_->transaction());
        // The table and column names come from the definition; only the ID is a parameter.
        count.setSql(u"select count(*) from %1 where %2 = ?"_s.arg(use.table, use.column));
        count.setParam(0, id);
        count.execute();
        count.fetch();
        if (const qint64 n = count.value(0).toLongLong(); n > 0)
            uses << u"%1 %2"_s.arg(n).arg(use.what);
    }
    return uses.join(u", "_s);
}

void ReferenceListDialog::deleteFocusedRow()
{
    // An entry still in use is kept, so no client, case file or movement points nowhere.
    if (const QString uses = usesOfFocusedEntry(); !uses.isEmpty()) {
        MessageBox::warning(this, u"Bu kayıt kullanıldığı için silinemez !\nKullanıldığı yerler: %1."_s.arg(uses));
        return;
    }
    dataset_->remove();
    // The dataset is refreshed after the removal, so the grid and the count show the list as it
    // now stands.
    dataset_->refresh();
    entriesTable_->setFocus();
}

void ReferenceListDialog::deleteEntry()
{
    // Opened first, so the emptiness check sees the loaded rows.
    dataset_->open();
    if (dataset_->isEmpty()) {
        MessageBox::warning(this, u"Silinecek kayıt bulunamadı !"_s);
        return;
    }
    if (!MessageBox::confirm(this, u"Seçili kaydı silmek istiyor musunuz?"_s))
        return;
    deleteFocusedRow();
}

void ReferenceListDialog::save()
{
    entriesTable_->commitOpenEditor(); // a name still being typed is stored first
    // Ends any edit or insert still in progress before the commit.
    dataset_->checkBrowseMode();
    // A retaining commit keeps the transaction open, so the dataset can be refreshed and used
    // after this window.
    dataset_->transaction()->commitRetaining();
    dataset_->refresh();
    // Marks that the window has ended, so a later reject() does not roll back what was just
    // committed.
    closing_ = true;
    accept();
}

void ReferenceListDialog::cancel()
{
    dataset_->cancel();
    // Rolls back everything posted since the last commit and keeps the transaction open.
    dataset_->transaction()->rollbackRetaining();
    dataset_->refresh();
    closing_ = true;
    QDialog::reject();
}

void ReferenceListDialog::reject()
{
    // Esc (or any other way of closing) is "İptal": nothing is left pending in the transaction.
    if (!closing_)
        cancel();
}

void ReferenceListDialog::dropUntouchedKeyboardRow()
{
    // Nothing was added from the keyboard, or that row was already handled.
    if (!keyboardRow_)
        return;
    const qint64 id = *keyboardRow_;
    // Cleared first, so the row is judged only once, whether it is dropped or kept.
    keyboardRow_.reset();
    // Example: Insert adds ID 17 and the user clicks a button without typing. Record 17 is found
    // with a null name and removed. If a name was typed, or 17 is no longer there, the earlier
    // current row is restored.
    const int keep = dataset_->currentRow();
    if (dataset_->locateKey(id) && dataset_->field(definition_.nameField).isNull())
        dataset_->remove();
    else
        dataset_->setCurrentRow(keep);
}


} // namespace references
