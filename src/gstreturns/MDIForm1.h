#pragma once

#include <QMainWindow>

class QMdiArea;

namespace gstreturns {

// The main window of the returns program: the frame that holds the panels and every
// return window as child windows.
class MDIForm1 : public QMainWindow
{
    Q_OBJECT
public:
    explicit MDIForm1(QWidget *parent = nullptr);
    ~MDIForm1() override;

    // Opens the company handed over by Lorvane, titles the window and shows the GSTR-1
    // panel; without a usable hand-over it says so and returns false: the program has nothing
    // to show and ends.
    bool startUp();
    // Shows a window as a child of this one, in front.
    void showChild(QWidget *window);

    QMdiArea *mdiArea() const { return m_area; }

private:
    QMdiArea *m_area;
};

} // namespace gstreturns
