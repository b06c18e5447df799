/*
 * Runs a modal window over one dataset record. Before exec(), runModal() prepares the record for
 * its mode, fills in defaults for New, and takes a snapshot of the field values and of the
 * database's loss count. Kaydet commits the record's transaction retaining and İptal rolls it back
 * retaining; both go through finish(), which alone lets closeEvent() accept, while Esc does
 * nothing. Yeni posts the current record and starts another in the same transaction, which stays
 * uncommitted until Kaydet. When the loss count changes before a save, an edited row is locked and
 * merged with the stored row, and any other record is inserted again.
 */
#include "kit/RecordDialog.h"

#include "kit/RecordLock.h"

#include "fb/Database.h"
#include "fb/Dataset.h"
#include "widgets/CardKeys.h"
#include "widgets/DBMemo.h"
#include "widgets/InputCheck.h"
#include "widgets/MessageBox.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kit {

RecordDialog::RecordDialog(const QString& objectName, const QString& caption, fb::Dataset& record, OpenedFrom from,
                           QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), record_(record)
{
    setObjectName(objectName);
    // The dialog is deleted when it closes, so callers keep no pointer to it after runModal().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
    if (from == OpenedFrom::RecordWindow)
        ownTransaction_.emplace(record.transaction());

    auto* layout = new QVBoxLayout(this);
    content_ = new QVBoxLayout;
    layout->addLayout(content_, 1);

    auto button = [this](const QString& name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        // No button is auto-default, so Enter does not press whichever button has focus.
        b->setAutoDefault(false);
        return b;
    };
    newButton_ = button(u"newButton"_s, u"Yeni"_s);
    QFont bold = newButton_->font();
    bold.setBold(true);
    newButton_->setFont(bold);
    newButton_->setFocusPolicy(Qt::NoFocus); // outside the keyboard order
    saveButton_ = button(u"saveButton"_s, u"Kaydet"_s);
    cancelButton_ = button(u"cancelButton"_s, u"İptal"_s);
    cancelButton_->setFocusPolicy(Qt::NoFocus);
    auto* strip = new QHBoxLayout;
    strip->addWidget(newButton_);
    strip->addStretch();
    strip->addWidget(saveButton_);
    strip->addWidget(cancelButton_);
    layout->addLayout(strip);

    connect(newButton_, &QPushButton::clicked, this, &RecordDialog::addRecord);
    connect(saveButton_, &QPushButton::clicked, this, &RecordDialog::save);
    connect(cancelButton_, &QPushButton::clicked, this, &RecordDialog::cancel);
}

RecordDialog::~RecordDialog() = default;

void RecordDialog::runModal(RecordDialog* dialog, RecordMode mode, qint64 key)
{
    try {
        prepareRecord(dialog->record(), mode, key);
    } catch (...) {
        // cancel() can delete the dialog through WA_DeleteOnClose; the guard checks that it still
        // exists before scheduling deletion of a window that was never shown.
        const QPointer<RecordDialog> guard(dialog);
        dialog->cancel();
        if (guard)
            guard->deleteLater();
        throw;
    }
    // View mode disables Yeni and Kaydet once the window is shown.
    dialog->viewOnly_ = mode == RecordMode::View;
    if (mode == RecordMode::New)
        dialog->fillNewRecord();
    dialog->beginRecord(mode);
    dialog->exec();
}

void RecordDialog::finishLayout()
{
    widgets::CardKeys::install(this, saveButton_);
}

QPushButton* RecordDialog::listButton(const QString& objectName, const QString& hint, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    return button;
}

widgets::DBMemo* RecordDialog::addNotesPage(QTabWidget* pages, const QString& field)
{
    auto* page = new QWidget(pages);
    auto* layout = new QVBoxLayout(page);
    auto* notes = new widgets::DBMemo(page);
    notes->setObjectName(u"notesEdit"_s);
    notes->setAccessibleName(u"Notlar"_s);
    notes->bind(&record_, field);
    layout->addWidget(notes);
    pages->addTab(page, u"Notlar"_s);
    return notes;
}

void RecordDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Show events recur each time the window is shown again; the preparation runs only for the
    // first one.
    if (!shown_) {
        shown_ = true;
        prepareForUser();
    }
}

void RecordDialog::prepareForUser()
{
    showFirstPage();
    openLookups();
    if (viewOnly_) {
        newButton_->setEnabled(false);
        saveButton_->setEnabled(false);
        return;
    }
    if (QWidget* first = firstEditor())
        first->setFocus();
}

