/*
 * Provides a horizontal header whose bottom viewport margin reserves a filter row under the
 * captions, holding one line edit per model column. The editors are rebuilt only when the column
 * count changes. placeEditors keeps them lined up under their sections after any resize, move,
 * geometry change or show. When editing is off, the editors are hidden and the prompt widget
 * covers the row instead. A left press on a caption is remembered so that dragging it upward out
 * of the header can become a group request rather than a section move.
 */
#include "FilterHeader.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace grid {

namespace {

// The prompt over the empty filter row.
class FilterPrompt : public QWidget
{
public:
    // text_ points at the header's promptText_, so setPromptText only has to repaint the prompt.
    FilterPrompt(FilterHeader* header, const QString* text) : QWidget(header), header_(header), text_(text)
    {
        setCursor(Qt::IBeamCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().base());
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(rect().bottomLeft(), rect().bottomRight());
        p.setPen(palette().color(QPalette::PlaceholderText));
        p.drawText(rect().adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter, *text_);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // Only the x coordinate matters; it picks the section column under the click even though
        // the prompt lies below the caption area.
        emit header_->promptClicked(header_->logicalIndexAt(event->position().toPoint().x()));
    }

private:
    FilterHeader* header_;
    const QString* text_;
};

} // namespace

FilterHeader::FilterHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    prompt_ = new FilterPrompt(this, &promptText_);
    // The margin keeps the header's own viewport to the caption area, leaving the strip beneath it
    // free for the editors and the prompt.
    setViewportMargins(0, 0, 0, filterHeight_);
    setSectionsMovable(true);
    setSectionsClickable(true);
    setHighlightSections(false);
    setSortIndicator(-1, Qt::AscendingOrder);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(this, &QHeaderView::sectionResized, this, &FilterHeader::placeEditors);
    connect(this, &QHeaderView::sectionMoved, this, &FilterHeader::placeEditors);
    connect(this, &QHeaderView::sectionCountChanged, this, &FilterHeader::rebuildEditors);
    connect(this, &QHeaderView::geometriesChanged, this, &FilterHeader::placeEditors);
}

void FilterHeader::setModel(QAbstractItemModel* model)
{
    QHeaderView::setModel(model);
    rebuildEditors();
}

void FilterHeader::setFilterRowHeight(int height)
{
    filterHeight_ = height;
    setViewportMargins(0, 0, 0, filterHeight_);
    updateGeometry();
    placeEditors();
}

QLineEdit* FilterHeader::editor(int logical) const
{
    // Out-of-range indexes, including the -1 that logicalIndexAt returns past the last section,
    // yield null.
    return logical >= 0 && logical < int(editors_.size()) ? editors_[std::size_t(logical)] : nullptr;
}

void FilterHeader::setFilterable(int logical, bool on)
{
    if (QLineEdit* edit = editor(logical))
        edit->setEnabled(on);
}

void FilterHeader::setPromptText(const QString& text)
{
    promptText_ = text;
    prompt_->update();
}

void FilterHeader::setEditing(bool on)
{
    editing_ = on;
    placeEditors();
}

void FilterHeader::rebuildEditors()
{
    const int n = model() ? model()->columnCount() : 0;
    // With an unchanged count the existing editors, and whatever text they hold, are kept.
    if (n == int(editors_.size()))
        return;
    for (QLineEdit* e : editors_)
        delete e;
    editors_.clear();
    for (int logical = 0; logical < n; ++logical) {
        auto* edit = new QLineEdit(this);
        edit->setFrame(false);
        edit->setClearButtonEnabled(false);
        // textEdited fires on user typing only, so setting text from code does not emit
        // filterEdited.
        connect(edit, &QLineEdit::textEdited, this, [this, logical](const QString& text) { emit filterEdited(logical, text); });
        editors_.push_back(edit);
    }
    placeEditors();
}

void FilterHeader::placeEditors()
{
    const int top = height() - filterHeight_;
    prompt_->setGeometry(0, top, width(), filterHeight_);
    prompt_->setVisible(!editing_);
    prompt_->raise();
    for (int logical = 0; logical < int(editors_.size()); ++logical) {
        QLineEdit* edit = editors_[std::size_t(logical)];
        // Hidden sections get no editor, so a hidden column's filter cannot be typed into.
        if (!editing_ || isSectionHidden(logical)) {
            edit->hide();
            continue;
        }
        // sectionViewportPosition already reflects horizontal scrolling and is relative to the
        // viewport; adding the viewport's x converts it to header coordinates. The -1 leaves a
        // one-pixel gap between cells.
        edit->setGeometry(viewport()->x() + sectionViewportPosition(logical), top, sectionSize(logical) - 1,
                          filterHeight_ - 1);
        edit->show();
    }
}

int FilterHeader::firstShownSection() const
{
    for (int visual = 0; visual < count(); ++visual)
        if (!isSectionHidden(logicalIndex(visual)))
            return logicalIndex(visual);
    return -1;
}

QSize FilterHeader::sizeHint() const
{
    // With the default filter height this gives 23 + 21 = 44 pixels.
    return QSize(QHeaderView::sizeHint().width(), CaptionHeight + filterHeight_);
}

void FilterHeader::resizeEvent(QResizeEvent* event)
{
    QHeaderView::resizeEvent(event);
    placeEditors();
}

void FilterHeader::showEvent(QShowEvent* event)
{
    QHeaderView::showEvent(event);
    placeEditors();
}

void FilterHeader::mousePressEvent(QMouseEvent* event)
{
    QHeaderView::mousePressEvent(event);
    // A press on a resize handle shows the split cursor; only a press on a caption may drag.
    const bool onHandle = testAttribute(Qt::WA_SetCursor) && cursor().shape() == Qt::SplitHCursor;
    // pressed_ stays -1 for other buttons and for a press on a resize handle, so mouseMoveEvent
    // never starts a group drag from those.
    pressed_ = event->button() == Qt::LeftButton && !onHandle ? logicalIndexAt(event->position().toPoint()) : -1;
    pressPos_ = event->position().toPoint();
}

void FilterHeader::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // A negative y means the cursor is above the header's top edge; with a drag distance of 10 the
    // drag starts at y = -11.
    if (pressed_ >= 0 && (event->buttons() & Qt::LeftButton)
        && pos.y() < -QApplication::startDragDistance()) {
        const int section = pressed_;
        // Cleared before emitting so further moves in the same press do not emit again.
        pressed_ = -1;
        cancelSectionMove();
        emit groupDragStarted(section);
        return;
    }
    QHeaderView::mouseMoveEvent(event);
}

void FilterHeader::mouseReleaseEvent(QMouseEvent* event)
{
    pressed_ = -1;
    QHeaderView::mouseReleaseEvent(event);
}

// QHeaderView drops a pending move or click when a context menu event arrives; that is the
// one public way to make it forget the press that became a drag to the group box.
void FilterHeader::cancelSectionMove()
{
    QContextMenuEvent cancel(QContextMenuEvent::Mouse, pressPos_, mapToGlobal(pressPos_));
    QHeaderView::viewportEvent(&cancel);
}

} // namespace grid
