#include "Yetki.h"

#include "DataModuleFirma.h"
#include "widgets/MessageBox.h"

using namespace Qt::StringLiterals;

namespace app {

bool CheckAdministrator(QWidget* parent)
{
    fb::Dataset* users = data::Frm_DataModule_Firma ? data::Frm_DataModule_Firma->Tbl_Kullanicilar : nullptr;
    // Without a signed-in user row (the own row deleted, say) nobody counts as administrator.
    const bool allowed = users && users->isOpen() && users->currentRow() >= 0
                         && users->field(u"YONETICI"_s).asString() == u"True"_s;
    if (!allowed)
        widgets::MessageBox::show(parent, u"Giriş Yetkiniz Yok !"_s, u"Uyarı"_s, widgets::MessageBox::Icon::Warning);
    return allowed;
}

} // namespace app
