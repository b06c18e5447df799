/*
 * Builds a grid from two GridViews over one GridModel: a main band that scrolls sideways and a
 * fixed band on the right, with a group-by strip above. Both views share one selection model and
 * keep the same vertical scroll position. Each header holds every column; a band hides the columns
 * that belong to the other band. Columns are named by id outside this class and by model index
 * inside it. Visibility and width live in visible_ and widths_, and applyViewState pushes them,
 * the sort indicator and the groups' indent into both headers. Filter text is collected per column
 * and applied after a pause. currentLayout and applyLayout save and restore order, widths,
 * visibility, sort, groups and summaries.
 */
#include "DataGrid.h"
#include "FilterHeader.h"
#include "GridDelegate.h"
#include "GridModel.h"
#include "GridView.h"
#include "GroupByStrip.h"
#include "RowFollower.h"

#include "fb/Dataset.h"

#include <QApplication>
#include <QDrag>
#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace grid {

namespace {

const QString FilterPrompt = u"Arama ve filtre tanımlamak için buraya tıklayın."_s;

// The designed column widths were laid out for Tahoma 8 pt on a 96-dpi screen, whose average
// character is 5 pixels wide.
constexpr qreal DesignedAverageCharWidth = 5.0;

} // namespace

DataGrid::DataGrid(QWidget* parent) : QWidget(parent), model_(new GridModel(this))
{
    strip_ = new GroupByStrip(this, this);
    strip_->setObjectName(u"groupByBox"_s);
    mainView_ = makeView(true);
    mainView_->setObjectName(u"mainBand"_s);
    fixedView_ = makeView(false);
    fixedView_->setObjectName(u"fixedBand"_s);
    // Sharing the main band's selection model makes a row selected in either band selected in
    // both.
    fixedView_->setSelectionModel(mainView_->selectionModel());
    // Only the main band's header carries the prompt.
    mainView_->filterHeader()->setPromptText(FilterPrompt);
    // The static_cast relies on the main view's delegate being a GridDelegate. Footer lines ask
    // this grid for their caption text.
    static_cast<GridDelegate*>(mainView_->itemDelegate())->setFooterCaption([this](int line) {
        return footerCaption(line);
    });

    // The fixed band owns the vertical scroll bar; the main band follows it.
    mainView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixedView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The two connections mirror each other. Setting a slider to the value it already has emits
    // nothing, so the pair does not loop.
    connect(fixedView_->verticalScrollBar(), &QScrollBar::valueChanged, mainView_->verticalScrollBar(), &QScrollBar::setValue);
    connect(mainView_->verticalScrollBar(), &QScrollBar::valueChanged, fixedView_->verticalScrollBar(), &QScrollBar::setValue);
    // Under the fixed band, room as tall as the main band's horizontal scroll bar keeps the rows level.
    hbarSpacer_ = new QWidget(this);
    hbarSpacer_->hide();
    // Showing or hiding either bar changes how wide the fixed band or how tall the spacer must be;
    // eventFilter reacts to it.
    mainView_->horizontalScrollBar()->installEventFilter(this);
    fixedView_->verticalScrollBar()->installEventFilter(this);

    chooser_ = new QToolButton;
    chooser_->setObjectName(u"columnChooser"_s);
    chooser_->setToolTip(u"Sütunları seç"_s);
    chooser_->setAutoRaise(true);
    chooser_->setPopupMode(QToolButton::InstantPopup);
    chooser_->setArrowType(Qt::NoArrow);
    chooser_->setStyleSheet(u"QToolButton::menu-indicator { image: none; }"_s);
    chooser_->setText(u"…"_s);
    // The menu is rebuilt by fillChooserMenu each time it opens, so it reflects the current order
    // and visibility.
    chooserMenu_ = new QMenu(chooser_);
    chooserMenu_->setObjectName(u"columnChooserMenu"_s);
    chooser_->setMenu(chooserMenu_);
    connect(chooserMenu_, &QMenu::aboutToShow, this, &DataGrid::fillChooserMenu);
    mainView_->setHeaderCornerWidget(chooser_);

    // The main band takes all spare width. The fixed band sits on its right with the spacer
    // beneath it.
    auto* fixedColumn = new QVBoxLayout;
    fixedColumn->setContentsMargins(0, 0, 0, 0);
    fixedColumn->setSpacing(0);
    fixedColumn->addWidget(fixedView_, 1);
    fixedColumn->addWidget(hbarSpacer_);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(mainView_, 1);
    body->addLayout(fixedColumn);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(strip_);
    outer->addLayout(body, 1);
    setFocusProxy(mainView_);

    // Each edit restarts this single-shot timer, so filters apply only once typing has paused for
    // FilterDelayMs.
    filterTimer_.setSingleShot(true);
    filterTimer_.setInterval(FilterDelayMs);
    connect(&filterTimer_, &QTimer::timeout, this, &DataGrid::applyFilters);
    // Focus is watched application-wide so the prompt can return once the focus leaves the filter
    // row.
    connect(qApp, &QApplication::focusChanged, this, &DataGrid::onFocusChanged);

    connect(strip_, &GroupByStrip::groupRequested, this, &DataGrid::onGroupDropped);
    connect(strip_, &GroupByStrip::ungroupRequested, this, &DataGrid::ungroup);
    connect(strip_, &GroupByStrip::orderToggled, this, &DataGrid::onGroupOrderToggled);
    // The follower keeps track of the current row. Typing in either band goes to its incremental
    // search.
    follower_ = new RowFollower(model_, mainView_, fixedView_, this);
    for (GridView* view : {mainView_, fixedView_})
        connect(view, &GridView::searchTyped, follower_, &RowFollower::search);
    refreshStrip();
}

