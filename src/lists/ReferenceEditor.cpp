/*
 * Edits one reference list in a grid inside a modal dialog. ReferenceGrid turns keys into cell
 * moves and signals, ReferenceTableModel maps the grid's sorted rows to dataset rows, and the
 * editor adds, deletes and focuses rows through the dataset. Each add and delete is posted to the
 * dataset's transaction at once; "Kaydet" commits it retaining, while "İptal", Esc or any other
 * close rolls it back retaining, and both then re-read the list. Opened from a card, the editor
 * keeps a nested transaction of its own for its lifetime.
 */
#include "ReferenceEditor.h"

#include "Icons.h"
#include "fb/Dataset.h"
#include "fb/Statement.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using widgets::MessageBox;

namespace lists {

namespace {

// "Borçlandır" / "Alacakdır" with their pictures, storing 1 / 2.
class DebitCreditDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The combo's item data are the stored values, 1 for debit and 2 for credit.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* combo = new QComboBox(parent);
        combo->addItem(app::debitCreditIcon(app::DebitCreditPicture::Debit), u"Borçlandır"_s, 1);
        combo->addItem(app::debitCreditIcon(app::DebitCreditPicture::Credit), u"Alacakdır"_s, 2);
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* combo = static_cast<QComboBox*>(editor);
        // A stored value other than 1 or 2 finds no item, so the combo shows no selection.
        combo->setCurrentIndex(combo->findData(index.data(Qt::EditRole).toInt()));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* combo = static_cast<QComboBox*>(editor);
        // With nothing chosen the cell keeps its old value.
        if (combo->currentIndex() >= 0)
            model->setData(index, combo->currentData(), Qt::EditRole);
    }
};

} // namespace

void ReferenceGrid::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (state() != EditingState) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter opens the editor of the next cell in the view's order, and the key is
            // swallowed either way.
            const QModelIndex next = moveCursor(MoveNext, Qt::NoModifier);
            if (next.isValid()) {
                setCurrentIndex(next);
                edit(next);
            }
            return;
        }
        // These signals go out even when keyboard rows are off; the editor connects them only for
        // lists that allow it.
        if (key == Qt::Key_Insert) { emit insertPressed(); return; }
        if (key == Qt::Key_Delete) { emit deletePressed(); return; }
        // On an empty grid the current row is -1 and so is rowCount() - 1, so Down emits here too.
        if (key == Qt::Key_Down && currentIndex().row() == model()->rowCount() - 1) {
            emit downPastEnd();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void ReferenceGrid::commitOpenEditor()
{
    if (state() != EditingState)
        return;
    // The open cell editor is a visible child of the viewport.
    const auto children = viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* editor : children) {
        if (editor->isVisible()) {
            // The base closeEditor is called by name with NoHint, so this class's Enter mapping
            // does not move on to another cell.
            commitData(editor);
            QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
            return;
        }
    }
}

void ReferenceGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Enter ends the cell and goes on to the next one, past the row's end into the next row.
    QTableView::closeEditor(editor, hint == QAbstractItemDelegate::SubmitModelCache
                                        ? QAbstractItemDelegate::EditNextItem
                                        : hint);
}

