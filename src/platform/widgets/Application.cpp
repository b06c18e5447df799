#include "Application.h"
#include "AccessibleCombo.h"
#include "ButtonKeys.h"
#include "MessageBox.h"

#include "fb/Error.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace widgets {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    // Qt's own texts (dialog buttons, context menus) in Turkish.
    auto* translator = new QTranslator(this);
    if (translator->load(QLocale(QLocale::Turkish, QLocale::Turkey), u"qtbase"_s, u"_"_s,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);
    // Dates, numbers and month names in Turkish wherever Qt formats them (the calendar, the file
    // dialog, the types of files), from the first window on.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    installEventFilter(new ButtonKeys(this));
    AccessibleCombo::install();
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showCurrentException();
        return false;
    }
}

void Application::showCurrentException()
{
    QString text;
    try {
        throw;
    } catch (const fb::Error& e) {
        text = e.message();
    } catch (const std::exception& e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = u"Beklenmeyen bir hata oluştu."_s;
    }
    MessageBox::show(nullptr, text, u"Hata"_s, MessageBox::Icon::Error, MessageBox::Ok);
}

} // namespace widgets
