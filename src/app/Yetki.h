#pragma once

class QWidget;

namespace app {

// The administrator check: the signed-in user's YONETICI, read afresh, must be exactly
// "True". Otherwise "Giriş Yetkiniz Yok !" is shown and the caller stops.
bool CheckAdministrator(QWidget* parent);

} // namespace app
