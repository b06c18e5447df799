/*
 * Builds the common frame of a list tab: a title strip, a two-row filter panel and a shaded action
 * strip, stacked with no spacing, which subclasses fill through the protected helpers. Filter
 * editors registered through runsQueryOnEnter() let Enter press the query button. The record
 * buttons and Sil both read the focused row's key through focusedKey() on the subclass's
 * listDataset(). Deleting locks the row on the shared list transaction, asks the user, then
 * deletes and commits retaining; a refusal or failure at any of these steps rolls back, so the
 * lock ends with the outcome.
 */
#include "kit/ListPage.h"

#include "kit/AdministratorCheck.h"
#include "kit/RecordLock.h"

#include "data/FirmDatabase.h"
#include "fb/Dataset.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "grid/DataGrid.h"
#include "grid/GridLayoutStore.h"
#include "widgets/Caption.h"
#include "widgets/DBImageCombo.h"
#include "widgets/InputCheck.h"
#include "widgets/MessageBox.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

QWidget* titleStrip(const QString& title, QWidget* parent)
{
    auto* strip = new QFrame(parent);
    strip->setObjectName(u"titleStrip"_s);
    strip->setAutoFillBackground(true);
    // The id selector keeps the background on the strip itself; the QLabel rule turns both the
    // picture label and the caption white.
    strip->setStyleSheet(u"#titleStrip { background: #3b4a5a; } QLabel { color: white; }"_s);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(8, 4, 8, 4);
    auto* picture = new QLabel(strip);
    picture->setPixmap(strip->style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(24, 24));
    auto* caption = new QLabel(title, strip);
    QFont bold = caption->font();
    bold.setBold(true);
    // The caption becomes three points larger than the label's default; for example, 9 becomes 12.
    bold.setPointSize(bold.pointSize() + 3);
    caption->setFont(bold);
    row->addWidget(picture);
    row->addWidget(caption);
    row->addStretch();
    return strip;
}

} // namespace

ListPage::ListPage(const QString& objectName, const QString& title, const data::RegistryDatabase& registry,
                   data::FirmDatabase& db, fb::Dataset& filterRecord, QWidget* parent)
    : QWidget(parent), registry_(registry), db_(db), filterRecord_(filterRecord)
{
    setObjectName(objectName);
    body_ = new QVBoxLayout(this);
    body_->setContentsMargins(0, 0, 0, 0);
    body_->setSpacing(0);
    QWidget* strip = titleStrip(title, this);
    // The cast relies on titleStrip() having installed a QHBoxLayout on the strip; subclasses
    // append their buttons after its stretch.
    titleBar_ = static_cast<QHBoxLayout*>(strip->layout());
    body_->addWidget(strip);

    auto* panel = new QFrame(this);
    auto* rows = new QVBoxLayout(panel);
    rows->setContentsMargins(8, 6, 8, 6);
    // Both rows start empty and unparented; addLayout() makes them part of the panel.
    filterPanel_ = new QHBoxLayout;
    secondFilterRow_ = new QHBoxLayout;
    rows->addLayout(filterPanel_);
    rows->addLayout(secondFilterRow_);
    body_->addWidget(panel);

    auto* actions = new QFrame(this);
    actions->setObjectName(u"actionStrip"_s);
    actions->setStyleSheet(u"#actionStrip { background: #fff4c2; }"_s);
    actionStrip_ = new QHBoxLayout(actions);
    actionStrip_->setContentsMargins(8, 4, 8, 4);
    body_->addWidget(actions);
}

void ListPage::leaveTab()
{
    if (fb::Dataset* list = listDataset())
        list->close();
    // The filter record is shared by the three tabs; openFilterRecord() opens it again with a new
    // row.
    filterRecord_.close();
}

void ListPage::openFilterRecord(bool openFilesOnly)
{
    filterRecord_.open();
    filterRecord_.edit();
    if (openFilesOnly) {
        // Posting and then editing again makes "False" the stored value while the record stays
        // ready for the user's changes.
        filterRecord_.field(u"KAPANDI"_s).setString(u"False"_s);
        filterRecord_.post();
        filterRecord_.edit();
    }
}

void ListPage::addPageButtons(QHBoxLayout* row, bool backEnabled, bool forwardEnabled)
{
    auto* back = new QPushButton(u"Bir Sayfa Geri"_s, this);
    back->setObjectName(u"backButton"_s);
    back->setEnabled(backEnabled);
    auto* forward = new QPushButton(u"Bir Sayfa İleri"_s, this);
    forward->setObjectName(u"forwardButton"_s);
    forward->setEnabled(forwardEnabled);
    // The buttons only raise signals; the owner of the page decides what paging does.
    connect(back, &QPushButton::clicked, this, &ListPage::backRequested);
    connect(forward, &QPushButton::clicked, this, &ListPage::forwardRequested);
    row->addStretch();
    row->addWidget(back);
    row->addWidget(forward);
}

QPushButton* ListPage::actionButton(const QString& objectName, const QString& caption, bool bold)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(objectName);
    if (bold) {
        QFont f = button->font();
        f.setBold(true);
        button->setFont(f);
    }
    actionStrip_->addWidget(button);
    return button;
}

void ListPage::addFilterEditor(QHBoxLayout* row, QWidget* editor, const QString& caption, int minimumWidth)
{
    if (!caption.isEmpty())
        row->addWidget(widgets::captionFor(editor, caption, this));
    editor->setMinimumWidth(minimumWidth);
    row->addWidget(editor);
}

