#pragma once

#include <QWidget>

class QGraphicsScene;
class QGraphicsView;
class QPainter;

namespace report {

// What the pages view shows: pages of one paper, whose count may grow while they are
// formatted, each drawn when it comes into view.
class PageSource
{
public:
    virtual ~PageSource() = default;
    virtual int pageCount() const = 0;
    virtual QSizeF paperSizeMm() const = 0;
    // Draws one page; the painter's origin is the paper's top left corner.
    virtual void renderPage(QPainter &painter, int index, double dotsPerMm) = 0;
};

// A document's pages on screen, one under the other, drawn straight from the document: no
// printer is made to show them, so the print system is never asked (a print system that does
// not answer would hold the window for as long as it is silent). A zoom of 1 shows the paper at
// its real size.
class PagesView : public QWidget
{
    Q_OBJECT
public:
    enum ZoomMode { CustomZoom, FitToWidth, FitInView };

    explicit PagesView(QWidget *parent = nullptr);
    ~PagesView() override;

    // The pages shown (they must outlive their showing); updatePreview() lays them out anew,
    // addPages() adds those the source has gained since, leaving the others where they are.
    void setSource(PageSource *source);
    void updatePreview();
    void addPages();
    // Draws the pages in view again (their count of pages changed).
    void repaintPages();

    int pageCount() const;
    int currentPage() const { return m_current; }
    void setCurrentPage(int page);

    ZoomMode zoomMode() const { return m_mode; }
    void setZoomMode(ZoomMode mode);
    double zoomFactor() const { return m_zoom; }
    void setZoomFactor(double factor);
    void zoomIn(double factor = 1.1);
    void zoomOut(double factor = 1.1);
    void fitToWidth() { setZoomMode(FitToWidth); }
    void fitInView() { setZoomMode(FitInView); }

    QGraphicsView *view() const { return m_view; }

signals:
    // The pages were laid out again, or the page in view changed.
    void previewChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyZoom();
    void findCurrentPage();
    void addPageItems(int from, int to);

    PageSource *m_source = nullptr;
    QGraphicsScene *m_scene = nullptr;
    QGraphicsView *m_view = nullptr;
    QList<class PageItem *> m_pages;
    ZoomMode m_mode = FitToWidth;
    double m_zoom = 1.0;
    double m_bottom = 0; // of the last page in the scene, gap below it included
    double m_widest = 0;
    int m_current = 0;
};

} // namespace report
