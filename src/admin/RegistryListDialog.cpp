/*
 * Provides the shared administration window. It has a tab with a read-only list driven by
 * RowListModel and a tab with editors bound to the same dataset. The list selection and the
 * dataset's current row are kept in step: showCurrentInList moves the list, chooseRow moves the
 * dataset, and showingCurrent_ stops each from triggering the other. Adding or changing a row
 * enters edit mode. save checks the current row and every row in added_, runs the subclass hooks
 * around commitRetaining, and reopens the dataset on the same key. cancel rolls the transaction
 * back in the same way.
 */
#include "admin/RegistryListDialog.h"

#include "data/RegistryDatabase.h"
#include "kit/ProgramInfo.h"
#include "kit/RecordLock.h"
#include "fb/Dataset.h"
#include "fb/Error.h"
#include "fb/Transaction.h"
#include "widgets/Caption.h"
#include "widgets/CardKeys.h"
#include "widgets/MessageBox.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using widgets::MessageBox;

namespace admin {

namespace {

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // With autoDefault off, Enter in an editor does not press a dialog button; CardKeys decides
    // what Enter does.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The dataset is not opened here but on the first show, once the subclass has finished building
// the window.
RegistryListDialog::RegistryListDialog(data::RegistryDatabase& registry, fb::Dataset* dataset, const Design& design,
                                       QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), registry_(registry),
      dataset_(dataset)
{
    setObjectName(design.objectName);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(design.caption);

    pages_ = new QTabWidget(this);
    pages_->setObjectName(u"pages"_s);

    listPage_ = new QWidget(pages_);
    listPage_->setObjectName(u"listPage"_s);
    listStrip_ = new QHBoxLayout;
    // The stretch goes in first so addListButton can insert buttons before it, keeping them at the
    // left.
    listStrip_->addStretch();
    model_ = new RowListModel(dataset_, design.columns, design.picture, this);
    list_ = new QTableView(listPage_);
    list_->setObjectName(u"list"_s);
    list_->setModel(model_);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->verticalHeader()->hide();
    list_->horizontalHeader()->setFixedHeight(23);
    list_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Column 0 holds only the picture, so it keeps a fixed 26-pixel width while the text columns
    // share the rest.
    list_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    list_->setColumnWidth(0, 26);
    list_->setAlternatingRowColors(true);
    QPalette palette = list_->palette();
    palette.setColor(QPalette::AlternateBase, design.alternateRowColor);
    list_->setPalette(palette);
    auto* listLayout = new QVBoxLayout(listPage_);
    listLayout->addLayout(listStrip_);
    listLayout->addWidget(list_, 1);

    definitionPage_ = new QWidget(pages_);
    definitionPage_->setObjectName(u"definitionPage"_s);
    saveButton_ = makeButton(definitionPage_, u"saveButton"_s, u"Kaydet"_s);
    cancelButton_ = makeButton(definitionPage_, u"cancelButton"_s, u"Vazgeç"_s);
    definitionStrip_ = new QHBoxLayout;
    definitionStrip_->addWidget(saveButton_);
    definitionStrip_->addWidget(cancelButton_);
    definitionStrip_->addStretch();
    definitionForm_ = new QWidget(definitionPage_);
    definitionForm_->setObjectName(u"definitionForm"_s);
    // The values in bold blue, as the office knows them.
    definitionForm_->setStyleSheet(u"QLineEdit, QCheckBox { font-weight: bold; color: #0000c8; }"_s);
    editors_ = new QFormLayout(definitionForm_);
    auto* definitionLayout = new QVBoxLayout(definitionPage_);
    definitionLayout->addLayout(definitionStrip_);
    definitionLayout->addWidget(definitionForm_);
    definitionLayout->addStretch();
    // Enter moves on like Tab; on "Kaydet" it saves.
    widgets::CardKeys::install(definitionPage_, saveButton_);

    pages_->addTab(listPage_, design.listPageCaption);
    pages_->addTab(definitionPage_, design.definitionPageCaption);

    closeButton_ = makeButton(this, u"closeButton"_s, u"Kapat"_s);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(closeButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addLayout(bottom);
    resize(520, 400);

    connect(saveButton_, &QPushButton::clicked, this, &RegistryListDialog::save);
    connect(cancelButton_, &QPushButton::clicked, this, &RegistryListDialog::cancel);
    connect(closeButton_, &QPushButton::clicked, this, &RegistryListDialog::closeWindow);
    // A row clicked in the list moves the dataset through chooseRow, which can refuse the move.
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { chooseRow(current.row()); });
    // A model reset and a cursor move both re-sync the list selection to the dataset's current
    // row.
    connect(model_, &QAbstractItemModel::modelReset, this, &RegistryListDialog::showCurrentInList);
    connect(dataset_, &fb::Dataset::currentChanged, this, &RegistryListDialog::showCurrentInList);
    // The window starts in list mode: the editors and Kaydet/Vazgeç are disabled and Kapat is
    // enabled.
    setEditMode(false);
}

RegistryListDialog::~RegistryListDialog()
{
    dataset_->close();
}

void RegistryListDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The dataset is opened and the list focused only on the first show; any later show leaves the
    // dataset as it is.
    if (!shown_) {
        shown_ = true;
        dataset_->open();
        list_->setFocus();
    }
}

QPushButton* RegistryListDialog::addListButton(const QString& name, const QString& caption)
{
    QPushButton* button = makeButton(listPage_, name, caption);
    // Inserting at count() - 1 keeps the stretch last. Example: [stretch] becomes [add, stretch],
    // then [add, change, stretch].
    listStrip_->insertWidget(listStrip_->count() - 1, button);
    return button;
}

void RegistryListDialog::addEditor(QWidget* editor, const QString& caption, const QColor& captionColor)
{
    // The subclass editors are created without a parent, so they are reparented here.
    editor->setParent(definitionForm_);
    QLabel* label = widgets::captionFor(editor, caption, definitionForm_);
    label->setStyleSheet(u"font-weight: bold; color: %1;"_s.arg(captionColor.name()));
    editors_->addRow(label, editor);
    // Tab and Enter go from the last editor to "Kaydet", whatever order the widgets were made in.
    if (lastEditor_)
        QWidget::setTabOrder(lastEditor_, editor);
    // Every call points the newest editor at Kaydet. After three editors the chain is e1 → e2 → e3
    // → Kaydet → Vazgeç.
    QWidget::setTabOrder(editor, saveButton_);
    QWidget::setTabOrder(saveButton_, cancelButton_);
    lastEditor_ = editor;
    if (!firstEditor_)
        firstEditor_ = editor;
}

void RegistryListDialog::addDefinitionNote(QLabel* note)
{
    note->setParent(definitionPage_);
    // The note goes after Kaydet and Vazgeç, before the trailing stretch.
    definitionStrip_->insertWidget(definitionStrip_->count() - 1, note);
}

qint64 RegistryListDialog::currentKey() const
{
    // Returns 0 when there is no current row and nothing is being edited, for example on an empty
    // list. Callers treat 0 as "no row".
    return dataset_->currentRow() >= 0 || dataset_->isEditing() ? dataset_->field(u"ID"_s).asInt64() : 0;
}

void RegistryListDialog::setEditMode(bool on)
{
    editMode_ = on;
    definitionForm_->setEnabled(on);
    saveButton_->setEnabled(on);
    cancelButton_->setEnabled(on);
    // Kapat is disabled in edit mode, so the window cannot close with unsaved work.
    closeButton_->setEnabled(!on);
    pages_->setCurrentWidget(on ? definitionPage_ : listPage_);
    if (on)
        focusFirstEditor();
    else
        list_->setFocus();
}

void RegistryListDialog::focusFirstEditor()
{
    if (!firstEditor_)
        return;
    pages_->setCurrentWidget(definitionPage_);
    firstEditor_->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(firstEditor_))
        line->selectAll();
}