ReferenceEditor::ReferenceEditor(const ReferenceList& list, OpenedFrom from, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), list_(list),
      dataset_(list.dataset)
{
    setObjectName(list.objectName);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(list.caption);
    // Opened from a card, a nested transaction on the dataset's transaction lives as long as the
    // window.
    if (from == OpenedFrom::Card)
        ownTransaction_.emplace(dataset_->transaction());

    // Column 0 holds the key and is hidden below; the name is column 1 and the optional
    // debit/credit column is 2.
    QList<ReferenceTableModel::Column> columns{{u"Kodu"_s, u"ID"_s, ReferenceTableModel::Kind::Key},
                                               {list.nameCaption, list.nameField, ReferenceTableModel::Kind::Name}};
    if (list.debitCredit)
        columns.append({u"İşlem Borç/Alacak"_s, u"BORC_ALACAK"_s, ReferenceTableModel::Kind::DebitCredit});
    model_ = new ReferenceTableModel(dataset_, columns, this);

    cxGrid1 = new ReferenceGrid(this);
    cxGrid1->setObjectName(u"cxGrid1"_s);
    cxGrid1->setModel(model_);
    cxGrid1->setColumnHidden(0, true);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1->setEditTriggers(QAbstractItemView::AllEditTriggers);
    cxGrid1->setTabKeyNavigation(true);
    cxGrid1->setSortingEnabled(true);
    // Sorting by the hidden key column lists entries in key order.
    cxGrid1->sortByColumn(0, Qt::AscendingOrder);
    cxGrid1->verticalHeader()->hide();
    cxGrid1->verticalHeader()->setDefaultSectionSize(22);
    cxGrid1->horizontalHeader()->setFixedHeight(23);
    cxGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    cxGrid1->setAlternatingRowColors(true);
    QPalette palette = cxGrid1->palette();
    palette.setColor(QPalette::AlternateBase, QToolTip::palette().color(QPalette::ToolTipBase));
    cxGrid1->setPalette(palette);
    if (list.debitCredit) {
        cxGrid1->setItemDelegateForColumn(2, new DebitCreditDelegate(cxGrid1));
        cxGrid1->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Fixed);
        cxGrid1->setColumnWidth(2, 93);
    }
    // A row added with Insert or Down and left empty is dropped when the focus leaves the grid.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        auto inGrid = [this](QWidget* w) { return w && (w == cxGrid1 || cxGrid1->isAncestorOf(w)); };
        // Only a move from inside the grid to outside it counts; focus moving between cells or
        // into a cell editor does not.
        if (inGrid(old) && !inGrid(now))
            dropUntouchedKeyboardRow();
    });
    connect(cxGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // The view row is mapped back to a dataset row because sorting can change the
                // order; a negative result leaves the dataset where it is.
                const int row = model_->datasetRow(current.row());
                if (row >= 0)
                    dataset_->setCurrentRow(row);
            });
    if (list.keyboardRows) {
        connect(cxGrid1, &ReferenceGrid::insertPressed, this, [this] {
            addRow();
            // After addRow the new row is current, so its ID is the one to drop later if its name
            // stays empty.
            keyboardRow_ = dataset_->field(u"ID"_s).asInt64();
        });
        connect(cxGrid1, &ReferenceGrid::downPastEnd, this, [this] {
            addRow();
            keyboardRow_ = dataset_->field(u"ID"_s).asInt64();
        });
        connect(cxGrid1, &ReferenceGrid::deletePressed, this, [this] {
            // Delete on an empty list asks nothing.
            if (dataset_->isEmpty())
                return;
            if (MessageBox::show(this, u"Kayıt Silinsin mi?"_s, u"Onay"_s, MessageBox::Icon::Question,
                                 MessageBox::Yes | MessageBox::No) == MessageBox::Yes)
                deleteFocusedRow();
        });
    }

    footer = new QLabel(this);
    footer->setObjectName(u"footer"_s);
    footer->setAlignment(Qt::AlignCenter);
    footer->setFrameShape(QFrame::StyledPanel);
    connect(model_, &QAbstractItemModel::modelReset, this, &ReferenceEditor::updateFooter);
    connect(model_, &QAbstractItemModel::rowsInserted, this, &ReferenceEditor::updateFooter);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, &ReferenceEditor::updateFooter);

    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // No button becomes the default, so Enter in the grid presses none of them.
        b->setAutoDefault(false);
        return b;
    };
    cxButton3 = button("cxButton3", u"Kayıt Ekle"_s);
    cxButton4 = button("cxButton4", u"Kayıt Sil"_s);
    cxButton1 = button("cxButton1", u"Kaydet"_s);
    cxButton2 = button("cxButton2", u"İptal"_s);
    connect(cxButton3, &QPushButton::clicked, this, &ReferenceEditor::cxButton3Click);
    connect(cxButton4, &QPushButton::clicked, this, &ReferenceEditor::cxButton4Click);
    connect(cxButton1, &QPushButton::clicked, this, &ReferenceEditor::cxButton1Click);
    connect(cxButton2, &QPushButton::clicked, this, &ReferenceEditor::cxButton2Click);

    auto* strip = new QHBoxLayout;
    strip->addWidget(cxButton3);
    strip->addWidget(cxButton4);
    strip->addStretch();
    strip->addWidget(cxButton1);
    strip->addWidget(cxButton2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cxGrid1, 1);
    layout->addWidget(footer);
    layout->addLayout(strip);
    resize(list.debitCredit ? 460 : 380, 420);
    updateFooter();
}

