#pragma once

#include <QPixmap>
#include <QWidget>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace shell {

// The first window of the program: the splash picture and the release check. With nothing
// new it hands over to the main window and the company start screen after one second or
// at a click; with news it shows the news panel until the user closes it with "X".
class frmSplash : public QWidget
{
    Q_OBJECT

public:
    explicit frmSplash(QWidget *parent = nullptr);

    void LoadSplashPicture();
    void CheckForRelease();
    // Shows the main window and the start screen, and closes the splash (once).
    void handOver();
    void cmdMoreInfo_Click();
    void cmdUpdateSoftware_Click();

    QPixmap picture() const { return m_picture; }
    bool pictureFromBranding() const { return m_pictureSource == 1; }
    bool pictureFromFile() const { return m_pictureSource == 2; }

    QFrame *fraNewVersion;
    QLabel *lblProduct, *lblClose, *lblClose1, *lblTitle, *lblWhatsNew, *Image1;
    QLabel *lblCurrentVersion, *lblNewVersion, *lblReleaseDate;
    QPushButton *cmdUpdateSoftware, *cmdMoreInfo, *cmdSMSAPI;
    QProgressBar *ProgressBar1;
    QTimer *Timer1, *Timer2;
    // The reply's values that the window keeps.
    QString lblShowTo, lblMoreInfoLink, lblDownloadLink, pictureFileName;
    double setupSize = 0;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildNewsPanel();

    QPixmap m_picture;
    int m_pictureSource = 0; // 0 built in, 1 branding database, 2 "2.jpg"
    bool m_handedOver = false;
};

// The built-in splash picture.
QPixmap builtInSplashPicture();

} // namespace shell
