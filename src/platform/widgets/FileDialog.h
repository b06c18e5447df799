#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QFileDialog;

class QWidget;

namespace widgets {

// The common open and save dialogs, through one place so tests can answer them.
// Filters are given in the "Description (*.ext)|*.ext" form, several joined by "|".
class FileDialog
{
public:
    struct Shown {
        bool save;
        QString caption;
        QString filter;
        QString defaultSuffix;
    };
    struct Choice {
        QString fileName;       // empty when the user cancelled
        int filterIndex = 0;    // which filter was chosen, from 0
    };

    static Choice getSaveFileName(QWidget* parent, const QString& filter, const QString& defaultSuffix,
                                  const QString& caption = QString(), const QString& directory = QString());
    static Choice getOpenFileName(QWidget* parent, const QString& filter, const QString& caption = QString(),
                                  const QString& directory = QString());

    // The dialog that the two calls above run: Qt's own, its file list in Turkish.
    static std::unique_ptr<QFileDialog> create(QWidget* parent, bool save, const QString& filter,
                                               const QString& caption = QString(),
                                               const QString& directory = QString());

    // Converts "A (*.xls)|*.xls|B (*.xlsx)|*.xlsx" to Qt's name filters.
    static QStringList nameFilters(const QString& filter);

    // The name a save dialog gives back for what the user typed: a suffix that one of the
    // filters names is kept and makes that filter the choice (typed "rapor.xlsx" is a workbook
    // whatever the list said); any other name gets the chosen filter's suffix (or
    // defaultSuffix where that filter names none), so the name always says the file's type.
    static Choice withSuffix(const Choice& typed, const QString& filter, const QString& defaultSuffix);

    // --- for tests: no dialog appears; each call is recorded and answered from the queue
    // (an empty queue cancels). A save dialog's answer is what the user typed: it passes
    // through withSuffix() as a real one does.
    static void setTestMode(bool on);
    static void queueChoice(const QString& fileName, int filterIndex = 0);
    static const QList<Shown>& shown();
};

} // namespace widgets
