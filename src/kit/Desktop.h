#pragma once
#include <QList>
#include <QUrl>

namespace kit {

// Opens web pages, mail messages and folders with the desktop's default programs.
// Tests record the requests instead.
class Desktop
{
public:
    static void open(const QUrl& url);
    static void openWeb(const QString& address);
    static void openMail(const QString& address, const QString& subject);
    static void openFolder(const QString& folder);

    static void setTestMode(bool on);
    static const QList<QUrl>& opened();
};

} // namespace kit
