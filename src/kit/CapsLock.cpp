/*
 * Reads and flips Caps Lock through X11 libraries resolved at run time, behind the abstract
 * CapsLock. current() hands out either the test override or one process-wide X11 instance. The X11
 * side loads on its first call and remembers the outcome, so later isOn() and toggle() calls reuse
 * the same display connection or fail at once. switchCapsLockOn() combines the two calls so that
 * the key is pressed only when the state is known to be off.
 */
#include "kit/CapsLock.h"

#include <QGuiApplication>
#include <QLibrary>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// X11 through the libraries the desktop already has, loaded at run time so the program
// builds and runs without them elsewhere.
class X11CapsLock : public CapsLock
{
public:
    std::optional<bool> isOn() override
    {
        if (!load())
            return std::nullopt;
        unsigned state = 0;
        if (getIndicatorState_(display_, UseCoreKeyboard, &state) != 0)
            return std::nullopt;
        // The lowest bit of the indicator mask is taken as the answer.
        return (state & 1u) != 0;
    }

    void toggle() override
    {
        // Xtst is optional: without its fake key function the state can still be read but not
        // changed.
        if (!load() || !fakeKeyEvent_)
            return;
        const unsigned char code = keysymToKeycode_(display_, CapsLockKeysym);
        // A press (1) and then a release (0), each with no delay, followed by a flush so the
        // server gets both at once.
        fakeKeyEvent_(display_, code, 1, 0);
        fakeKeyEvent_(display_, code, 0, 0);
        flush_(display_);
    }

private:
    static constexpr unsigned UseCoreKeyboard = 0x0100;
    static constexpr unsigned long CapsLockKeysym = 0xffe5;
    using OpenDisplay = void* (*)(const char*);
    using GetIndicatorState = int (*)(void*, unsigned, unsigned*);
    using KeysymToKeycode = unsigned char (*)(void*, unsigned long);
    using Flush = int (*)(void*);
    using FakeKeyEvent = int (*)(void*, unsigned, int, unsigned long);

    bool load()
    {
        // Only the first call tries to load; after that the answer is whether that attempt left an
        // open display.
        if (tried_)
            return display_ != nullptr;
        tried_ = true;
        if (QGuiApplication::platformName() != u"xcb"_s)
            return false;
        QLibrary x11(u"X11"_s, 6);
        QLibrary xtst(u"Xtst"_s, 6);
        auto open = reinterpret_cast<OpenDisplay>(x11.resolve("XOpenDisplay"));
        getIndicatorState_ = reinterpret_cast<GetIndicatorState>(x11.resolve("XkbGetIndicatorState"));
        keysymToKeycode_ = reinterpret_cast<KeysymToKeycode>(x11.resolve("XKeysymToKeycode"));
        flush_ = reinterpret_cast<Flush>(x11.resolve("XFlush"));
        fakeKeyEvent_ = reinterpret_cast<FakeKeyEvent>(xtst.resolve("XTestFakeKeyEvent"));
        if (!open || !getIndicatorState_ || !keysymToKeycode_ || !flush_)
            return false;
        display_ = open(nullptr);
        return display_ != nullptr;
    }

    bool tried_ = false;
    void* display_ = nullptr;
    GetIndicatorState getIndicatorState_ = nullptr;
    KeysymToKeycode keysymToKeycode_ = nullptr;
    Flush flush_ = nullptr;
    FakeKeyEvent fakeKeyEvent_ = nullptr;
};

CapsLock*& overridden()
{
    static CapsLock* c = nullptr;
    return c;
}

} // namespace

CapsLock& CapsLock::current()
{
    static X11CapsLock system;
    return overridden() ? *overridden() : system;
}

void CapsLock::setCurrent(CapsLock* capsLock)
{
    overridden() = capsLock;
}

void switchCapsLockOn(CapsLock& capsLock)
{
    // nullopt does not equal false, so an unknown state leaves the key alone.
    if (capsLock.isOn() == false)
        capsLock.toggle();
}

} // namespace kit
