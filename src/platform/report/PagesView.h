#pragma once

#include <QWidget>

class QGraphicsScene;
class QGraphicsView;

namespace report {

class Document;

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

    // The document shown (it must outlive its showing); updatePreview() lays its pages out.
    void setDocument(const Document *document);
    void updatePreview();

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

    const Document *m_document = nullptr;
    QGraphicsScene *m_scene = nullptr;
    QGraphicsView *m_view = nullptr;
    QList<class PageItem *> m_pages;
    ZoomMode m_mode = FitToWidth;
    double m_zoom = 1.0;
    int m_current = 0;
};

} // namespace report
