/*
 * The group-by strip and its chips live here. setLevels rebuilds one chip per level, laid out left
 * to right; a chip turns a click into orderToggled, a drag into a QDrag carrying mimeFor(owner,
 * id), and its close button into ungroupRequested. Drops on the strip count only when the payload
 * starts with this strip's owner key, and the drop's x position picks the new level through
 * levelAt. Chips replaced by setLevels are hidden and kept in retired_ until the following
 * setLevels deletes them.
 */
#include "GroupByStrip.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace grid {

namespace {

// Pixel sizes: the strip is ChipHeight + 2 * Margin = 34 px tall.
constexpr int Margin = 6;
constexpr int ChipHeight = 22;
constexpr int ChipGap = 10;

const QColor StripColour(0xAB, 0xC6, 0xEB);
const QColor ChipColour(0xF2, 0xF6, 0xFC);
const QColor ChipBorder(0x7A, 0x96, 0xC8);

// One grouping level: caption, order mark and a close button.
class GroupChip : public QFrame
{
public:
    GroupChip(GroupByStrip* strip, const QWidget* owner, const GroupByStrip::Level& level)
        : QFrame(strip), strip_(strip), owner_(owner), id_(level.id)
    {
        // Names carry the column id; retired chips have theirs cleared, so a chip and its hidden
        // predecessor never share a name.
        setObjectName(u"groupChip_"_s + level.id);
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, ChipColour);
        setPalette(pal);
        setFrameShape(QFrame::Box);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(6, 0, 2, 0);
        layout->setSpacing(4);
        // The mark shows the level's order: ▼ descending, ▲ ascending.
        layout->addWidget(new QLabel(level.caption + (level.descending ? u" ▼"_s : u" ▲"_s), this));
        if (!level.filter.isEmpty()) {
            auto* filter = new QLabel(u"(filtre: %1)"_s.arg(level.filter), this);
            filter->setObjectName(u"groupFilter"_s);
            // Plain text, so filter text the user typed is never read as markup.
            filter->setTextFormat(Qt::PlainText);
            layout->addWidget(filter);
        }
        auto* close = new QToolButton(this);
        close->setObjectName(u"ungroup"_s);
        close->setText(u"×"_s);
        close->setAutoRaise(true);
        close->setToolTip(u"Gruplamayı kaldır"_s);
        // Captures the id by value and uses the strip as the context object, so the chip itself is
        // not touched when the signal goes out.
        connect(close, &QToolButton::clicked, strip, [strip, id = id_] { emit strip->ungroupRequested(id); });
        layout->addWidget(close);
        setFixedHeight(ChipHeight);
        // Sizes the chip to its contents; setLevels reads the resulting width to place the next
        // chip.
        adjustSize();
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // A non-null pressPos_ means a left press is pending as a click or the start of a drag.
        if (event->button() == Qt::LeftButton)
            pressPos_ = event->position().toPoint();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // A drag starts only once the pointer has moved the platform's start-drag distance.
        if (pressPos_.isNull() || (event->position().toPoint() - pressPos_).manhattanLength() < QApplication::startDragDistance())
            return;
        // Cleared so the release that ends this press is not taken as a click.
        pressPos_ = {};
        auto* drag = new QDrag(this);
        drag->setMimeData(GroupByStrip::mimeFor(owner_, id_));
        drag->setPixmap(grab());
        // exec runs until the drop, which may rebuild the strip while this chip is still on the
        // stack; retired_ keeps it alive.
        drag->exec(Qt::MoveAction);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A press released without a drag toggles the level's order.
        if (!pressPos_.isNull() && event->button() == Qt::LeftButton)
            emit strip_->orderToggled(id_);
        pressPos_ = {};
    }

private:
    GroupByStrip* strip_;
    const QWidget* owner_;
    QString id_;
    QPoint pressPos_;
};

} // namespace

QString GroupByStrip::mimeType()
{
    return u"application/x-tirvo-grid-column"_s;
}

namespace {

QByteArray ownerKey(const QWidget* owner)
{
    // The owner's address in decimal plus a newline; it tells grids of this process apart.
    return QByteArray::number(quintptr(owner)) + '\n';
}

} // namespace

QMimeData* GroupByStrip::mimeFor(const QWidget* owner, const QString& columnId)
{
    auto* mime = new QMimeData;
    // The payload is the owner key followed by the column id in UTF-8.
    mime->setData(mimeType(), ownerKey(owner) + columnId.toUtf8());
    return mime;
}

GroupByStrip::GroupByStrip(QWidget* owner, QWidget* parent) : QFrame(parent), owner_(owner)
{
    setAcceptDrops(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, StripColour);
    setPalette(pal);
    setFixedHeight(ChipHeight + 2 * Margin);
}

void GroupByStrip::setLevels(const QList<Level>& levels)
{
    // Chips retired by the previous call are deleted now; the current ones are only hidden, since
    // one of them may have set off this call.
    qDeleteAll(retired_);
    retired_ = chips_;
    for (QWidget* chip : std::as_const(retired_)) {
        chip->hide();
        chip->setObjectName(QString());
    }
    chips_.clear();
    int x = Margin;
    for (const Level& level : levels) {
        auto* chip = new GroupChip(this, owner_, level);
        chip->move(x, Margin);
        chip->show();
        // Each chip starts where the previous one ends plus the gap.
        x += chip->width() + ChipGap;
        chips_.append(chip);
    }
    update();
}

int GroupByStrip::levelAt(const QPoint& pos) const
{
    int level = 0;
    for (const QWidget* chip : chips_)
        if (chip->geometry().center().x() < pos.x())
            ++level;
    return level;
}

void GroupByStrip::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    // An empty strip shows a hint instead of connecting lines.
    if (chips_.isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(rect().adjusted(Margin + 4, 0, -Margin, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   u"Gruplamak için bir sütun başlığını buraya sürükleyin"_s);
        return;
    }
    // Lines join the levels, outermost first.
    p.setPen(ChipBorder);
    for (int i = 1; i < chips_.size(); ++i) {
        const QRect a = chips_[i - 1]->geometry();
        const QRect b = chips_[i]->geometry();
        // Joins the right side of each chip to the left side of the next at mid-height.
        p.drawLine(a.right() + 1, a.center().y(), b.left() - 1, b.center().y());
    }
}

QString GroupByStrip::columnOf(const QDropEvent* event) const
{
    const QByteArray data = event->mimeData()->data(mimeType());
    const QByteArray key = ownerKey(owner_);
    // A payload from another grid, another type, or with an empty id gives an empty id, and the
    // drag is refused.
    return data.startsWith(key) ? QString::fromUtf8(data.mid(key.size())) : QString();
}

void GroupByStrip::dragEnterEvent(QDragEnterEvent* event)
{
    if (!columnOf(event).isEmpty())
        event->acceptProposedAction();
}

void GroupByStrip::dragMoveEvent(QDragMoveEvent* event)
{
    if (!columnOf(event).isEmpty())
        event->acceptProposedAction();
}

void GroupByStrip::dropEvent(QDropEvent* event)
{
    const QString id = columnOf(event);
    if (id.isEmpty())
        return;
    event->acceptProposedAction();
    // The level comes from where the column was dropped among the chips.
    emit groupRequested(id, levelAt(event->position().toPoint()));
}

} // namespace grid