DataGrid::~DataGrid()
{
    // Dropped here rather than by ~QObject, which runs only after the child views are destroyed; a
    // focus change during their destruction would otherwise reach a half-destroyed grid.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

GridView* DataGrid::makeView(bool mainBand)
{
    auto* view = new GridView(mainBand, this);
    view->setModel(model_);
    // Rows are the font's line height plus 5 pixels.
    view->setRowHeight(fontMetrics().height() + 5);
    FilterHeader* header = view->filterHeader();
    connect(header, &FilterHeader::filterEdited, this, &DataGrid::onFilterEdited);
    // A prompt click switches both bands into editing. It focuses the clicked column's editor, or
    // the first shown one when no column or a hidden one was hit.
    connect(header, &FilterHeader::promptClicked, this, [this, header](int column) {
        setFilterEditing(true);
        if (column < 0 || header->isSectionHidden(column))
            column = header->firstShownSection();
        if (QLineEdit* edit = header->editor(column))
            edit->setFocus(Qt::MouseFocusReason);
    });
    connect(header, &FilterHeader::groupDragStarted, this, [this, header](int column) { startColumnDrag(header, column); });
    connect(header, &QHeaderView::sectionClicked, this, &DataGrid::onHeaderClicked);
    connect(header, &QHeaderView::sectionResized, this, &DataGrid::onSectionResized);
    if (mainBand) // another column may now come first, and take the groups' indent
        connect(header, &QHeaderView::sectionMoved, this, [this] {
            // Ignored while applyViewState itself is setting the headers.
            if (!settingViews_)
                applyViewState();
        });
    connect(view, &GridView::expandRequested, this, &DataGrid::onExpandRequested);
    connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // Lines that map to no dataset row give a negative row, and then no signal is sent.
        const int row = model_->datasetRow(index.row());
        if (row >= 0)
            emit rowDoubleClicked(row);
    });
    return view;
}

FilterHeader* DataGrid::headerOf(Band band) const
{
    return (band == Band::Main ? mainView_ : fixedView_)->filterHeader();
}

// --- design

void DataGrid::setColumns(const QList<GridColumn>& columns)
{
    // Filters, sort and groups are all keyed by column index, which new columns invalidate, so
    // they are reset before the model changes.
    filters_.clear();
    clearEditors();
    sort_.reset();
    groups_.clear();
    model_->setColumns(std::vector<GridColumn>(columns.begin(), columns.end()));
    visible_.clear();
    widths_.clear();
    // Scaled to the font in use, so that the data the widths were made for still fits.
    const qreal scale = QFontMetricsF(font()).averageCharWidth() / DesignedAverageCharWidth;
    for (const GridColumn& c : columns) {
        visible_.push_back(c.visible);
        widths_.push_back(std::max(1, qRound(c.width * scale)));
    }
    for (int c = 0; c < columnCount(); ++c) {
        // Check-box and icon columns get no filter cell.
        const bool filterable = column(c).kind != ColumnKind::CheckBox && column(c).kind != ColumnKind::Icon;
        for (FilterHeader* header : {mainView_->filterHeader(), fixedView_->filterHeader()}) {
            header->setFilterable(c, filterable);
            // Named only in the band that shows the column, so a search by name finds that one.
            if (QLineEdit* edit = header->editor(c); edit && header == headerOf(column(c).band))
                edit->setObjectName(u"filter_"_s + column(c).id);
        }
    }
    applyViewState();
    refreshStrip();
    // The layout just built is kept as the designed one.
    designed_ = currentLayout();
}

