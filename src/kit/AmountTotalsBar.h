#pragma once
#include <QFrame>
#include <QList>

class QLabel;

namespace grid { class DataGrid; }

namespace kit {

// A strip under a grid with the sums of amount columns over the rows that pass the grid's
// filter, each under its column at the grid's right edge.
class AmountTotalsBar : public QFrame
{
    Q_OBJECT
public:
    // Under the columns of the grid's fixed right band, or each sum after its column's caption
    // (for columns of the scrolling band, which move away from any fixed place).
    enum class Placement { UnderColumns, Captioned };

    // `columnIds`: amount columns of the grid, in their order.
    AmountTotalsBar(grid::DataGrid* grid, const QStringList& columnIds, QWidget* parent = nullptr,
                    Placement placement = Placement::UnderColumns);

    // The shown sum of a column, in kuruş.
    qint64 total(const QString& columnId) const;

private:
    void update();
    // Lines inserted at the end of plain lines: rows streaming in, added to the sums.
    void addLines(int first, int last);
    // The dataset field of each sum's column; -1 when the grid shows no such field.
    int fieldOf(qsizetype sum) const;
    void showTotals();

    grid::DataGrid* grid_;
    QStringList columnIds_;
    Placement placement_;
    QList<QLabel*> labels_;
    QList<qint64> totals_;
    QWidget* scrollBarGap_;
};

} // namespace kit