bool RegistryListDialog::lockCurrentRow()
{
    // Held until "Kaydet" or "Vazgeç": the lock counts as a write, so no read ends the transaction.
    return kit::lockCurrentRowOrWarn(this, *dataset_);
}

void RegistryListDialog::addRecord(const std::function<void(fb::Dataset&)>& fill)
{
    dataset_->open();
    dataset_->checkBrowseMode(); // a row being edited is written before the next is begun
    dataset_->append();
    if (fill)
        fill(*dataset_);
    // The row is posted at once so it exists in the transaction and its key can be recorded in
    // added_.
    dataset_->post();
    added_.append(currentKey());
    setEditMode(true);
}

void RegistryListDialog::changeRecord(const QString& noRecordText)
{
    if (dataset_->isEmpty()) {
        MessageBox::information(this, noRecordText);
        return;
    }
    // A pending edit is written before another row is locked.
    dataset_->checkBrowseMode();
    if (lockCurrentRow())
        setEditMode(true);
}

void RegistryListDialog::removeRecord()
{
    // A deleted added row is dropped from added_, so hooks that read addedKeys, such as
    // FirmsDialog's database creation, never act on it.
    added_.removeAll(currentKey());
    dataset_->remove();
}

void RegistryListDialog::refuse(const QString& text)
{
    MessageBox::show(this, text, kit::ApplicationTitle, MessageBox::Icon::None);
}