int DataGrid::columnCount() const
{
    return model_->columnCount();
}

const GridColumn& DataGrid::column(int index) const
{
    return model_->column(index);
}

int DataGrid::columnIndex(const QString& id) const
{
    return model_->columnIndex(id);
}

// Used by the setters, so a wrong id is reported. The getters look up silently with columnIndex.
int DataGrid::columnOrWarn(const QString& id) const
{
    const int c = columnIndex(id);
    if (c < 0)
        qWarning("DataGrid %s: no column \"%s\"", qPrintable(objectName()), qPrintable(id));
    return c;
}

void DataGrid::setDataset(fb::Dataset* dataset)
{
    // The old dataset's connections to the follower are cut before the switch, so its signals no
    // longer move the current row.
    if (fb::Dataset* old = model_->dataset())
        disconnect(old, nullptr, follower_, nullptr);
    model_->setDataset(dataset);
    follower_->follow(dataset);
}

fb::Dataset* DataGrid::dataset() const
{
    return model_->dataset();
}

// --- filter row

void DataGrid::onFilterEdited(int column, const QString& text)
{
    // Empty text removes the column's filter, so hasFilter and the prompt logic see no filter
    // there.
    if (text.isEmpty())
        filters_.remove(column);
    else
        filters_[column] = text;
    filterTimer_.start();
}

void DataGrid::applyFilters()
{
    // Stops the timer as well, since this is also called directly, and a pending timeout would
    // apply the same filters again.
    filterTimer_.stop();
    std::vector<ColumnFilter> filters;
    for (auto it = filters_.cbegin(); it != filters_.cend(); ++it)
        filters.push_back({it.key(), it.value()});
    model_->setFilters(std::move(filters));
    // Chips of grouped columns show their filter text, so the strip is refreshed whenever groups
    // exist.
    if (!groups_.empty())
        refreshStrip();
}

void DataGrid::setFilterText(const QString& columnId, const QString& text)
{
    const int c = columnOrWarn(columnId);
    if (c < 0)
        return;
    if (QLineEdit* edit = headerOf(column(c).band)->editor(c))
        edit->setText(text);
    // Recorded and applied at once, without waiting for the timer.
    if (text.isEmpty())
        filters_.remove(c);
    else
        filters_[c] = text;
    if (!text.isEmpty())
        setFilterEditing(true);
    applyFilters();
}

QString DataGrid::filterText(const QString& columnId) const
{
    // An unknown id gives index -1, which is never a key, so the result is an empty string.
    return filters_.value(columnIndex(columnId));
}

bool DataGrid::hasFilter() const
{
    return !filters_.isEmpty();
}

void DataGrid::clearEditors()
{
    for (FilterHeader* header : {mainView_->filterHeader(), fixedView_->filterHeader()})
        for (int c = 0; c < header->count(); ++c)
            if (QLineEdit* edit = header->editor(c))
                edit->clear();
}

void DataGrid::clearFilters()
{
    filters_.clear();
    clearEditors();
    applyFilters();
    // Editing stays on while the focus is still inside either filter row, so the user can go on
    // typing.
    const QWidget* focus = QApplication::focusWidget();
    if (!focus || !(mainView_->filterHeader()->isAncestorOf(focus) || fixedView_->filterHeader()->isAncestorOf(focus)))
        setFilterEditing(false);
}

void DataGrid::openFilterCell(const QString& columnId)
{
    const int c = columnOrWarn(columnId);
    if (c < 0)
        return;
    setFilterEditing(true);
    if (QLineEdit* edit = headerOf(column(c).band)->editor(c)) {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    }
}

QLineEdit* DataGrid::filterEditor(const QString& columnId) const
{
    const int c = columnIndex(columnId);
    return c < 0 ? nullptr : headerOf(column(c).band)->editor(c);
}

