#include "kit/ListPage.h"

#include "fb/Dataset.h"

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
    QWidget* strip = titleStrip(title, this);
    titleBar_ = static_cast<QHBoxLayout*>(strip->layout());
    body_->addWidget(strip);

    auto* panel = new QFrame(this);
    filterPanel_ = new QHBoxLayout(panel);
    filterPanel_->setContentsMargins(8, 6, 8, 6);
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

} // namespace kit
