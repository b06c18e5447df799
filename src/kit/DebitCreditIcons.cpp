/*
 * Paints the debit and credit pictures as 16 by 16 pixmaps on demand and wraps each one in an
 * icon; nothing is cached, so every call paints again.
 */
#include "kit/DebitCreditIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace kit {

namespace {

// Arrows for debit (red, up) and credit (blue, down), filled circles for the balance kinds.
QPixmap draw(DebitCreditPicture picture)
{
    QPixmap pm(16, 16);
    // The fill is transparent so that Blank yields an empty icon of the same size as the others.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Seven points are closed into an arrow: a triangle head spanning the full width over a stem 5
    // pixels wide, with the tip at the top edge when up and at the bottom edge when down.
    auto arrow = [&](QColor color, bool up) {
        QPainterPath path;
        if (up) {
            path.moveTo(8, 1); path.lineTo(15, 9); path.lineTo(10.5, 9); path.lineTo(10.5, 15);
            path.lineTo(5.5, 15); path.lineTo(5.5, 9); path.lineTo(1, 9);
        } else {
            path.moveTo(8, 15); path.lineTo(15, 7); path.lineTo(10.5, 7); path.lineTo(10.5, 1);
            path.lineTo(5.5, 1); path.lineTo(5.5, 7); path.lineTo(1, 7);
        }
        path.closeSubpath();
        p.setBrush(color);
        p.drawPath(path);
    };
    switch (picture) {
    case DebitCreditPicture::Debit: arrow(QColor(0xc6, 0x28, 0x28), true); break;
    case DebitCreditPicture::Credit: arrow(QColor(0x15, 0x65, 0xc0), false); break;
    case DebitCreditPicture::Debtor: p.setBrush(QColor(0xc6, 0x28, 0x28)); p.drawEllipse(2, 2, 12, 12); break;
    case DebitCreditPicture::Creditor: p.setBrush(QColor(0x15, 0x65, 0xc0)); p.drawEllipse(2, 2, 12, 12); break;
    case DebitCreditPicture::Neutral: p.setBrush(QColor(0x9e, 0x9e, 0x9e)); p.drawEllipse(4, 4, 8, 8); break;
    case DebitCreditPicture::Blank: break;
    }
    return pm;
}

} // namespace

QIcon debitCreditIcon(DebitCreditPicture picture)
{
    return QIcon(draw(picture));
}

} // namespace kit