bool RegistryListDialog::currentMaySave()
{
    const QString refusal = refusalOfCurrent();
    if (refusal.isEmpty())
        return true;
    refuse(refusal);
    focusFirstEditor();
    return false;
}

// The current row and every row added since the last save must pass; the first that does not
// is shown with the reason.
bool RegistryListDialog::everyRecordMaySave()
{
    // Example: with current row 7 and added [9, 12], rows 7, 9 and 12 are checked in that order. A
    // key that can no longer be found is skipped. On a refusal the failing row stays current so
    // the user sees it.
    const qint64 current = currentKey();
    QList<qint64> keys = added_;
    if (current != 0)
        keys.prepend(current);
    for (const qint64 key : keys) {
        if (dataset_->locateKey(key) && !currentMaySave())
            return false;
    }
    // After every row passes, the cursor returns to the row that was current.
    dataset_->locateKey(current);
    return true;
}

void RegistryListDialog::save()
{
    // The row being edited is checked before it is written, so a refusal comes in Turkish and
    // not as the registry's own.
    if (dataset_->isEditing() && !currentMaySave())
        return;
    // The row now passes its checks, so the edit is written to the transaction before the other
    // rows are checked.
    dataset_->checkBrowseMode();
    // If either returns false, nothing is committed and edit mode remains, so the user can correct
    // the row and press Kaydet again.
    if (!everyRecordMaySave() || !beforeCommit())
        return;
    // The key is taken before the commit because reopenOn closes the dataset and would lose the
    // cursor.
    const qint64 key = currentKey();
    try {
        // Commit-retaining keeps the registry transaction open, so later work continues in it.
        registry_.transaction->commitRetaining();
    } catch (...) {
        // When the commit throws, added_ is kept and the window stays in edit mode; the subclass
        // only undoes its outside work.
        commitFailed();
        throw;
    }
    added_.clear();
    // The dataset is reloaded so the list shows the committed rows, with the cursor back on the
    // same key.
    reopenOn(key);
    // Whatever was committed, rights included, counts for the signed-in user at once.
    registry_.rereadSignInUsers();
    setEditMode(false);
    afterCommit();
}

void RegistryListDialog::cancel()
{
    const qint64 key = currentKey();
    dataset_->cancel();
    // This undoes everything pending in the registry transaction, including work done by the other
    // administration window.
    registry_.transaction->rollbackRetaining();
    added_.clear();
    // If the key belonged to a row added in this transaction, the rollback has removed it, so
    // reopenOn falls back to the first row.
    reopenOn(key);
    setEditMode(false);
}

void RegistryListDialog::closeWindow()
{
    // A subclass can keep the window open, as UsersDialog does when the list is empty.
    if (!mayClose())
        return;
    dataset_->close();
    accept();
}

void RegistryListDialog::reopenOn(qint64 key)
{
    dataset_->close();
    dataset_->open();
    if (!dataset_->locateKey(key))
        dataset_->first();
}

void RegistryListDialog::showCurrentInList()
{
    // Moving the list's current index raises currentRowChanged; the guard makes chooseRow ignore
    // that signal, and it is reset when this function returns.
    const QScopedValueRollback guard(showingCurrent_, true);
    const int row = dataset_->currentRow();
    if (row >= 0 && row < model_->rowCount())
        list_->setCurrentIndex(model_->index(row, 1));
    else
        list_->clearSelection();
}

// A row chosen in the list becomes the current row; in edit mode it is the row the editors
// change, so it is locked first, and a row held elsewhere is not chosen.
void RegistryListDialog::chooseRow(int row)
{
    // This ignores signals raised by showCurrentInList, a cleared selection (row -1), and a click
    // on the row that is already current.
    if (showingCurrent_ || row < 0 || row == dataset_->currentRow())
        return;
    const int previous = dataset_->currentRow();
    dataset_->setCurrentRow(row);
    if (editMode_ && !lockCurrentRow())
        dataset_->setCurrentRow(previous);
    showCurrentInList();
}

} // namespace admin
