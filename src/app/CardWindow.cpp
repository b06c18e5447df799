/*
 * Provides the shared behaviour of modal record cards, plus `prepareCardRecord`, which the opener
 * calls to put the dataset on the row the card shows. A subclass fills `content()`, calls
 * `finishLayout`, and supplies the hooks called on the first show and after a save. Work stays
 * pending in the record's transaction. "Kaydet" commits it with `commitRetaining`, and "İptal"
 * cancels it and rolls back with `rollbackRetaining`. Both go through `formClose`, which sets
 * `closing_`, the only state in which `closeEvent` lets the window close.
 */
#include "CardWindow.h"

#include "fb/Dataset.h"
#include "widgets/CardKeys.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace app {

void prepareCardRecord(fb::Dataset* record, CardMode mode, qint64 key)
{
    // Each mode opens the record before positioning it.
    switch (mode) {
    case CardMode::cmNew:
        record->open();
        record->append();
        record->post();
        break;
    case CardMode::cmCopy: {
        record->open();
        record->locateKey(key);
        const int keyField = record->fieldIndex(record->keyField());
        // Every value of the source row is captured before `append` moves off that row.
        // `source[i]` lines up with field `i` because the field count does not change between the
        // two loops.
        std::vector<QVariant> source;
        for (int i = 0; i < record->fieldCount(); ++i)
            source.push_back(record->field(i).value());
        record->append();
        for (int i = 0; i < record->fieldCount(); ++i)
            if (i != keyField && record->column(i).relation.compare(record->updateTable(), Qt::CaseInsensitive) == 0)
                record->field(i).setValue(source[size_t(i)]);
        record->post();
        record->edit();
        break;
    }
    case CardMode::cmEdit:
        record->open();
        record->locateKey(key);
        record->edit();
        break;
    case CardMode::cmView:
        // The record is closed before the modify flag changes and reopened afterwards. `formClose`
        // sets the flag back for view-only cards.
        record->close();
        record->setCanModify(false);
        record->open();
        record->locateKey(key);
        break;
    }
}

CardWindow::CardWindow(const QString& objectName, const QString& caption, fb::Dataset* record, OpenedFrom from,
                       Buttons names, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), record_(record)
{
    setObjectName(objectName);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
    // A card opened from another card holds a nested transaction for as long as the window lives.
    // It is released when the optional is destroyed with the window.
    if (from == OpenedFrom::Card)
        ownTransaction_.emplace(record->transaction());

    auto* layout = new QVBoxLayout(this);
    content_ = new QVBoxLayout;
    layout->addLayout(content_, 1);

    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // With auto-default off, Enter does not press a button; Enter handling comes from
        // `CardKeys` in `finishLayout`.
        b->setAutoDefault(false);
        return b;
    };
    yeni_ = button(names.yeni, u"Yeni"_s);
    QFont bold = yeni_->font();
    bold.setBold(true);
    yeni_->setFont(bold);
    yeni_->setFocusPolicy(Qt::NoFocus); // outside the keyboard order
    kaydet_ = button(names.kaydet, u"Kaydet"_s);
    iptal_ = button(names.iptal, u"İptal"_s);
    iptal_->setFocusPolicy(Qt::NoFocus);
    auto* strip = new QHBoxLayout;
    strip->addWidget(yeni_);
    strip->addStretch();
    strip->addWidget(kaydet_);
    strip->addWidget(iptal_);
    layout->addLayout(strip);

    connect(yeni_, &QPushButton::clicked, this, &CardWindow::newRecordClick);
    connect(kaydet_, &QPushButton::clicked, this, &CardWindow::saveClick);
    connect(iptal_, &QPushButton::clicked, this, &CardWindow::cancelClick);
}

CardWindow::~CardWindow() = default;

void CardWindow::finishLayout()
{
    widgets::CardKeys::install(this, kaydet_);
}

void CardWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void CardWindow::FormShow()
{
    showFirstPage();
    openLookups();
    // A view-only card leaves only "İptal" enabled, and no editor is given focus.
    if (viewOnly_) {
        yeni_->setEnabled(false);
        kaydet_->setEnabled(false);
        return;
    }
    if (QWidget* first = firstEditor())
        first->setFocus();
}

void CardWindow::newRecordClick()
{
    showFirstPage();
    if (QWidget* first = firstEditor())
        first->setFocus();
    // The new row is posted at once, so it already exists in the transaction, and is then opened
    // for editing.
    record_->append(); // posts a pending edit of the record first
    record_->post();
    record_->edit();
}

void CardWindow::saveClick()
{
    // Brings any pending edit out of edit mode before the commit. `commitRetaining` keeps the
    // transaction usable for the record.
    record_->checkBrowseMode();
    record_->transaction()->commitRetaining();
    // The other datasets are refreshed while the record is still open; `formClose` then closes it
    // and sets `closing_` before `accept`.
    refreshAfterSave();
    formClose();
    accept();
}

void CardWindow::cancelClick()
{
    record_->cancel();
    // Rolling back discards every row posted since the last commit, including rows added by
    // "Yeni". `refresh` then re-reads the record.
    record_->transaction()->rollbackRetaining();
    record_->refresh();
    formClose();
    // The base `reject` is called explicitly, because this class's own `reject` override does
    // nothing.
    QDialog::reject();
}

void CardWindow::reject()
{
    // Esc does not close a card: only "Kaydet" and "İptal" do, so nothing typed is lost
    // and nothing is left pending in the transaction.
}

void CardWindow::formClose()
{
    closing_ = true;
    record_->close();
    if (viewOnly_)
        record_->setCanModify(true);
    viewOnly_ = false;
}

void CardWindow::closeEvent(QCloseEvent* event)
{
    // Closing any other way than through "Kaydet" or "İptal" is refused.
    if (closing_)
        event->accept();
    else
        event->ignore();
}

} // namespace app
