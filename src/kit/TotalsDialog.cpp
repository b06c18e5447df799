/*
 * Shows the rows of a totals dataset read-only in a window of fixed size. A table model reads
 * label, kind and amount cells straight from the dataset's row store, and the dialog sizes the
 * amount column and its own height from those rows. openBalanceDetail replaces the dataset's
 * select with a procedure call before open() runs the window modally, and the window deletes
 * itself on close.
 */
#include "kit/TotalsDialog.h"

#include "data/FirmDatabase.h"
#include "kit/DebitCreditIcons.h"
#include "text/TextFormat.h"

#include <QAbstractTableModel>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// The three procedure columns shown with the kind's label and picture.
class TotalsModel : public QAbstractTableModel
{
public:
    TotalsModel(fb::Dataset* dataset, QObject* parent) : QAbstractTableModel(parent), dataset_(dataset) {}

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A closed dataset shows as an empty table and its row store is not read.
        return parent.isValid() || !dataset_->isOpen() ? 0 : dataset_->rowCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 4; }

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        static const QStringList captions{u"Kodu"_s, u"İşlem Türü"_s, u"İşlem Borç/Alacak"_s, u"Tutar"_s};
        if (o == Qt::Horizontal && role == Qt::DisplayRole)
            return captions.value(section);
        return {};
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const fb::RowStore& rows = dataset_->rows();
        const int r = index.row();
        // Column 0 returns nothing and the dialog hides it; only columns 1 to 3 carry data.
        switch (index.column()) {
        case 1:
            if (role == Qt::DisplayRole)
                return rows.text(r, dataset_->fieldIndex(u"OP_ISLEM_TURU"_s));
            break;
        case 2: {
            const int kind = int(rows.integer(r, dataset_->fieldIndex(u"OP_BORC_ALACAK"_s)));
            if (role == Qt::DisplayRole)
                return kindLabel(kind);
            if (role == Qt::DecorationRole)
                return debitCreditIcon(kindPicture(kind));
            break;
        }
        case 3: {
            const int col = dataset_->fieldIndex(u"OP_TUTAR"_s);
            // A null amount leaves the cell blank. The stored integer goes with its scale negated,
            // so a column of scale -2 passes 2.
            if (role == Qt::DisplayRole && !rows.isNull(r, col))
                return platform::formatFixed(rows.integer(r, col), -rows.scale(col));
            if (role == Qt::TextAlignmentRole)
                return int(Qt::AlignRight | Qt::AlignVCenter);
            break;
        }
        default: break;
        }
        return {};
    }

private:
    static QString kindLabel(int kind)
    {
        static const QStringList labels{u"BORÇU"_s, u"ALACAĞI"_s, u"BORÇLU"_s, u"ALACAKLI"_s, u"KAPALI"_s, u" "_s};
        // Kinds 1 to 6 map to the list, kind 6 giving a single space; any other kind gives an
        // empty QString.
        return labels.value(kind - 1);
    }
    static DebitCreditPicture kindPicture(int kind)
    {
        using P = DebitCreditPicture;
        static const P pictures[] = {P::Debit, P::Credit, P::Debtor, P::Creditor, P::Neutral, P::Blank};
        // Kinds out of range fall back to the blank picture, like the empty label above.
        return kind >= 1 && kind <= 6 ? pictures[kind - 1] : P::Blank;
    }

    fb::Dataset* dataset_;
};

} // namespace

TotalsDialog::TotalsDialog(fb::Dataset& totals, QWidget* parent) : QDialog(parent)
{
    setObjectName(u"totalsDialog"_s);
    // Together with exec() in open(), closing the window also deletes it, so no caller keeps the
    // pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"Toplamlar"_s);

    totalsTable_ = new QTableView(this);
    totalsTable_->setObjectName(u"totalsTable"_s);
    totalsTable_->setModel(new TotalsModel(&totals, totalsTable_));
    totalsTable_->setColumnHidden(0, true);
    totalsTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    totalsTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    totalsTable_->verticalHeader()->hide();
    totalsTable_->horizontalHeader()->setFixedHeight(23);
    totalsTable_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    totalsTable_->setColumnWidth(2, 130);
    // Called in the constructor, so it measures the rows the dataset holds when the window is
    // built.
    fitAmountColumn();

    closeButton_ = new QPushButton(u"Kapat"_s, this);
    closeButton_->setObjectName(u"closeButton"_s);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(closeButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(totalsTable_);
    layout->addLayout(buttons);
    fitRows();
}

void TotalsDialog::fitAmountColumn()
{
    // Wide enough for the largest amount: a cut-off amount would read as a smaller one.
    constexpr int AmountColumn = 3;
    const QAbstractItemModel* model = totalsTable_->model();
    const QFontMetrics metrics(totalsTable_->font());
    // 110 pixels is the floor and 16 pixels of padding go on top of the text, so an amount 150
    // pixels wide makes the column 166.
    int width = 110;
    for (int row = 0; row < model->rowCount(); ++row)
        width = std::max(width, metrics.horizontalAdvance(model->index(row, AmountColumn).data().toString()) + 16);
    totalsTable_->setColumnWidth(AmountColumn, width);
}

void TotalsDialog::fitRows()
{
    // Every row shows without scrolling, so the totals at the bottom are never hidden, up to
    // the height of the screen.
    const int rows = totalsTable_->model()->rowCount();
    // Example: a 23-pixel header, 10 rows of 22 pixels and a 1-pixel frame want 23 + 220 + 2 = 245
    // pixels.
    const int wanted = totalsTable_->horizontalHeader()->height()
                       + rows * totalsTable_->verticalHeader()->defaultSectionSize()
                       + 2 * totalsTable_->frameWidth();
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    // The height of everything but the table, such as the button strip and margins; it comes off
    // the screen's height with 40 more pixels to spare.
    const int chrome = layout()->sizeHint().height() - totalsTable_->sizeHint().height();
    const int room = s ? s->availableGeometry().height() - chrome - 40 : wanted;
    // Never below 120 pixels, even on a short screen or with an empty dataset.
    totalsTable_->setFixedHeight(std::max(120, std::min(wanted, room)));
    setFixedWidth(480);
    adjustSize();
    // Width and height are fixed once the layout settles, so the window cannot be resized.
    setFixedHeight(sizeHint().height());
}

void TotalsDialog::open(QWidget* parent, fb::Dataset& totals)
{
    auto* window = new TotalsDialog(totals, parent);
    // Centred on the primary screen, not over the parent.
    if (QScreen* s = QGuiApplication::primaryScreen())
        window->move(s->availableGeometry().center() - window->rect().center());
    window->exec(); // Esc, "Kapat" and the close box all close it
}

void TotalsDialog::openBalanceDetail(QWidget* parent, data::FirmDatabase& db, const QString& procedure, qint64 key)
{
    fb::Dataset& totals = *db.movements.totals;
    // The key is the procedure's single argument; the result replaces whatever the shared totals
    // dataset held before.
    totals.replaceSelect(u"select * from %1( %2)"_s.arg(procedure).arg(key));
    open(parent, totals);
}

} // namespace kit
