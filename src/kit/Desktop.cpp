/*
 * Routes every open request through open(), which in test mode appends the URL to a list instead
 * of asking the desktop; setTestMode() switches the mode and always empties that list.
 */
#include "kit/Desktop.h"

#include <QDesktopServices>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace kit {

namespace {
struct State {
    bool test = false;
    QList<QUrl> opened;
};
State& state()
{
    static State s;
    return s;
}
} // namespace

void Desktop::open(const QUrl& url)
{
    if (state().test) {
        state().opened.append(url);
        return;
    }
    QDesktopServices::openUrl(url);
}

void Desktop::openWeb(const QString& address)
{
    // fromUserInput turns a bare address such as example.org into a URL with a web scheme.
    open(QUrl::fromUserInput(address));
}

void Desktop::openMail(const QString& address, const QString& subject)
{
    QUrl url(u"mailto:"_s + address);
    QUrlQuery query;
    query.addQueryItem(u"subject"_s, subject);
    url.setQuery(query);
    open(url);
}

void Desktop::openFolder(const QString& folder)
{
    open(QUrl::fromLocalFile(folder));
}

void Desktop::setTestMode(bool on)
{
    state() = State{on, {}};
}

const QList<QUrl>& Desktop::opened() { return state().opened; }

} // namespace kit