widgets::DBImageCombo* ListPage::closedFileCombo()
{
    auto* combo = new widgets::DBImageCombo(this);
    combo->setObjectName(u"closedFilterCombo"_s);
    combo->setAccessibleName(u"Dosya Durumu"_s);
    // Tümü writes an empty string into KAPANDI; Kapalı and Açık write the texts True and False.
    combo->addChoice(u"Tümü"_s, QString());
    combo->addChoice(u"Kapalı"_s, u"True"_s);
    combo->addChoice(u"Açık"_s, u"False"_s);
    combo->bind(&filterRecord_, u"KAPANDI"_s);
    return runsQueryOnEnter(combo);
}

QPushButton* ListPage::queryButton()
{
    queryButton_ = new QPushButton(u"Sorgula"_s, this);
    queryButton_->setObjectName(u"queryButton"_s);
    return queryButton_;
}

void ListPage::keyPressEvent(QKeyEvent* event)
{
    // The filter editors leave Enter to their page.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter acts only while the query button exists and is enabled and the focus is in one of the
    // registered filter editors; otherwise the event goes on to QWidget.
    if (enter && queryButton_ && queryButton_->isEnabled() && queryEditors_.contains(focusWidget())) {
        if (widgets::checkTypedInput(this))
            queryButton_->click();
        // The event is consumed even when the typed-input check fails, so Enter in a filter editor
        // does not fall through to the base class.
        return;
    }
    QWidget::keyPressEvent(event);
}

QPushButton* ListPage::addRecordButtons()
{
    QPushButton* add = actionButton(u"newButton"_s, u"Yeni"_s, true);
    connect(add, &QPushButton::clicked, this, [this] { openRecord(RecordMode::New, 0); });
    // The two messages differ in spelling, as users of the program have always seen them.
    const struct { QString name, caption; RecordMode mode; QString empty; } onRow[] = {
        {u"copyButton"_s, u"Kopyala"_s, RecordMode::Copy, u"Kayıt bulunamadı !"_s},
        {u"editButton"_s, u"Düzenle"_s, RecordMode::Edit, u"Kayıt bulunumadı !"_s},
        {u"viewButton"_s, u"İncele"_s, RecordMode::View, u"Kayıt bulunumadı !"_s},
    };
    for (const auto& b : onRow) {
        QPushButton* button = actionButton(b.name, b.caption, false);
        // Each lambda captures its own mode and empty-list message by value, because the array
        // does not outlive this function.
        connect(button, &QPushButton::clicked, this, [this, mode = b.mode, empty = b.empty] {
            if (const auto key = focusedKey(empty))
                openRecord(mode, *key);
        });
    }
    return add;
}

void ListPage::restoreGridLayout(const QString& file)
{
    if (listGrid_)
        grid::restoreGridLayout(*listGrid_, file);
}

void ListPage::saveGridLayout(const QString& file)
{
    if (listGrid_)
        grid::saveGridLayout(*listGrid_, file);
}

void ListPage::clearGridFilters()
{
    if (listGrid_)
        listGrid_->clearFilters();
}

bool ListPage::stopLoading()
{
    fb::Dataset* list = listDataset();
    // There is nothing to stop when the page has no list or the list has finished loading.
    if (!list || !list->isLoading())
        return false;
    list->stopLoading();
    return true;
}

std::optional<qint64> ListPage::focusedKey(const QString& emptyMessage)
{
    fb::Dataset* list = listDataset();
    if (!list || !list->isOpen())
        return std::nullopt;
    if (list->isEmpty()) {
        if (!emptyMessage.isEmpty())
            widgets::MessageBox::information(this, emptyMessage);
        return std::nullopt;
    }
    // The current row's ID field is the key passed to openRecord() and used by the delete.
    return list->field(u"ID"_s).asInt64();
}

void ListPage::deleteFocusedRow(const QString& table, const QString& dependencySql)
{
    // The administrator check comes first, so users who fail it never see the empty-list message.
    if (!checkAdministrator(this, registry_))
        return;
    const auto key = focusedKey(u"Kayıt bulunumadı !"_s);
    if (!key)
        return;
    if (!dependencySql.isEmpty()) {
        fb::Statement check(db_.database, db_.listTransaction);
        check.setSql(dependencySql);
        check.setParam(0, *key);
        check.execute();
        // Any fetched row means another record refers to this one.
        const bool used = check.fetch();
        check.close();
        if (used) {
            widgets::MessageBox::information(this, u"İşlem gören kayıt silinemez !\r\nÖncelikle işlemleri siliniz."_s);
            return;
        }
    }
    // The same lock that "Düzenle" takes: refused while another workstation has the row open, and
    // held while the question is asked, so none opens it meanwhile.
    try {
        lockRow(db_.database, db_.listTransaction, table, u"ID"_s, *key);
    } catch (const fb::Error& e) {
        // The transaction is rolled back before the error is rethrown; a row deleted elsewhere
        // also reloads the list, so the row disappears from the grid.
        db_.listTransaction->rollback();
        if (e.kind() == fb::Error::Kind::RowGone)
            listDataset()->refresh();
        throw;
    }
    if (!widgets::MessageBox::confirm(this, u"Seçili kaydı silmek istiyor musunuz ?"_s)) {
        // Rolling back releases the lock taken above.
        db_.listTransaction->rollback();
        return;
    }
    fb::Statement del(db_.database, db_.listTransaction);
    del.setSql(u" delete from %1 where ID =:p1"_s.arg(table));
    del.setParam(0, *key);
    try {
        del.execute(); // the database refuses a row still in use, whoever booked against it meanwhile
    } catch (...) {
        del.close();
        // On failure, the statement is closed and the transaction rolled back, dropping the lock,
        // before the error reaches the caller.
        db_.listTransaction->rollback();
        throw;
    }
    del.close();
    // commitRetaining makes the delete permanent and ends the lock while keeping the list
    // transaction's context for the refresh.
    db_.listTransaction->commitRetaining();
    listDataset()->refresh();
}

} // namespace kit
