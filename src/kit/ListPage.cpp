#include "kit/ListPage.h"
#include "kit/AdministratorCheck.h"

#include "data/FirmDatabase.h"

#include "fb/Dataset.h"
#include "fb/Statement.h"
#include "widgets/MessageBox.h"

#include <QFrame>
#include <QHBoxLayout>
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
    strip->setStyleSheet(u"#titleStrip { background: #3b4a5a; } QLabel { color: white; }"_s);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(8, 4, 8, 4);
    auto* picture = new QLabel(strip);
    picture->setPixmap(strip->style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(24, 24));
    auto* caption = new QLabel(title, strip);
    QFont bold = caption->font();
    bold.setBold(true);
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
    body_->addWidget(titleStrip(title, this));

    auto* panel = new QFrame(this);
    filterPanel_ = new QHBoxLayout(panel);
    filterPanel_->setContentsMargins(8, 6, 8, 6);
    body_->addWidget(panel);

    auto* strip = new QFrame(this);
    strip->setObjectName(u"actionStrip"_s);
    strip->setStyleSheet(u"#actionStrip { background: #fff4c2; }"_s);
    actionStrip_ = new QHBoxLayout(strip);
    actionStrip_->setContentsMargins(8, 4, 8, 4);
    body_->addWidget(strip);
}

void ListPage::leaveTab()
{
    if (fb::Dataset* list = listDataset())
        list->close();
    filterRecord_.close();
}

void ListPage::openFilterRecord(bool openFilesOnly)
{
    filterRecord_.open();
    filterRecord_.edit();
    if (openFilesOnly) {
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
    return list->field(list->keyField()).asInt64();
}

void ListPage::deleteFocusedRecord(const QString& dependencySql, const QString& deleteSql)
{
    if (!checkAdministrator(this, registry_))
        return;
    const auto key = focusedKey(u"Kayıt bulunumadı !"_s);
    if (!key)
        return;
    fb::Statement check(db_.database, db_.listTransaction);
    check.setSql(dependencySql);
    check.setParam(0, *key);
    check.execute();
    const bool inUse = check.fetch();
    check.close();
    if (inUse) {
        widgets::MessageBox::information(this, u"İşlem gören kayıt silinemez !\r\nÖncelikle işlemleri siliniz."_s);
        return;
    }
    if (!widgets::MessageBox::confirm(this, u"Seçili kaydı silmek istiyor musunuz ?"_s))
        return;
    fb::Statement del(db_.database, db_.listTransaction);
    db_.listTransaction->start();
    del.setSql(deleteSql);
    del.setParam(0, *key);
    del.execute();
    del.close();
    db_.listTransaction->commitRetaining();
    listDataset()->refresh();
}

} // namespace kit
