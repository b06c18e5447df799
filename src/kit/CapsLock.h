#pragma once
#include <optional>

namespace kit {

// The keyboard's Caps Lock, switched on when the main window opens where the desktop
// allows it (X11). Tests put a stand-in in place of the system's.
class CapsLock
{
public:
    virtual ~CapsLock() = default;
    // nullopt when the desktop does not tell.
    virtual std::optional<bool> isOn() = 0;
    // A press and a release of the key.
    virtual void toggle() = 0;

    static CapsLock& current();
    static void setCurrent(CapsLock* capsLock); // nullptr restores the system's
};

// Switches Caps Lock on when it is known to be off; never switches it off.
void switchCapsLockOn(CapsLock& capsLock);

} // namespace kit
