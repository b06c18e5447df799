/*
 * A modal "Toplamlar" dialog shows the rows of the shared Tbl_Toplam dataset through a read-only
 * table model that reads the dataset each time the view asks, so it shows whatever the dataset
 * holds while the dialog is open. ShowBalanceDetail points that dataset at a procedure call for
 * one key and then calls ShowToplam, which centres the dialog on the primary screen and runs it
 * modally. The dialog deletes itself when closed. Frm_Toplam names the live dialog from its
 * construction until its destructor runs.
 */
#include "Toplam.h"

#include "DataModule.h"
#include "Icons.h"
#include "text/TextFormat.h"

#include <QAbstractTableModel>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace movements {

// Set by each constructor and cleared by the destructor only while it still names that dialog, so
// destroying an older dialog never wipes a newer one's pointer.
TFrm_Toplam* Frm_Toplam = nullptr;

namespace {

// The three procedure columns shown with the kind's label and picture.
class TotalsModel : public QAbstractTableModel
{
public:
    TotalsModel(fb::Dataset* dataset, QObject* parent) : QAbstractTableModel(parent), dataset_(dataset) {}

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A closed dataset reads as an empty table, so the view never asks for rows that are not
        // there.
        return parent.isValid() || !dataset_->isOpen() ? 0 : dataset_->rowCount();
    }
    // Column 0 ("Kodu") has a header but data() gives it nothing, and the constructor hides it.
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
        switch (index.column()) {
        case 1:
            if (role == Qt::DisplayRole)
                return rows.text(r, dataset_->fieldIndex(u"OP_ISLEM_TURU"_s));
            break;
        case 2: {
            // OP_BORC_ALACAK holds a 1-based kind code, and both the label and the picture are
            // looked up from it.
            const int kind = int(rows.integer(r, dataset_->fieldIndex(u"OP_BORC_ALACAK"_s)));
            if (role == Qt::DisplayRole)
                return kindLabel(kind);
            if (role == Qt::DecorationRole)
                return app::debitCreditIcon(kindPicture(kind));
            break;
        }
        case 3: {
            const int col = dataset_->fieldIndex(u"OP_TUTAR"_s);
            // A null amount skips this branch and leaves the cell blank rather than showing zero.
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
        // QStringList::value returns an empty string outside 1..6. For example, kind 0 asks for
        // index -1 and shows no text.
        return labels.value(kind - 1);
    }
    static app::DebitCreditPicture kindPicture(int kind)
    {
        using P = app::DebitCreditPicture;
        static const P pictures[] = {P::Debit, P::Credit, P::Debtor, P::Creditor, P::Neutral, P::Blank};
        // Codes outside 1..6 fall back to Blank, which matches the empty label that kindLabel
        // gives them.
        return kind >= 1 && kind <= 6 ? pictures[kind - 1] : P::Blank;
    }

    fb::Dataset* dataset_;
};

} // namespace

TFrm_Toplam::TFrm_Toplam(QWidget* parent) : QDialog(parent)
{
    Frm_Toplam = this;
    setObjectName(u"Frm_Toplam"_s);
    // Closing destroys the dialog, so the one that ShowToplam creates with new is freed and the
    // destructor clears Frm_Toplam.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"Toplamlar"_s);

    cxGrid1 = new QTableView(this);
    cxGrid1->setObjectName(u"cxGrid1"_s);
    // The model is parented to the view and goes with it; it keeps only a pointer to the dataset.
    cxGrid1->setModel(new TotalsModel(data::Frm_DataModule->Tbl_Toplam, cxGrid1));
    cxGrid1->setColumnHidden(0, true);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->verticalHeader()->hide();
    cxGrid1->horizontalHeader()->setFixedHeight(23);
    cxGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    cxGrid1->setColumnWidth(2, 130);
    cxGrid1->setColumnWidth(3, 110);

    cxButton2 = new QPushButton(u"Kapat"_s, this);
    cxButton2->setObjectName(u"cxButton2"_s);
    connect(cxButton2, &QPushButton::clicked, this, &QDialog::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cxButton2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cxGrid1);
    layout->addLayout(buttons);
    setFixedSize(480, 320);
}

TFrm_Toplam::~TFrm_Toplam()
{
    if (Frm_Toplam == this)
        Frm_Toplam = nullptr;
}

void ShowToplam(QWidget* parent)
{
    auto* window = new TFrm_Toplam(parent);
    if (QScreen* s = QGuiApplication::primaryScreen())
        window->move(s->availableGeometry().center() - window->rect().center());
    window->exec(); // Esc, "Kapat" and the close box all close it
}

void ShowBalanceDetail(QWidget* parent, const QString& procedure, qint64 key)
{
    fb::Dataset* totals = data::Frm_DataModule->Tbl_Toplam;
    // The select is swapped before the dialog is built, so the model's first rowCount already sees
    // the procedure's rows for this key.
    totals->replaceSelect(u"select * from %1( %2)"_s.arg(procedure).arg(key));
    ShowToplam(parent);
}

} // namespace movements
