#pragma once

class QWidget;

namespace data { class RegistryDatabase; }

namespace kit {

// The administrator check: the signed-in user's YONETICI, read afresh, must be exactly
// "True". Otherwise "Giriş Yetkiniz Yok !" is shown and the caller stops.
bool checkAdministrator(QWidget* parent, const data::RegistryDatabase& registry);

} // namespace kit
