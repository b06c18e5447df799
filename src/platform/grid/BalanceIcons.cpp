/*
 * Draws balance marks into transparent square pixmaps. Debit and credit get a coloured arrow and
 * neutral gets a grey dot. One 16-pixel icon per kind is cached for callers that share it.
 */
#include "BalanceIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace grid {

namespace {

QColor colourOf(BalanceKind kind)
{
    switch (kind) {
    case BalanceKind::Debit: return QColor(0xC6, 0x28, 0x28);
    case BalanceKind::Credit: return QColor(0x1E, 0x5A, 0xC8);
    case BalanceKind::Neutral: break;
    }
    return QColor(0x9E, 0x9E, 0x9E);
}

// An arrow pointing up (debit) or down (credit) in a square of side s.
QPainterPath arrow(qreal s, bool up)
{
    // Seven points are traced and the path is closed. For s = 16 the up arrow has its tip at (8,
    // 1.28) and its head base at y = 7.2. Its shaft runs from x 5.44 to 10.56, down to y 14.72.
    // The down arrow mirrors these about the middle.
    QPainterPath path;
    const qreal mid = s / 2;
    const qreal head = s * 0.45;
    const qreal shaft = s * 0.16;
    if (up) {
        path.moveTo(mid, s * 0.08);
        path.lineTo(s * 0.9, head);
        path.lineTo(mid + shaft, head);
        path.lineTo(mid + shaft, s * 0.92);
        path.lineTo(mid - shaft, s * 0.92);
        path.lineTo(mid - shaft, head);
        path.lineTo(s * 0.1, head);
    } else {
        path.moveTo(mid, s * 0.92);
        path.lineTo(s * 0.9, s - head);
        path.lineTo(mid + shaft, s - head);
        path.lineTo(mid + shaft, s * 0.08);
        path.lineTo(mid - shaft, s * 0.08);
        path.lineTo(mid - shaft, s - head);
        path.lineTo(s * 0.1, s - head);
    }
    path.closeSubpath();
    return path;
}

} // namespace

QPixmap balancePixmap(BalanceKind kind, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colourOf(kind));
    // The dot is 40% of the side and centred; for size 16 it spans 4.8 to 11.2.
    if (kind == BalanceKind::Neutral)
        p.drawEllipse(QRectF(size * 0.3, size * 0.3, size * 0.4, size * 0.4));
    else
        p.drawPath(arrow(size, kind == BalanceKind::Debit));
    return pixmap;
}

QIcon balanceIcon(BalanceKind kind)
{
    // Built once, on the first call. The array is indexed by int(kind), so its order must follow
    // the enum's values.
    static const QIcon icons[] = {QIcon(balancePixmap(BalanceKind::Neutral)), QIcon(balancePixmap(BalanceKind::Debit)),
                                  QIcon(balancePixmap(BalanceKind::Credit))};
    return icons[int(kind)];
}

} // namespace grid
