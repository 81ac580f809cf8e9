#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace gstreturns {

// A button of a return panel: its caption, place and size in twips, colour, the window it
// opens and, for the windows that serve several sections, the section text it sets on the
// new window's lblHeader1.
struct PanelButton
{
    int index;
    const char *caption;
    int x, y, width, height;
    int red, green, blue;
    const char *window;
    const char *section = nullptr;
};

// One of the three button panels from which every return window is opened. A click opens
// a new instance of the button's window inside the main window; a button whose window the
// program does not have yet is shown disabled.
class ReturnPanel : public QWidget
{
    Q_OBJECT
public:
    ReturnPanel(const QString &name, const QVector<PanelButton> &buttons,
                QWidget *parent = nullptr);

    QPushButton *button(int index) const;
    // Opens the window of button `index`; returns it (nullptr for no window).
    QWidget *cmdGST_Click(int index);
    void lblClose1_Click();

    QLabel *lblClose1 = nullptr;
    QPushButton *cmdClose = nullptr;

signals:
    // The GSTR-1 panel's close ends the program.
    void endProgram();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool m_endsProgram = false;

private:
    QVector<PanelButton> m_buttons;
    QVector<QPushButton *> m_cmdGST;
};

} // namespace gstreturns
