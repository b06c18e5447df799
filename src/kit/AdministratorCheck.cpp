#include "kit/AdministratorCheck.h"

#include "data/RegistryDatabase.h"
#include "widgets/MessageBox.h"

using namespace Qt::StringLiterals;

namespace kit {

bool checkAdministrator(QWidget* parent, const data::RegistryDatabase& registry)
{
    fb::Dataset* users = registry.signInUsers;
    // Without a signed-in user row (the own row deleted, say) nobody counts as administrator.
    const bool allowed = users->isOpen() && users->currentRow() >= 0
                         && users->field(u"YONETICI"_s).asString() == u"True"_s;
    if (!allowed)
        widgets::MessageBox::show(parent, u"Giriş Yetkiniz Yok !"_s, u"Uyarı"_s, widgets::MessageBox::Icon::Warning);
    return allowed;
}

} // namespace kit