void DataGrid::setFilterEditing(bool on)
{
    // Both headers always switch together.
    if (filterEditing_ == on)
        return;
    filterEditing_ = on;
    mainView_->filterHeader()->setEditing(on);
    fixedView_->filterHeader()->setEditing(on);
}

// The prompt comes back once the filter row is empty and the focus has left it.
void DataGrid::onFocusChanged(QWidget*, QWidget* now)
{
    // Nothing changes while a filter is set or an edit is still waiting to be applied. This keeps
    // the prompt from covering text that is about to take effect.
    if (!filterEditing_ || !filters_.isEmpty() || filterTimer_.isActive())
        return;
    const bool inFilterRow = now && (mainView_->filterHeader()->isAncestorOf(now) || fixedView_->filterHeader()->isAncestorOf(now));
    if (!inFilterRow)
        setFilterEditing(false);
}

// --- sorting and grouping

void DataGrid::onHeaderClicked(int column)
{
    // The first click on a column sorts ascending. A second click on the same ascending column
    // sorts descending, and a third click returns to ascending.
    const bool descending = sort_ && sort_->column == column && !sort_->descending;
    sortBy(model_->column(column).id, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void DataGrid::sortBy(const QString& columnId, Qt::SortOrder order)
{
    const int c = columnOrWarn(columnId);
    if (c < 0)
        return;
    // The key holds the model index, not the id.
    sort_ = SortKey{c, order == Qt::DescendingOrder};
    model_->setSort(sort_);
    applyViewState();
}

void DataGrid::clearSort()
{
    sort_.reset();
    model_->setSort(sort_);
    applyViewState();
}

QString DataGrid::sortColumn() const
{
    return sort_ ? column(sort_->column).id : QString();
}

Qt::SortOrder DataGrid::sortOrder() const
{
    return sort_ && sort_->descending ? Qt::DescendingOrder : Qt::AscendingOrder;
}

void DataGrid::groupBy(const QString& columnId, int level, Qt::SortOrder order)
{
    const int c = columnOrWarn(columnId);
    if (c < 0)
        return;
    // Removing the column first makes a regroup a move, never a duplicate.
    std::erase_if(groups_, [c](const SortKey& k) { return k.column == c; });
    // Example: groups [A, B] and groupBy(A, 5) erase A to give [B]. Level 5 is past the end, so it
    // becomes 1, which gives [B, A].
    if (level < 0 || level > int(groups_.size()))
        level = int(groups_.size());
    groups_.insert(groups_.begin() + level, SortKey{c, order == Qt::DescendingOrder});
    applyGrouping();
}

void DataGrid::ungroup(const QString& columnId)
{
    const int c = columnIndex(columnId);
    // An unknown id gives -1, which matches no key, so nothing is removed and nothing is
    // regrouped.
    if (std::erase_if(groups_, [c](const SortKey& k) { return k.column == c; }) > 0)
        applyGrouping();
}

void DataGrid::clearGrouping()
{
    if (groups_.empty())
        return;
    groups_.clear();
    applyGrouping();
}

QStringList DataGrid::groupColumns() const
{
    QStringList ids;
    for (const SortKey& k : groups_)
        ids << column(k.column).id;
    return ids;
}

bool DataGrid::isGrouped(const QString& columnId) const
{
    const int c = columnIndex(columnId);
    return std::any_of(groups_.begin(), groups_.end(), [c](const SortKey& k) { return k.column == c; });
}

// A grouped column leaves the header but keeps its filter: grouping never changes which rows
// pass. Its chip shows the filter instead, and ungrouping brings the filter cell back with it.
void DataGrid::applyGrouping()
{
    // The model regroups first. applyViewState then hides the grouped columns and moves the
    // indent, and the strip shows the new chips.
    model_->setGrouping(groups_);
    applyViewState();
    refreshStrip();
}

void DataGrid::onGroupDropped(const QString& id, int level)
{
    // A chip dragged to the right counted itself among the chips before the drop place.
    const QStringList current = groupColumns();
    // Example: with chips [A, B, C], A dropped between B and C arrives as level 2. Since A sat at
    // 0, the level becomes 1, and groupBy gives [B, A, C].
    const int at = int(current.indexOf(id));
    if (at >= 0 && level > at)
        --level;
    const int c = columnIndex(id);
    // A moved chip keeps its direction. A column newly dragged from the header starts ascending.
    const bool descending = at >= 0 && groups_[std::size_t(at)].descending;
    if (c >= 0)
        groupBy(id, level, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void DataGrid::onGroupOrderToggled(const QString& id)
{
    for (SortKey& k : groups_)
        if (column(k.column).id == id)
            k.descending = !k.descending;
    // Only the order inside groups changes, so the headers need no update.
    model_->setGrouping(groups_);
    refreshStrip();
}

void DataGrid::refreshStrip()
{
    QList<GroupByStrip::Level> levels;
    for (const SortKey& k : groups_)
        levels.append({column(k.column).id, column(k.column).name(), k.descending, filters_.value(k.column)});
    strip_->setLevels(levels);
}

void DataGrid::expandAll()
{
    model_->setAllExpanded(true);
}

void DataGrid::collapseAll()
{
    model_->setAllExpanded(false);
}

void DataGrid::setSummary(const QStringList& sumColumns, const QStringList& footerGroupColumns)
{
    std::vector<int> sums, footers;
    // Unknown ids are dropped silently.
    for (const QString& id : sumColumns)
        if (const int c = columnIndex(id); c >= 0)
            sums.push_back(c);
    for (const QString& id : footerGroupColumns)
        if (const int c = columnIndex(id); c >= 0)
            footers.push_back(c);
    model_->setSummary(std::move(sums), std::move(footers));
}

void DataGrid::startColumnDrag(FilterHeader* header, int column)
{
    if (column < 0)
        return;
    // The drag image is the caption part of the column's header section. exec blocks until the
    // drop, which the strip turns into groupRequested.
    auto* drag = new QDrag(header);
    drag->setMimeData(GroupByStrip::mimeFor(this, model_->column(column).id));
    const QRect section(header->sectionViewportPosition(column), 0, header->sectionSize(column), FilterHeader::CaptionHeight);
    drag->setPixmap(header->viewport()->grab(section));
    drag->exec(Qt::MoveAction);
}

// --- columns

void DataGrid::setColumnVisible(const QString& columnId, bool visible)
{
    const int c = columnOrWarn(columnId);
    if (c < 0 || visible_[std::size_t(c)] == visible)
        return;
    visible_[std::size_t(c)] = visible;
    // A column being hidden loses its filter, and the filters are reapplied only when one was
    // actually removed.
    if (!visible && filters_.remove(c) > 0)
        applyFilters();
    applyViewState();
}

bool DataGrid::isColumnVisible(const QString& columnId) const
{
    const int c = columnIndex(columnId);
    return c >= 0 && visible_[std::size_t(c)];
}

void DataGrid::setColumnWidth(const QString& columnId, int width)
{
    const int c = columnOrWarn(columnId);
    // Widths of zero or less are ignored.
    if (c < 0 || width <= 0)
        return;
    widths_[std::size_t(c)] = width;
    applyViewState();
}

int DataGrid::columnWidth(const QString& columnId) const
{
    const int c = columnIndex(columnId);
    return c < 0 ? 0 : widths_[std::size_t(c)];
}

void DataGrid::onSectionResized(int column, int, int newSize)
{
    if (settingViews_ || newSize <= 0)
        return;
    // The indented column's section includes the groups' indent, but the stored width does not.
    // Example: with an indent of 40, a section dragged to 140 stores 100.
    const int indent = column == indentedColumn_ ? groupIndent() : 0;
    widths_[std::size_t(column)] = std::max(1, newSize - indent);
    updateBands();
}

void DataGrid::moveColumn(const QString& columnId, int position)
{
    const int c = columnOrWarn(columnId);
    if (c < 0)
        return;
    FilterHeader* header = headerOf(column(c).band);
    // Both headers hold every column, so the position counts only the visual places of this band's
    // columns.
    std::vector<int> bandVisuals; // visual places held by this band's columns, in order
    for (int visual = 0; visual < header->count(); ++visual)
        if (column(header->logicalIndex(visual)).band == column(c).band)
            bandVisuals.push_back(visual);
    // Example: if this band sits at visual places 1, 3 and 4, position 1 moves the column to
    // visual 3, and 7 is clamped to 2, giving visual 4.
    position = std::clamp(position, 0, int(bandVisuals.size()) - 1);
    header->moveSection(header->visualIndex(c), bandVisuals[std::size_t(position)]);
}

QStringList DataGrid::columnOrder() const
{
    QStringList ids;
    // The main band's columns come first, then the fixed band's, each in its header's visual
    // order.
    for (const Band band : {Band::Main, Band::FixedRight}) {
        const FilterHeader* header = headerOf(band);
        for (int visual = 0; visual < header->count(); ++visual) {
            const int c = header->logicalIndex(visual);
            if (column(c).band == band)
                ids << column(c).id;
        }
    }
    return ids;
}

QStringList DataGrid::shownColumns() const
{
    QStringList ids = columnOrder();
    ids.removeIf([this](const QString& id) { return !isColumnVisible(id); });
    return ids;
}

bool DataGrid::isShownIn(Band band, int c) const
{
    // A column is shown only in its own band, when visible and not grouped.
    return column(c).band == band && visible_[std::size_t(c)] && !isGrouped(column(c).id);
}

int DataGrid::groupIndent() const
{
    return int(groups_.size()) * GridDelegate::IndentWidth;
}

// Header settings first, hiding last: Qt 6.4 shows a hidden section again when it is resized.
// Under groups the first column of the main band steps in by the groups' indent; it is as much
// wider, so its data keeps the room it was given.
void DataGrid::applyViewState()
{
    // Setting settingViews_ keeps onSectionResized and the sectionMoved handler from feeding these
    // changes back. The guard restores it on return.
    QScopedValueRollback guard(settingViews_, true);
    // The indented column is the first shown column of the main band in visual order, or -1 when
    // there is none.
    indentedColumn_ = -1;
    const FilterHeader* main = headerOf(Band::Main);
    for (int visual = 0; visual < main->count() && indentedColumn_ < 0; ++visual)
        if (isShownIn(Band::Main, main->logicalIndex(visual)))
            indentedColumn_ = main->logicalIndex(visual);
    for (const Band band : {Band::Main, Band::FixedRight}) {
        FilterHeader* header = headerOf(band);
        std::vector<int> hide;
        for (int c = 0; c < columnCount(); ++c) {
            if (!isShownIn(band, c)) {
                hide.push_back(c);
                continue;
            }
            if (header->isSectionHidden(c))
                header->showSection(c);
            const int size = widths_[std::size_t(c)] + (c == indentedColumn_ ? groupIndent() : 0);
            if (header->sectionSize(c) != size)
                header->resizeSection(c, size);
        }
        for (const int c : hide)
            if (!header->isSectionHidden(c))
                header->hideSection(c);
        // The indicator appears only in the band holding the sort column; -1 clears it in the
        // other band.
        header->setSortIndicator(sort_ && column(sort_->column).band == band ? sort_->column : -1,
                                 sortOrder());
        header->placeEditors();
    }
    updateBands();
}

void DataGrid::updateBands()
{
    // The fixed band is as wide as its shown sections, plus both frame edges, plus the vertical
    // bar when shown, since that band owns it.
    const FilterHeader* header = fixedView_->filterHeader();
    int width = 0;
    bool any = false;
    for (int c = 0; c < header->count(); ++c) {
        if (!header->isSectionHidden(c)) {
            width += header->sectionSize(c);
            any = true;
        }
    }
    fixedView_->setVisible(any);
    // With no fixed band on screen, the main band needs its own vertical bar.
    mainView_->setVerticalScrollBarPolicy(any ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    if (any) {
        const QScrollBar* vbar = fixedView_->verticalScrollBar();
        const int bar = vbar->isVisibleTo(fixedView_) ? vbar->sizeHint().width() : 0;
        fixedView_->setFixedWidth(width + 2 * fixedView_->frameWidth() + bar);
    }
    const QScrollBar* hbar = mainView_->horizontalScrollBar();
    hbarSpacer_->setFixedHeight(hbar->sizeHint().height());
    // The spacer is needed only beside a shown fixed band while the main band's horizontal bar is
    // visible.
    hbarSpacer_->setVisible(any && hbar->isVisibleTo(mainView_));
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event)
{
    // Only show and hide events of the two watched bars matter. Events are still passed on.
    if ((event->type() == QEvent::Show || event->type() == QEvent::Hide)
        && (watched == mainView_->horizontalScrollBar() || watched == fixedView_->verticalScrollBar()))
        updateBands();
    return QWidget::eventFilter(watched, event);
}

void DataGrid::fillChooserMenu()
{
    // Clearing deletes the previous actions, so they never pile up across openings.
    chooserMenu_->clear();
    for (const QString& id : columnOrder()) {
        const GridColumn& c = column(columnIndex(id));
        QAction* action = chooserMenu_->addAction(c.name());
        action->setObjectName(u"show_"_s + id);
        action->setCheckable(true);
        action->setChecked(isColumnVisible(id));
        // The id is captured by value, so each action toggles its own column.
        connect(action, &QAction::toggled, this, [this, id](bool on) { setColumnVisible(id, on); });
    }
}

// --- layout

GridLayout DataGrid::currentLayout() const
{
    GridLayout l;
    // Widths are saved without the groups' indent.
    for (const QString& id : columnOrder())
        l.columns.append({id, columnWidth(id), isColumnVisible(id)});
    l.sortColumn = sortColumn();
    l.sortDescending = sortOrder() == Qt::DescendingOrder;
    for (const SortKey& k : groups_)
        l.groups.append({column(k.column).id, k.descending});
    for (const int c : model_->engine().sumColumns())
        l.summaryColumns << column(c).id;
    for (const int c : model_->engine().footerGroupColumns())
        l.footerGroupColumns << column(c).id;
    return l;
}

void DataGrid::applyLayout(const GridLayout& l)
{
    // Order within each band: the listed columns first, in their listed order.
    int placed[2] = {0, 0};
    // Listed columns take places 0, 1, 2… within their band, and unlisted ones follow in their old
    // order. Unknown ids are skipped, and filters are left as they are.
    for (const GridLayout::Column& entry : l.columns) {
        const int c = columnIndex(entry.id);
        if (c < 0)
            continue;
        const int band = column(c).band == Band::Main ? 0 : 1;
        moveColumn(entry.id, placed[band]++);
        if (entry.width > 0)
            widths_[std::size_t(c)] = entry.width;
        visible_[std::size_t(c)] = entry.visible;
    }
    // A missing or unknown sort column leaves the grid unsorted.
    sort_.reset();
    if (const int c = columnIndex(l.sortColumn); c >= 0)
        sort_ = SortKey{c, l.sortDescending};
    groups_.clear();
    for (const GridLayout::Level& level : l.groups)
        if (const int c = columnIndex(level.id); c >= 0)
            groups_.push_back({c, level.descending});
    // Summaries are set before the sort and grouping reach the model. applyGrouping then also
    // refreshes the headers and the strip.
    setSummary(l.summaryColumns, l.footerGroupColumns);
    model_->setSort(sort_);
    applyGrouping();
}

// --- footers

bool DataGrid::isInSight(int c) const
{
    const GridView* view = column(c).band == Band::Main ? mainView_ : fixedView_;
    const FilterHeader* header = view->filterHeader();
    // A column counts as in sight only when its band is visible and the whole section fits in the
    // viewport.
    if (header->isSectionHidden(c) || !view->isVisibleTo(this))
        return false;
    const int left = header->sectionViewportPosition(c);
    return left >= 0 && left + header->sectionSize(c) <= view->viewport()->width();
}

QString DataGrid::footerCaption(int line) const
{
    const GridEngine& engine = model_->engine();
    // Returns an empty string for any line that is out of range or is not a footer.
    if (line < 0 || line >= model_->rowCount() || model_->rowKind(line) != RowKind::Footer)
        return {};
    QStringList parts{engine.footerText(engine.flat()[std::size_t(line)].ref)};
    // Sums whose columns are hidden or scrolled away are appended to the caption as "name: value"
    // pairs, so the totals stay readable.
    for (const int c : engine.groups().sumColumns)
        if (!isInSight(c))
            parts << u"%1: %2"_s.arg(column(c).name(), model_->index(line, c).data().toString());
    return parts.join(u"    "_s);
}

// --- rows and the current row

int DataGrid::visibleRowCount() const
{
    return int(model_->engine().rows().size());
}

const std::vector<int>& DataGrid::rowsInOrder() const
{
    return model_->engine().rows();
}

int DataGrid::currentLine() const
{
    return follower_->currentLine();
}

void DataGrid::onExpandRequested(int line, bool expand)
{
    model_->setExpanded(line, expand);
}

} // namespace grid
