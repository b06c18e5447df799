/*
 * Builds the common frame of a list tab: a dark title strip, a query panel row and a pale yellow
 * action strip. They are stacked with no margins or spacing, so they meet edge to edge. Subclasses
 * reach the rows through the protected accessors, fill the action strip through actionButton and
 * add their own widgets below. The query record is opened by openQueryRecord and closed, together
 * with the page's list, by leaveTab.
 */
#include "ListPage.h"

#include "fb/Dataset.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// A dark strip with a 24-pixel standard icon and the title in bold, three points above the default
// size; the trailing stretch keeps both at the left end.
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

ListPage::ListPage(const QString& objectName, const QString& title, fb::Dataset* query, QWidget* parent)
    : QWidget(parent), query_(query)
{
    setObjectName(objectName);
    body_ = new QVBoxLayout(this);
    body_->setContentsMargins(0, 0, 0, 0);
    body_->setSpacing(0);
    body_->addWidget(titleStrip(title, this));

    auto* panel = new QFrame(this);
    queryPanel_ = new QHBoxLayout(panel);
    queryPanel_->setContentsMargins(8, 6, 8, 6);
    body_->addWidget(panel);

    auto* strip = new QFrame(this);
    strip->setObjectName(u"actionStrip"_s);
    strip->setStyleSheet(u"#actionStrip { background: #fff4c2; }"_s);
    actionStrip_ = new QHBoxLayout(strip);
    actionStrip_->setContentsMargins(8, 4, 8, 4);
    body_->addWidget(strip);
}

// The list comes from the subclass and may be null, so it is checked first; the query record is
// closed without a check.
void ListPage::leaveTab()
{
    if (fb::Dataset* list = listDataset())
        list->close();
    query_->close();
}

void ListPage::openQueryRecord(bool openFilesOnly)
{
    query_->open();
    query_->edit();
    // On tabs that want open files only, KAPANDI is set to "False" and posted. Editing then
    // resumes so the panel's editors can still write to the row.
    if (openFilesOnly) {
        query_->field(u"KAPANDI"_s).setString(u"False"_s);
        query_->post();
        query_->edit();
    }
}

// The leading stretch pushes both buttons to the right end of the row; their clicks only re-emit
// as the page's own signals.
void ListPage::addPageButtons(QHBoxLayout* row, const char* backName, bool backEnabled,
                              const char* forwardName, bool forwardEnabled)
{
    auto* back = new QPushButton(u"Bir Sayfa Geri"_s, this);
    back->setObjectName(QString::fromLatin1(backName));
    back->setEnabled(backEnabled);
    auto* forward = new QPushButton(u"Bir Sayfa İleri"_s, this);
    forward->setObjectName(QString::fromLatin1(forwardName));
    forward->setEnabled(forwardEnabled);
    connect(back, &QPushButton::clicked, this, &ListPage::backRequested);
    connect(forward, &QPushButton::clicked, this, &ListPage::forwardRequested);
    row->addStretch();
    row->addWidget(back);
    row->addWidget(forward);
}

// Buttons land on the action strip in call order, left to right, after whatever the strip already
// holds.
QPushButton* ListPage::actionButton(const char* name, const QString& caption, bool bold)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    if (bold) {
        QFont f = button->font();
        f.setBold(true);
        button->setFont(f);
    }
    actionStrip_->addWidget(button);
    return button;
}

} // namespace app
