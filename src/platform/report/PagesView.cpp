#include "platform/report/PagesView.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace report {

namespace {
// The scene counts in points, the paper's own measure: 72 to the inch.
constexpr double kPointsPerMm = 72.0 / 25.4;
// The grey between the pages and around them, in points.
constexpr double kGap = 12.0;
} // namespace

// One page: its paper, and the document's page drawn on it at the screen's own resolution, so
// that its letters take the size they take on paper.
class PageItem : public QGraphicsItem
{
public:
    PageItem(PageSource *source, int index, const QSizeF &size)
        : m_source(source), m_index(index), m_size(size)
    {}
    QRectF boundingRect() const override { return QRectF(QPointF(), m_size); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const QRectF paper = boundingRect();
        painter->fillRect(paper, Qt::white);
        painter->save();
        painter->setClipRect(paper, Qt::IntersectClip);
        const double dpi = painter->device() ? painter->device()->logicalDpiY() : 96.0;
        painter->scale(72.0 / dpi, 72.0 / dpi);
        m_source->renderPage(*painter, m_index, dpi / 25.4);
        painter->restore();
        painter->setPen(QPen(Qt::darkGray, 0));
        painter->drawRect(paper);
    }

private:
    PageSource *m_source;
    int m_index;
    QSizeF m_size;
};

PagesView::PagesView(QWidget *parent) : QWidget(parent)
{
    m_scene = new QGraphicsScene(this);
    m_scene->setBackgroundBrush(Qt::gray);
    m_view = new QGraphicsView(m_scene, this);
    m_view->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::TextAntialiasing);
    m_view->setDragMode(QGraphicsView::ScrollHandDrag);
    m_view->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setFocusProxy(m_view);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    for (QScrollBar *bar : {m_view->verticalScrollBar(), m_view->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, &PagesView::findCurrentPage);
}

PagesView::~PagesView()
{
    // The view goes after this, its scroll bars moving as it does.
    for (QScrollBar *bar : {m_view->verticalScrollBar(), m_view->horizontalScrollBar()})
        bar->disconnect(this);
}

void PagesView::setSource(PageSource *source)
{
    m_source = source;
}

void PagesView::updatePreview()
{
    // The list first: the scroll bars moving as the old pages go look for the page in view.
    m_pages.clear();
    m_current = 0;
    m_scene->clear();
    m_bottom = kGap;
    m_widest = 0;
    const int count = m_source ? m_source->pageCount() : 0;
    addPageItems(0, count);
    m_current = count > 0 ? 1 : 0;
    applyZoom();
    emit previewChanged();
}

void PagesView::addPages()
{
    const int count = m_source ? m_source->pageCount() : 0;
    if (count <= m_pages.size())
        return;
    const bool none = m_pages.isEmpty();
    addPageItems(int(m_pages.size()), count);
    if (none) {
        m_current = 1;
        applyZoom();
    }
    emit previewChanged();
}

void PagesView::repaintPages()
{
    m_view->viewport()->update();
}

void PagesView::addPageItems(int from, int to)
{
    const QSizeF paper = m_source ? m_source->paperSizeMm() * kPointsPerMm : QSizeF();
    for (int i = from; i < to; ++i) {
        auto *page = new PageItem(m_source, i, paper);
        page->setPos(kGap, m_bottom);
        m_scene->addItem(page);
        m_pages << page;
        m_bottom += paper.height() + kGap;
        m_widest = std::max(m_widest, paper.width());
    }
    m_scene->setSceneRect(QRectF(0, 0, m_widest + 2 * kGap, m_pages.isEmpty() ? 0 : m_bottom));
}

int PagesView::pageCount() const
{
    return int(m_pages.size());
}

void PagesView::setCurrentPage(int page)
{
    if (page < 1 || page > m_pages.size())
        return;
    QGraphicsItem *item = m_pages.at(page - 1);
    if (m_mode == FitInView)
        m_view->fitInView(item->sceneBoundingRect().adjusted(-kGap, -kGap, kGap, kGap),
                          Qt::KeepAspectRatio);
    m_view->centerOn(item);
    if (m_current != page) {
        m_current = page;
        emit previewChanged();
    }
}

void PagesView::setZoomMode(ZoomMode mode)
{
    m_mode = mode;
    applyZoom();
}

void PagesView::setZoomFactor(double factor)
{
    m_mode = CustomZoom;
    m_zoom = factor;
    applyZoom();
}

void PagesView::zoomIn(double factor)
{
    setZoomFactor(m_zoom * factor);
}

void PagesView::zoomOut(double factor)
{
    setZoomFactor(m_zoom / factor);
}

void PagesView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_mode != CustomZoom)
        applyZoom();
}

void PagesView::applyZoom()
{
    // One point of paper is this many of the screen's pixels at a zoom of 1.
    const double real = logicalDpiY() / 72.0;
    if (m_mode != CustomZoom && !m_pages.isEmpty()) {
        const QRectF page = m_pages.at(std::max(m_current, 1) - 1)
                                ->sceneBoundingRect()
                                .adjusted(-kGap, -kGap, kGap, kGap);
        const QSize room = m_view->viewport()->size();
        double scale = room.width() / page.width();
        if (m_mode == FitInView)
            scale = std::min(scale, room.height() / page.height());
        if (scale > 0)
            m_zoom = scale / real;
    }
    m_view->setTransform(QTransform::fromScale(m_zoom * real, m_zoom * real));
    if (m_current > 0 && m_mode != CustomZoom)
        m_view->centerOn(m_pages.at(m_current - 1));
}

void PagesView::findCurrentPage()
{
    // The page taking most of the view.
    const QRectF seen = m_view->mapToScene(m_view->viewport()->rect()).boundingRect();
    int best = m_current;
    double most = 0;
    if (m_pages.isEmpty())
        return;
    // The pages are of one size, one under the other: only those the view crosses are looked at.
    const double pitch = m_pages.first()->boundingRect().height() + kGap;
    const int firstSeen = std::clamp(int((seen.top() - kGap) / pitch) - 1, 0, int(m_pages.size()));
    const int lastSeen =
        std::clamp(int((seen.bottom() - kGap) / pitch) + 2, 0, int(m_pages.size()));
    for (int i = firstSeen; i < lastSeen; ++i) {
        const QRectF shared = m_pages.at(i)->sceneBoundingRect().intersected(seen);
        const double area = shared.width() * shared.height();
        if (area > most) {
            most = area;
            best = i + 1;
        }
    }
    if (best != m_current) {
        m_current = best;
        emit previewChanged();
    }
}

} // namespace report