ReferenceEditor::~ReferenceEditor()
{
    // Closing moves the focus; the half-destroyed editor must not hear of it.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void ReferenceEditor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // FormShow runs on the first show only, so hiding and showing again does not reopen the
    // dataset.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void ReferenceEditor::FormShow()
{
    dataset_->open();
}

void ReferenceEditor::updateFooter()
{
    footer->setText(QString::number(model_->rowCount()));
}

void ReferenceEditor::focusNameCell(int datasetRow)
{
    // The dataset row goes through viewRow because the grid is sorted; the name column's place
    // comes from the model's column list.
    const QModelIndex cell = model_->index(model_->viewRow(datasetRow), model_->columnOf(ReferenceTableModel::Kind::Name));
    cxGrid1->setFocus();
    cxGrid1->setCurrentIndex(cell);
    cxGrid1->edit(cell);
}

void ReferenceEditor::addRow()
{
    dataset_->open();
    dataset_->last();
    dataset_->append();
    dataset_->post(); // the empty entry is written at once, committed by "Kaydet"
    // The name cell of the new row opens for typing at once.
    focusNameCell(dataset_->currentRow());
}

void ReferenceEditor::cxButton3Click()
{
    addRow();
}

QString ReferenceEditor::usesOfFocusedEntry()
{
    // The key of the dataset's current row, which the grid's current-row handler keeps in step.
    const qint64 id = dataset_->field(u"ID"_s).asInt64();
    QStringList uses;
    for (const ReferenceList::Use& use : list_.usedBy) {
        fb::Statement count(dataset_->database(), dataset_->transaction());
        // One count per use: a result can read "3 dosya, 12 hesap işlemi", and an empty usedBy
        // list gives an empty string, which lets the delete go ahead.
        count.setSql(u"select count(*) from %1 where %2 = ?"_s.arg(use.table, use.column));
        count.setParam(0, id);
        count.execute();
        count.fetch();
        // Counts of zero are left out.
        if (const qint64 n = count.value(0).toLongLong(); n > 0)
            uses << u"%1 %2"_s.arg(n).arg(use.what);
    }
    return uses.join(u", "_s);
}

void ReferenceEditor::deleteFocusedRow()
{
    // An entry still in use is kept, so no client, case file or movement points nowhere.
    if (const QString uses = usesOfFocusedEntry(); !uses.isEmpty()) {
        MessageBox::warning(this, u"Bu kayıt kullanıldığı için silinemez !\nKullanıldığı yerler: %1."_s.arg(uses));
        return;
    }
    // The removal stays in the transaction until "Kaydet" commits it; refresh re-reads the list.
    dataset_->remove();
    dataset_->refresh();
    cxGrid1->setFocus();
}

void ReferenceEditor::cxButton4Click()
{
    dataset_->open();
    if (dataset_->isEmpty()) {
        MessageBox::warning(this, u"Silinecek kayıt bulunamadı !"_s);
        return;
    }
    if (!MessageBox::confirm(this, u"Seçili kaydı silmek istiyor musunuz?"_s))
        return;
    deleteFocusedRow();
}

void ReferenceEditor::cxButton1Click()
{
    cxGrid1->commitOpenEditor(); // a name still being typed is stored first
    dataset_->checkBrowseMode();
    // commitRetaining keeps the transaction open after the commit, so the shared dataset stays
    // usable; refresh then re-reads the committed list.
    dataset_->transaction()->commitRetaining();
    dataset_->refresh();
    // Set before accept so that a later reject cannot roll back what was just committed.
    closing_ = true;
    accept();
}

void ReferenceEditor::cxButton2Click()
{
    // An unposted edit is dropped first; the rollback then takes back every posted add and delete
    // since the last commit.
    dataset_->cancel();
    dataset_->transaction()->rollbackRetaining();
    dataset_->refresh();
    closing_ = true;
    // The base reject is called directly, past the override that leads back here.
    QDialog::reject();
}

void ReferenceEditor::reject()
{
    // Esc (or any other way of closing) is "İptal": nothing is left pending in the transaction.
    if (!closing_)
        cxButton2Click();
}

void ReferenceEditor::dropUntouchedKeyboardRow()
{
    // Nothing to do unless Insert or Down added a row since the last check.
    if (!keyboardRow_)
        return;
    const qint64 id = *keyboardRow_;
    // Cleared before acting, so each added row is checked once.
    keyboardRow_.reset();
    // Remembered because locateKey moves the current row.
    const int keep = dataset_->currentRow();
    // A row whose name is still null is removed; a row that was typed into, or is no longer found,
    // stays and the previous current row comes back.
    if (dataset_->locateKey(id) && dataset_->field(list_.nameField).isNull())
        dataset_->remove();
    else
        dataset_->setCurrentRow(keep);
}


} // namespace lists
