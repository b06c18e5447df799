#include "FileDialog.h"

#include <QFileDialog>

using namespace Qt::StringLiterals;

namespace widgets {

namespace {

struct TestState {
    bool on = false;
    QList<FileDialog::Choice> answers;
    QList<FileDialog::Shown> shown;
};

TestState& state()
{
    static TestState s;
    return s;
}

FileDialog::Choice run(QWidget* parent, bool save, const QString& filter, const QString& defaultSuffix,
                       const QString& caption, const QString& directory)
{
    TestState& s = state();
    if (s.on) {
        s.shown.append({save, caption, filter, defaultSuffix});
        return s.answers.isEmpty() ? FileDialog::Choice{} : s.answers.takeFirst();
    }
    QFileDialog dialog(parent, caption, directory);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The program has always overwritten an existing export without asking.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, save);
    const QStringList filters = FileDialog::nameFilters(filter);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    FileDialog::Choice choice{dialog.selectedFiles().first(), int(filters.indexOf(dialog.selectedNameFilter()))};
    return choice;
}

} // namespace

FileDialog::Choice FileDialog::getSaveFileName(QWidget* parent, const QString& filter, const QString& defaultSuffix,
                                               const QString& caption, const QString& directory)
{
    return run(parent, true, filter, defaultSuffix, caption, directory);
}

FileDialog::Choice FileDialog::getOpenFileName(QWidget* parent, const QString& filter, const QString& caption,
                                               const QString& directory)
{
    return run(parent, false, filter, QString(), caption, directory);
}

QStringList FileDialog::nameFilters(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        const QString patterns = parts[i + 1];
        if (!description.contains(u'('))
            description += u" ("_s + patterns + u')';
        out << description;
    }
    return out;
}

void FileDialog::setTestMode(bool on)
{
    state() = TestState{};
    state().on = on;
}

void FileDialog::queueChoice(const QString& fileName, int filterIndex)
{
    state().answers.append({fileName, filterIndex});
}

const QList<FileDialog::Shown>& FileDialog::shown() { return state().shown; }

} // namespace widgets
