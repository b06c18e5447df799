/*
 * Fetches the Firebird master, util and provider interfaces once, on first call, and returns the
 * same pointers afterwards.
 */
#include "Client.h"

namespace fb::detail {

Firebird::IMaster* master()
{
    static Firebird::IMaster* m = Firebird::fb_get_master_interface();
    return m;
}

Firebird::IUtil* util()
{
    static Firebird::IUtil* u = master()->getUtilInterface();
    return u;
}

Firebird::IProvider* provider()
{
    static Firebird::IProvider* p = master()->getDispatcher();
    return p;
}

} // namespace fb::detail