void RecordDialog::addRecord()
{
    // What is typed but cannot be stored is said now, before the record goes in.
    if (!widgets::checkTypedInput(this) || !confirmSave())
        return;
    // The values to carry over are taken before the record is posted and a new one begins.
    keepForNextRecord();
    showFirstPage();
    if (QWidget* first = firstEditor())
        first->setFocus();
    record_.append(); // posts a pending edit of the record first
    record_.post();
    record_.edit();
    fillNewRecord();
    // The new record's values and the current loss count become the baseline for the next recovery
    // check.
    beginRecord(RecordMode::New);
}

void RecordDialog::beginRecord(RecordMode mode)
{
    mode_ = mode;
    readValues_ = currentValues();
    fb::Database* database = record_.database();
    // Without a database, the loss count stays 0, and recoverFromLostConnection() returns true at
    // once.
    lossesAtStart_ = database ? database->losses() : 0;
}

std::vector<QVariant> RecordDialog::currentValues() const
{
    std::vector<QVariant> values;
    for (int i = 0; i < record_.fieldCount(); ++i)
        values.push_back(record_.field(i).value());
    return values;
}

bool RecordDialog::recoverFromLostConnection()
{
    fb::Database* database = record_.database();
    // An unchanged loss count means the connection did not drop since the record began.
    if (!database || database->losses() == lossesAtStart_)
        return true;
    if (mode_ == RecordMode::Edit)
        return retakeEditedRow();
    if (!widgets::MessageBox::confirm(this, u"Veri tabanı bağlantısı koptuğu için bu pencerede kaydedilmemiş kayıtlar "
                                            u"kayboldu. Ekrandaki kayıt yeniden yazılıp kaydedilsin mi?"_s))
        return false;
    // The record on screen is inserted again; taking the new loss count keeps this from repeating
    // on the next save.
    record_.insertCurrentAgain();
    lossesAtStart_ = database->losses();
    return true;
}

bool RecordDialog::retakeEditedRow()
{
    // The lock first, with what was typed still in the record: a row held or deleted elsewhere
    // stops here and nothing typed is lost.
    lockRow(record_.database(), record_.transaction(), record_.updateTable(), record_.keyField(),
            record_.field(record_.keyField()).asInt64());
    lossesAtStart_ = record_.database()->losses();
    const std::vector<QVariant> typed = currentValues();
    record_.cancel();
    record_.refreshCurrentRow();
    const std::vector<QVariant> stored = currentValues();
    record_.edit();
    bool changedElsewhere = false;
    // Only update-table columns are compared. Example: values read were A=1 and B=2, the user
    // typed A=5, and another station stored B=3; after the loop A=5 and B=3, and the warning
    // follows.
    for (int i = 0; i < record_.fieldCount(); ++i) {
        if (!record_.isUpdateTableColumn(i))
            continue;
        const size_t c = size_t(i);
        changedElsewhere = changedElsewhere || stored[c] != readValues_[c];
        if (typed[c] != readValues_[c])
            record_.field(i).setValue(typed[c]);
    }
    // The stored row becomes the new baseline, so a second save compares against it.
    readValues_ = stored;
    if (!changedElsewhere)
        return true;
    widgets::MessageBox::warning(this, u"Veri tabanı bağlantısı koptuktan sonra bu kayıt başka bir iş istasyonunda "
                                       u"değiştirildi. Onların değişiklikleri pencereye alındı; sizin değiştirdiğiniz "
                                       u"alanlar sizde kaldı. Gözden geçirip yeniden \"Kaydet\" deyin."_s);
    // Returning false keeps the window open so that the user reviews the merged values before
    // saving again.
    return false;
}

void RecordDialog::save()
{
    if (!widgets::checkTypedInput(this) || !confirmSave() || !recoverFromLostConnection())
        return;
    record_.checkBrowseMode();
    // The commit also covers every record added with Yeni in this window, since they share this
    // transaction.
    record_.transaction()->commitRetaining();
    refreshAfterSave();
    finish();
    accept();
}

void RecordDialog::cancel()
{
    record_.cancel();
    // The rollback undoes every record this window appended with Yeni, not only the one on screen;
    // the dataset is then read again.
    record_.transaction()->rollbackRetaining();
    record_.refresh();
    finish();
    QDialog::reject();
}

void RecordDialog::reject()
{
    // Esc does not close a record window: only "Kaydet" and "İptal" do, so nothing typed is
    // lost and nothing is left pending in the transaction.
}

void RecordDialog::finish()
{
    closing_ = true;
    record_.close();
    // A view-only window hands the record back modifiable for the next user of the dataset.
    if (viewOnly_)
        record_.setCanModify(true);
    viewOnly_ = false;
}

void RecordDialog::closeEvent(QCloseEvent* event)
{
    // Closing any other way than through "Kaydet" or "İptal" is refused.
    if (closing_)
        event->accept();
    else
        event->ignore();
}

} // namespace kit
