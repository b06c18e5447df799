/*
 * Runs open and save dialogs from a '|'-separated filter string or, in test mode, records each
 * request and answers it from a queue. getSaveFileName and getOpenFileName go through run and ask.
 * ask either takes the next queued answer or builds the dialog with create, which uses Qt's
 * non-native dialog with a proxy showing folder type and dates in Turkish. A save answer, real or
 * queued, then passes through withSuffix, which picks the filter matching the typed suffix or
 * appends the chosen filter's. The test state is one function-local static, reset by setTestMode.
 */
#include "FileDialog.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace widgets {

namespace {

// on turns test mode on; answers are returned in queue order; shown records each request.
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

// One entry of a "Description|patterns|Description|patterns" filter.
struct NameFilter {
    QString description;
    QString patterns;
};

QList<NameFilter> parseFilter(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QList<NameFilter> out;
    // Takes description and pattern pairs: "A|*.xls|B" gives only A, and a trailing unpaired
    // description is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out.append({parts[i], parts[i + 1]});
    return out;
}

// The suffixes that patterns name: "*.xls" gives "xls"; "*" and "*.*" give none.
QStringList suffixesOf(const QString& patterns)
{
    QStringList out;
    // Patterns may be split by spaces or semicolons: "*.xls;*.xlsx" gives xls and xlsx, while
    // "*.x?s" gives none.
    for (const QString& pattern : patterns.split(QRegularExpression(u"[ ;]"_s), Qt::SkipEmptyParts)) {
        const QString suffix = pattern.startsWith(u"*."_s) ? pattern.sliced(2) : QString();
        if (!suffix.isEmpty() && !suffix.contains(u'*') && !suffix.contains(u'?'))
            out << suffix;
    }
    return out;
}

// The file list's type and date columns as a Turkish user reads them: Qt's translations lack
// "Folder", and its dates follow the system's locale ("13 Dec 2026").
class TurkishFileColumns : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // Other roles, or a source that is not a QFileSystemModel, keep the base data.
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        // Only folders get the Turkish type; files keep Qt's text.
        if (index.column() == TypeColumn && files->isDir(source))
            return u"Klasör"_s;
        if (index.column() == DateColumn)
            return QLocale(QLocale::Turkish, QLocale::Turkey).toString(files->lastModified(source), u"dd.MM.yyyy HH:mm"_s);
        return QIdentityProxyModel::data(index, role);
    }

private:
    // QFileSystemModel's columns: name, size, type, date modified.
    static constexpr int TypeColumn = 2;
    static constexpr int DateColumn = 3;
};

FileDialog::Choice ask(QWidget* parent, bool save, const QString& filter, const QString& defaultSuffix,
                       const QString& caption, const QString& directory)
{
    TestState& s = state();
    if (s.on) {
        s.shown.append({save, caption, filter, defaultSuffix});
        // An empty queue returns a Choice with no file name, which callers read as cancelled.
        return s.answers.isEmpty() ? FileDialog::Choice{} : s.answers.takeFirst();
    }
    const std::unique_ptr<QFileDialog> dialog = FileDialog::create(parent, save, filter, caption, directory);
    // No default suffix here: Qt's would stay the first filter's whichever one the user
    // picks; withSuffix() adds the picked one's.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    // The filter index is found by the selected filter's text; -1 when missing, which withSuffix
    // treats as out of range.
    return {dialog->selectedFiles().first(), int(dialog->nameFilters().indexOf(dialog->selectedNameFilter()))};
}

FileDialog::Choice run(QWidget* parent, bool save, const QString& filter, const QString& defaultSuffix,
                       const QString& caption, const QString& directory)
{
    const FileDialog::Choice choice = ask(parent, save, filter, defaultSuffix, caption, directory);
    // Open answers are returned as given; only save names get a suffix.
    return save ? FileDialog::withSuffix(choice, filter, defaultSuffix) : choice;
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

std::unique_ptr<QFileDialog> FileDialog::create(QWidget* parent, bool save, const QString& filter,
                                               const QString& caption, const QString& directory)
{
    auto dialog = std::make_unique<QFileDialog>(parent, caption, directory);
    // Qt's own dialog, so its file list can be shown in Turkish whatever the desktop is.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // The proxy is parented to the dialog and goes with it.
    dialog->setProxyModel(new TurkishFileColumns(dialog.get()));
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile lets a save name a file that does not exist yet.
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The program has always overwritten an existing export without asking.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, save);
    dialog->setNameFilters(nameFilters(filter));
    return dialog;
}

QStringList FileDialog::nameFilters(const QString& filter)
{
    QStringList out;
    for (const NameFilter& entry : parseFilter(filter))
        out << (entry.description.contains(u'(') ? entry.description
                                                 : entry.description + u" ("_s + entry.patterns + u')');
    return out;
}

FileDialog::Choice FileDialog::withSuffix(const Choice& typed, const QString& filter, const QString& defaultSuffix)
{
    // A cancelled choice passes through unchanged.
    if (typed.fileName.isEmpty())
        return typed;
    const QList<NameFilter> filters = parseFilter(filter);
    const auto namesSuffixOf = [&](qsizetype index) {
        const QStringList suffixes = suffixesOf(filters[index].patterns);
        return std::any_of(suffixes.cbegin(), suffixes.cend(), [&](const QString& suffix) {
            return typed.fileName.endsWith(u'.' + suffix, Qt::CaseInsensitive);
        });
    };
    const bool chosenInRange = typed.filterIndex >= 0 && typed.filterIndex < filters.size();
    // Typed "rapor.xls" with the *.xls filter chosen stays as it is.
    if (chosenInRange && namesSuffixOf(typed.filterIndex))
        return typed;
    // Otherwise the first filter whose suffix the name already has becomes the choice, even if
    // another was picked.
    for (qsizetype i = 0; i < filters.size(); ++i) {
        if (namesSuffixOf(i))
            return {typed.fileName, int(i)};
    }
    const QStringList chosen = chosenInRange ? suffixesOf(filters[typed.filterIndex].patterns) : QStringList();
    const QString suffix = chosen.isEmpty() ? defaultSuffix : chosen.first();
    // "rapor" under "*.xls" becomes "rapor.xls"; under "*" with defaultSuffix "csv" it becomes
    // "rapor.csv"; with neither it stays "rapor".
    return suffix.isEmpty() ? typed : Choice{typed.fileName + u'.' + suffix, typed.filterIndex};
}

void FileDialog::setTestMode(bool on)
{
    // Turning test mode on or off also drops queued answers and recorded requests.
    state() = TestState{};
    state().on = on;
}

void FileDialog::queueChoice(const QString& fileName, int filterIndex)
{
    state().answers.append({fileName, filterIndex});
}

const QList<FileDialog::Shown>& FileDialog::shown() { return state().shown; }

} // namespace widgets
