/*
 * Declares five modal editor windows, all built on ReferenceEditor and each constructed with the
 * place it was opened from. For each window there is a global pointer and a Show function. The
 * Show functions take a parent and default to being opened from the menu.
 */
#pragma once
#include "ReferenceEditor.h"

namespace lists {

// The five reference list editors. Each opening operation creates its window and shows it
// modally; the window frees itself when it closes.
class TFrm_Muvekkil_Grup : public ReferenceEditor
{
    Q_OBJECT
public:
    explicit TFrm_Muvekkil_Grup(OpenedFrom from, QWidget* parent = nullptr);
    ~TFrm_Muvekkil_Grup() override;
};

class TFrm_Personel : public ReferenceEditor
{
    Q_OBJECT
public:
    explicit TFrm_Personel(OpenedFrom from, QWidget* parent = nullptr);
    ~TFrm_Personel() override;
};

class TFrm_Mahkeme : public ReferenceEditor
{
    Q_OBJECT
public:
    explicit TFrm_Mahkeme(OpenedFrom from, QWidget* parent = nullptr);
    ~TFrm_Mahkeme() override;
};

class TFrm_Islem_Turu : public ReferenceEditor
{
    Q_OBJECT
public:
    explicit TFrm_Islem_Turu(OpenedFrom from, QWidget* parent = nullptr);
    ~TFrm_Islem_Turu() override;
};

class TFrm_Islem_Turu_Detay : public ReferenceEditor
{
    Q_OBJECT
public:
    explicit TFrm_Islem_Turu_Detay(OpenedFrom from, QWidget* parent = nullptr);
    ~TFrm_Islem_Turu_Detay() override;
};

// Global pointers, one for each window class.
extern TFrm_Muvekkil_Grup* Frm_Muvekkil_Grup;
extern TFrm_Personel* Frm_Personel;
extern TFrm_Mahkeme* Frm_Mahkeme;
extern TFrm_Islem_Turu* Frm_Islem_Turu;
extern TFrm_Islem_Turu_Detay* Frm_Islem_Turu_Detay;

// Callers from a record window pass their own OpenedFrom value; menu entries can rely on the
// default.
void ShowMuvekkilGrup(QWidget* parent, OpenedFrom from = OpenedFrom::Menu);
void ShowPersonel(QWidget* parent, OpenedFrom from = OpenedFrom::Menu);
void ShowMahkeme(QWidget* parent, OpenedFrom from = OpenedFrom::Menu);
void ShowIslemTuru(QWidget* parent, OpenedFrom from = OpenedFrom::Menu);
void ShowIslemTuruDetay(QWidget* parent, OpenedFrom from = OpenedFrom::Menu);

} // namespace lists
