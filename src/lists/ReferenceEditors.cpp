/*
 * Sets up five reference editors, each a ReferenceEditor given its dataset, name field, column and
 * keyboard flags, and the tables that may refer to its entries. A show function per editor creates
 * the window, stores it in a global pointer and runs it modally. The base class deletes the window
 * on close, and each destructor clears its global only while that global still points at the
 * window.
 */
#include "ReferenceEditors.h"

#include "DataModule.h"

using namespace Qt::StringLiterals;

namespace lists {

TFrm_Muvekkil_Grup* Frm_Muvekkil_Grup = nullptr;
TFrm_Personel* Frm_Personel = nullptr;
TFrm_Mahkeme* Frm_Mahkeme = nullptr;
TFrm_Islem_Turu* Frm_Islem_Turu = nullptr;
TFrm_Islem_Turu_Detay* Frm_Islem_Turu_Detay = nullptr;

namespace {

// Every constructor reads its dataset through this, so the data module must exist before any
// editor is made.
data::TFrm_DataModule& dm() { return *data::Frm_DataModule; }

// Group entries are checked against the client table; movements and case files are checked on the
// column each caller gives.
const ReferenceList::Use Clients{u"MUVEKKIL"_s, u"MUVEKKIL_GRUP"_s, u"müvekkil"_s};
const ReferenceList::Use Movements(const QString& column)
{
    return {u"DOSYA_HAREKET"_s, column, u"hesap işlemi"_s};
}
const ReferenceList::Use Files(const QString& column)
{
    return {u"DOSYA"_s, column, u"dosya"_s};
}

template <typename Window>
void show(Window*& global, OpenedFrom from, QWidget* parent)
{
    // Any earlier pointer is overwritten; the new window is stored before exec, so the global is
    // set while it runs.
    global = new Window(from, parent);
    global->exec();
}

} // namespace

TFrm_Muvekkil_Grup::TFrm_Muvekkil_Grup(OpenedFrom from, QWidget* parent)
    : ReferenceEditor({u"Frm_Muvekkil_Grup"_s, u"Müvekkil Grup Tanımları"_s, dm().Tbl_Muvekkil_Grup,
                       u"Müvekkil Grup"_s, u"MUVEKKLI_GRUP"_s, false, false, {Clients}},
                      from, parent)
{
}
// The check keeps a newer window's pointer when an older window is destroyed later.
TFrm_Muvekkil_Grup::~TFrm_Muvekkil_Grup() { if (Frm_Muvekkil_Grup == this) Frm_Muvekkil_Grup = nullptr; }

// Personnel entries are checked against both case files and movements before a delete.
TFrm_Personel::TFrm_Personel(OpenedFrom from, QWidget* parent)
    : ReferenceEditor({u"Frm_Personel"_s, u"Personel Tanımları"_s, dm().Tbl_Personel, u"Personel"_s,
                       u"ADI_UNVANI"_s, false, false,
                       {Files(u"PERSONEL_ID"_s), Movements(u"PERSONEL_ID"_s)}},
                      from, parent)
{
}
TFrm_Personel::~TFrm_Personel() { if (Frm_Personel == this) Frm_Personel = nullptr; }

// The only editor with keyboard rows: Insert and Down add a court, Delete removes one.
TFrm_Mahkeme::TFrm_Mahkeme(OpenedFrom from, QWidget* parent)
    : ReferenceEditor({u"Frm_Mahkeme"_s, u"Mahkeme Tanımları"_s, dm().Tbl_Mahkeme, u"Mahkeme"_s, u"MAHKEME"_s,
                       false, true, {Files(u"MAHKEME_ID"_s)}},
                      from, parent)
{
}
TFrm_Mahkeme::~TFrm_Mahkeme() { if (Frm_Mahkeme == this) Frm_Mahkeme = nullptr; }

// The only editor with the debit/credit column.
TFrm_Islem_Turu::TFrm_Islem_Turu(OpenedFrom from, QWidget* parent)
    : ReferenceEditor({u"Frm_Islem_Turu"_s, u"İşlem Türü Detay Tanımları"_s, dm().Tbl_Islem_Turu, u"İşlem Türü"_s,
                       u"ISLEM_TURU"_s, true, false, {Movements(u"ISLEM_TURU"_s)}},
                      from, parent)
{
}
TFrm_Islem_Turu::~TFrm_Islem_Turu() { if (Frm_Islem_Turu == this) Frm_Islem_Turu = nullptr; }

TFrm_Islem_Turu_Detay::TFrm_Islem_Turu_Detay(OpenedFrom from, QWidget* parent)
    : ReferenceEditor({u"Frm_Islem_Turu_Detay"_s, u"Yapılan İşlem Tanımları"_s, dm().Tbl_Islem_Turu_Detay,
                       u"Yapılan İşlem"_s, u"ISLEM_TURU_DETAY"_s, false, false,
                       {Movements(u"ISLEM_TURU_DETAY"_s)}},
                      from, parent)
{
}
TFrm_Islem_Turu_Detay::~TFrm_Islem_Turu_Detay()
{
    if (Frm_Islem_Turu_Detay == this)
        Frm_Islem_Turu_Detay = nullptr;
}

void ShowMuvekkilGrup(QWidget* parent, OpenedFrom from) { show(Frm_Muvekkil_Grup, from, parent); }
void ShowPersonel(QWidget* parent, OpenedFrom from) { show(Frm_Personel, from, parent); }
void ShowMahkeme(QWidget* parent, OpenedFrom from) { show(Frm_Mahkeme, from, parent); }
void ShowIslemTuru(QWidget* parent, OpenedFrom from) { show(Frm_Islem_Turu, from, parent); }
void ShowIslemTuruDetay(QWidget* parent, OpenedFrom from) { show(Frm_Islem_Turu_Detay, from, parent); }

} // namespace lists
