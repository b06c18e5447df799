#pragma once
// Finds a window's control by its object name, as a test driver would; a missing one stops the
// run with its name rather than a bare crash.
#include <QWidget>

namespace testsupport {

template <typename T = QWidget>
T* childNamed(const QObject* parent, const QString& name)
{
    T* child = parent->findChild<T*>(name);
    if (!child)
        qFatal("%s has no %s named %s", qPrintable(parent->objectName()), T::staticMetaObject.className(),
               qPrintable(name));
    return child;
}

} // namespace testsupport
