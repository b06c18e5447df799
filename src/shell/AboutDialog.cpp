/*
 * Shows a modal about window with no frame: a banner, a read-only grid of product captions and
 * values, and a close button. open() builds it, sizes it to its contents, centres it over the
 * parent's window and runs it. WA_DeleteOnClose frees it when it closes.
 */
#include "shell/AboutDialog.h"

#include "kit/ProgramInfo.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace shell {

using namespace kit;

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(u"aboutDialog"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"Hakkında"_s);
    // The window has no frame, so the style sheet draws its border and finds it through the object
    // name.
    setStyleSheet(u"#aboutDialog { background: white; border: 6px solid #a0a0a0; }"_s);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    auto* banner = new QLabel(this);
    banner->setObjectName(u"banner"_s);
    banner->setAlignment(Qt::AlignCenter);
    banner->setText(u"<span style='font-size:18pt; font-weight:bold; color:#2c4a6e'>Tirvo Müvekkil</span><br>"
                    u"<span style='color:#555'>Müvekkil Hesap Takip</span>"_s);
    banner->setStyleSheet(u"background: #e8eef5; padding: 12px;"_s);
    layout->addWidget(banner);

    // The rows are shown only; nothing in them can be changed.
    auto* rows = new QWidget(this);
    rows->setObjectName(u"productRows"_s);
    auto* grid = new QGridLayout(rows);
    // Each value keeps a leading ": " so that it reads as "caption : value" beside its bold
    // caption.
    const QList<QPair<QString, QString>> values{
        {u"Ürün Adı"_s, u": Tirvo Müvekkil Hesap Takip"_s}, {u"Ürün Sürümü"_s, u": 1.0.3"_s},
        {u"E-Mail"_s, u": "_s + MakerEmail},                  {u"Web Adresi"_s, u": "_s + MakerWeb},
        {u"Gsm No"_s, u": "_s + MakerGsm},                    {u"Telefon"_s, u": "_s + MakerPhone}};
    for (int i = 0; i < values.size(); ++i) {
        auto* caption = new QLabel(values[i].first, rows);
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
        grid->addWidget(caption, i, 0);
        grid->addWidget(new QLabel(values[i].second, rows), i, 1);
    }
    // The value column takes all the extra width.
    grid->setColumnStretch(1, 1);
    layout->addWidget(rows);

    closeButton_ = new QPushButton(u"Kapat"_s, this);
    closeButton_->setObjectName(u"closeButton"_s);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(closeButton_);
    layout->addLayout(buttons);
    // At least 420 pixels wide, however short the rows are.
    setMinimumWidth(420);
}

void AboutDialog::open(QWidget* parent)
{
    auto* window = new AboutDialog(parent);
    // Sized first so that rect() is final when the window is centred. For example, a 420×300
    // window over a parent window centred at (960, 540) goes to (960−209, 540−149) = (751, 391).
    window->adjustSize();
    if (parent)
        window->move(parent->window()->geometry().center() - window->rect().center());
    window->exec(); // Esc closes a dialog as well
}

} // namespace shell
