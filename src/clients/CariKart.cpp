/*
 * Builds the modal client card over dm().Tbl_Muvekkil: a general tab of editors and a group
 * lookup, plus a notes tab, each bound to one field of the base window's record(). ShowCariKart
 * constructs the window, has app::prepareCardRecord set the record up for the mode and key, then
 * runs it modally. The global Frm_Cari_Kart points at the newest card while it lives. The
 * overrides tell the base window its first page, first editor, the lookup table to open and what
 * to reload after a save.
 */
#include "CariKart.h"

#include "DataModule.h"
#include "ReferenceEditors.h"

#include "widgets/Caption.h"
#include "widgets/DBLookupCombo.h"
#include "widgets/DBMemo.h"
#include "widgets/DBTextEdit.h"

#include <QFormLayout>
#include <QLabel>
#include <QPointer>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace clients {

// Set by each constructor and cleared only by the destructor of the card it still points at.
TFrm_Cari_Kart* Frm_Cari_Kart = nullptr;

namespace {
// Dereferences the global data module, so data::Frm_DataModule must be set before any card is
// built.
data::TFrm_DataModule& dm() { return *data::Frm_DataModule; }
} // namespace

TFrm_Cari_Kart::TFrm_Cari_Kart(app::OpenedFrom from, QWidget* parent)
    : app::CardWindow(u"Frm_Cari_Kart"_s, u"Müvekkil Kartı"_s, dm().Tbl_Muvekkil, from,
                      {"bt_yeni", "bt_kaydet", "cxButton8"}, parent)
{
    Frm_Cari_Kart = this;
    cxPageControl1 = new QTabWidget(this);
    cxPageControl1->setObjectName(u"cxPageControl1"_s);
    cxPageControl1->setFocusPolicy(Qt::NoFocus);

    auto* general = new QWidget(cxPageControl1);
    auto* form = new QFormLayout(general);
    // Takes the member pointer by reference so the new editor lands in it, binds the editor to the
    // record field and adds one captioned form row.
    auto text = [&](widgets::DBTextEdit*& editor, const char* name, const QString& caption, const QString& field) {
        editor = new widgets::DBTextEdit(general);
        editor->setObjectName(QString::fromLatin1(name));
        editor->bind(record(), field);
        form->addRow(widgets::captionFor(editor, caption, general), editor);
    };
    text(ed1, "ed1", u"Adı/Ünvanı :"_s, u"ADI_UNVANI"_s);

    ed15 = new widgets::DBLookupCombo(general);
    ed15->setObjectName(u"ed15"_s);
    // The combo lists the group table keyed by ID and shows MUVEKKLI_GRUP, while the client record
    // keeps the chosen ID in MUVEKKIL_GRUP.
    ed15->setListSource(dm().Tbl_Muvekkil_Grup, u"ID"_s, u"MUVEKKLI_GRUP"_s);
    ed15->bind(record(), u"MUVEKKIL_GRUP"_s);
    cxButton1 = new QPushButton(general);
    cxButton1->setObjectName(u"cxButton1"_s);
    cxButton1->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    cxButton1->setToolTip(u"Müvekkil Grup Tanımları"_s);
    cxButton1->setAccessibleName(u"Müvekkil Grup Tanımları"_s);
    cxButton1->setFocusPolicy(Qt::NoFocus); // outside the keyboard order
    cxButton1->setAutoDefault(false);
    auto* groupRow = new QHBoxLayout;
    groupRow->addWidget(ed15, 1);
    groupRow->addWidget(cxButton1);
    form->addRow(widgets::captionFor(ed15, u"Müvekkil Grubu :"_s, general), groupRow);

    text(edYetkili, "edYetkili", u"Yetkili :"_s, u"YETKILI"_s);
    text(ed13, "ed13", u"Adres :"_s, u"ADRES"_s);
    text(ed4, "ed4", u"Telefon :"_s, u"TEL"_s);
    text(ed5, "ed5", u"Gsm No :"_s, u"GSM"_s);
    text(edTcNo, "edTcNo", u"TC No :"_s, u"TC_NO"_s);
    text(ed6, "ed6", u"Vergi Dairesi :"_s, u"VERGI_DAIRESI"_s);
    text(ed7, "ed7", u"Vergi No :"_s, u"VERGI_NO"_s);
    text(edOzelAlan, "edOzelAlan", u"Özel Alan :"_s, u"OZEL_ALAN"_s);
    cxPageControl1->addTab(general, u"Genel Bilgiler"_s);

    auto* notes = new QWidget(cxPageControl1);
    auto* notesLayout = new QVBoxLayout(notes);
    ed50 = new widgets::DBMemo(notes);
    ed50->setObjectName(u"ed50"_s);
    ed50->setAccessibleName(u"Notlar"_s);
    ed50->bind(record(), u"NOTLAR"_s);
    notesLayout->addWidget(ed50);
    cxPageControl1->addTab(notes, u"Notlar"_s);
    content()->addWidget(cxPageControl1);

    // Keyboard order: the editors top to bottom, then "Kaydet".
    QWidget* order[] = {ed1, ed15, edYetkili, ed13, ed4, ed5, edTcNo, ed6, ed7, edOzelAlan, saveButton()};
    // Chains each widget to the next; the i + 1 bound stops before the last, so eleven widgets
    // give ten setTabOrder calls.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    connect(cxButton1, &QPushButton::clicked, this, &TFrm_Cari_Kart::cxButton1Click);
    finishLayout();
    resize(460, 420);
}

TFrm_Cari_Kart::~TFrm_Cari_Kart()
{
    // Leaves the global alone when a newer card has replaced it, so destroying an older card does
    // not clear the pointer to the open one.
    if (Frm_Cari_Kart == this)
        Frm_Cari_Kart = nullptr;
}

void TFrm_Cari_Kart::showFirstPage()
{
    cxPageControl1->setCurrentIndex(0);
}

QWidget* TFrm_Cari_Kart::firstEditor() const
{
    return ed1;
}

void TFrm_Cari_Kart::openLookups()
{
    dm().Tbl_Muvekkil_Grup->open();
}

void TFrm_Cari_Kart::refreshAfterSave()
{
    // Only datasets already open are reloaded: the list is refreshed in place, while the client
    // lookup table is closed and reopened.
    if (dm().Tbl_Muvekkil_Liste->isOpen())
        dm().Tbl_Muvekkil_Liste->refresh();
    if (dm().Tbl_Muvekkil_Kart->isOpen()) {
        dm().Tbl_Muvekkil_Kart->close();
        dm().Tbl_Muvekkil_Kart->open();
    }
}

void TFrm_Cari_Kart::cxButton1Click()
{
    lists::ShowMuvekkilGrup(this, app::OpenedFrom::Card);
}

void ShowCariKart(QWidget* parent, app::CardMode mode, qint64 key, app::OpenedFrom from)
{
    auto* card = new TFrm_Cari_Kart(from, parent);
    try {
        app::prepareCardRecord(card->record(), mode, key);
    } catch (...) {
        // Nothing prepared is left pending, and the never-shown window goes away.
        const QPointer<TFrm_Cari_Kart> guard(card);
        // If cancelClick destroys the card, the guard turns null and deleteLater is skipped; the
        // exception then goes on to the caller.
        card->cancelClick();
        if (guard)
            guard->deleteLater();
        throw;
    }
    // Only cmView makes the card read-only; every other mode leaves it editable.
    card->setViewOnly(mode == app::CardMode::cmView);
    card->exec();
}

} // namespace clients
