/*
 * Shows the start-up splash, picks its picture, looks for release news and then gives way to the
 * main window and the company window. All the loading runs in the constructor: the built-in
 * picture is drawn first, the news panel is built hidden, a stored or alternative picture may
 * replace the built-in one, and the release reply is read last. With no news to show, a one-second
 * timer ends the splash; with news, the panel covers it and stays until the user closes it. Timer,
 * splash click and panel close all meet in handOver, which acts once. A failed load leaves the
 * timer unstarted.
 */
#include "shell/frmSplash.h"

#include "data/Databases.h"
#include "data/Globals.h"
#include "platform/core/AppFolder.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Globals.h"
#include "shell/MdiMain.h"
#include "shell/ReleaseCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace shell {

namespace {

// A failure while the splash loads, shown in the start-up box.
struct LoadError
{
    // Zero means the user has already seen a box about the failure, so the constructor's handler
    // stays silent; other numbers are shown together with the description.
    int number;
    QString description;
};

// The image format is detected from the bytes themselves. Bytes that hold no picture give a null
// pixmap, which the caller has to test for.
QPixmap readPicture(const QByteArray &bytes)
{
    QPixmap pm;
    pm.loadFromData(bytes);
    return pm;
}

// A plain file name inside a folder, nothing that climbs out of it.
bool isPlainFileName(const QString &name)
{
    // For "a/b.jpg" fileName() gives "b.jpg", so the comparison rejects it. ".." equals its own
    // fileName() and needs a separate test, and so does the backslash, which Qt treats as a
    // separator only on Windows.
    return !name.isEmpty() && QFileInfo(name).fileName() == name && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('\\'));
}

} // namespace

// Drawn entirely in code, so the splash has something to paint when neither the database nor the
// folder supplies a picture. The size matches the fixed size of the window.
QPixmap builtInSplashPicture()
{
    QPixmap pm(649, 405);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, pm.height());
    g.setColorAt(0, QColor(0x1C, 0x87, 0xC8));
    g.setColorAt(1, QColor(0x0B, 0x3D, 0x6B));
    p.fillRect(pm.rect(), g);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 28));
    // The circles run down to the left while growing: the first is centred at (520, 90) with
    // radius 30, the last at (320, 265) with radius 60. The brush is mostly transparent, so
    // overlaps come out lighter.
    for (int i = 0; i < 6; ++i)
        p.drawEllipse(QPointF(520 - i * 40, 90 + i * 35), 30 + i * 6, 30 + i * 6);
    p.setPen(Qt::white);
    QFont title(QStringLiteral("Sans Serif"), 40, QFont::Bold);
    p.setFont(title);
    p.drawText(QRect(40, 120, 560, 80), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Lorvane"));
    QFont line(QStringLiteral("Sans Serif"), 13);
    p.setFont(line);
    p.drawText(QRect(44, 200, 560, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Counter and books for laundry and dry cleaning"));
    return pm;
}

frmSplash::frmSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), Timer1(new QTimer(this)),
      Timer2(new QTimer(this))
{
    setObjectName(QStringLiteral("frmSplash"));
    // close() also deletes the splash, so it must be created with new and not touched after
    // handOver has run.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(649, 405);
    m_picture = builtInSplashPicture();
    Timer1->setInterval(1000);
    Timer1->setSingleShot(true);
    Timer2->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &frmSplash::handOver);
    // Has to come after setFixedSize, whose rectangle the panel copies, and before the load step,
    // which writes to the panel's labels and hides its progress bar.
    buildNewsPanel();
    // Centres on the area left free by task bars. With a free area of 1920 by 1040 at the origin,
    // the centres are (959, 519) and (324, 202), so the window moves to (635, 317).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The load step: the picture, then the release check. A failure ends it here, and the
    // splash waits for a click.
    try {
        LoadSplashPicture();
        Timer2->stop();
        CheckForRelease();
        ProgressBar1->hide();
    } catch (const LoadError &e) {
        if (e.number)
            ui::informationMessageBox(e.number, e.description);
    } catch (const db::DbError &e) {
        ui::informationMessageBox(e.number(), e.description());
    }
}

void frmSplash::buildNewsPanel()
{
    fraNewVersion = new QFrame(this);
    fraNewVersion->setObjectName(QStringLiteral("fraNewVersion"));
    // The panel is in no layout of the splash; it takes the full window rectangle once, which
    // suffices because the window cannot be resized.
    fraNewVersion->setGeometry(rect());
    fraNewVersion->setAutoFillBackground(true);
    fraNewVersion->setStyleSheet(QStringLiteral(
        "#fraNewVersion { background: white; } #topBar, #bottomBar { background: #1C87C8; }"
        "#topBar QLabel, #bottomBar QLabel { color: white; }"));
    // Labels let mouse presses through to their parent, so this filter also receives presses on
    // the title and text and keeps them from reaching the splash, where a left press hands over.
    fraNewVersion->installEventFilter(this);
    fraNewVersion->hide();

    auto *column = new QVBoxLayout(fraNewVersion);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto *topBar = new QWidget(fraNewVersion);
    topBar->setObjectName(QStringLiteral("topBar"));
    topBar->setAttribute(Qt::WA_StyledBackground);
    auto *top = new QHBoxLayout(topBar);
    top->setContentsMargins(8, 4, 8, 4);
    lblProduct = new QLabel(topBar);
    lblClose1 = new QLabel(topBar); // the click area around the "X"
    // The label has no text and the stretch beside it takes the spare room, so without a minimum
    // width there would be almost nothing to click.
    lblClose1->setMinimumWidth(120);
    lblClose1->setCursor(Qt::PointingHandCursor);
    lblClose = new QLabel(QStringLiteral("X"), topBar);
    lblClose->setCursor(Qt::PointingHandCursor);
    QFont bold = lblClose->font();
    bold.setBold(true);
    lblClose->setFont(bold);
    top->addWidget(lblProduct);
    top->addStretch();
    top->addWidget(lblClose1);
    top->addWidget(lblClose);
    column->addWidget(topBar);

    lblTitle = new QLabel(fraNewVersion);
    QFont titleFont = lblTitle->font();
    titleFont.setPointSize(titleFont.pointSize() + 4);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    lblTitle->setContentsMargins(10, 0, 10, 0);
    lblWhatsNew = new QLabel(fraNewVersion);
    lblWhatsNew->setWordWrap(true);
    lblWhatsNew->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblWhatsNew->setContentsMargins(10, 0, 10, 0);
    Image1 = new QLabel(fraNewVersion);
    Image1->setScaledContents(true);
    Image1->setMinimumHeight(120);
    column->addWidget(lblTitle);
    column->addWidget(lblWhatsNew);
    column->addWidget(Image1, 1);

    auto *bottomBar = new QWidget(fraNewVersion);
    bottomBar->setObjectName(QStringLiteral("bottomBar"));
    bottomBar->setAttribute(Qt::WA_StyledBackground);
    auto *bottom = new QHBoxLayout(bottomBar);
    bottom->setContentsMargins(8, 6, 8, 6);
    cmdUpdateSoftware = new QPushButton(QStringLiteral("Update Software"), bottomBar);
    cmdMoreInfo = new QPushButton(QStringLiteral("More Info"), bottomBar);
    bottom->addWidget(cmdUpdateSoftware);
    bottom->addWidget(cmdMoreInfo);
    auto *lines = new QVBoxLayout;
    lblCurrentVersion = new QLabel(bottomBar);
    lblNewVersion = new QLabel(bottomBar);
    lblReleaseDate = new QLabel(bottomBar);
    ProgressBar1 = new QProgressBar(bottomBar);
    lines->addWidget(lblCurrentVersion);
    lines->addWidget(lblNewVersion);
    lines->addWidget(lblReleaseDate);
    lines->addWidget(ProgressBar1);
    bottom->addLayout(lines, 1);
    cmdSMSAPI = new QPushButton(QStringLiteral("Continue"), bottomBar);
    bottom->addWidget(cmdSMSAPI);
    column->addWidget(bottomBar);

    for (QWidget *w : {static_cast<QWidget *>(lblClose), static_cast<QWidget *>(lblClose1),
                       static_cast<QWidget *>(Image1)})
        w->installEventFilter(this);
    connect(cmdMoreInfo, &QPushButton::clicked, this, &frmSplash::cmdMoreInfo_Click);
    connect(cmdUpdateSoftware, &QPushButton::clicked, this, &frmSplash::cmdUpdateSoftware_Click);
}

// Leaves the built-in picture in place unless a better one loads. Without a package database, or
// with an empty record set, 2.jpg is tried; a record whose picture is null keeps the built-in one.
// m_pictureSource becomes 1 for the stored picture and 2 for 2.jpg.
void frmSplash::LoadSplashPicture()
{
    const QString alternative = platform::appPath(QStringLiteral("2.jpg"));
    const auto useAlternative = [&] {
        if (!QFileInfo::exists(alternative))
            return;
        QPixmap pm(alternative);
        // Unlike an unreadable stored picture, an unreadable 2.jpg is an error: the exception ends
        // the load step, so the release check is not reached. A missing 2.jpg is no error.
        if (pm.isNull())
            throw LoadError{481, QStringLiteral("Invalid picture")};
        m_picture = pm;
        m_pictureSource = 2;
    };
    if (!QFileInfo::exists(data::packageDatabaseFile())) {
        useAlternative();
        return;
    }
    // The opener shows its own box when the branding database cannot be opened.
    const std::optional<db::Recordset> develop = readDevelop();
    if (!develop)
        throw LoadError{0, QString()};
    const db::Recordset &rs = *develop;
    if (rs.isEmpty()) {
        useAlternative();
        return;
    }
    const QVariant stored = rs.value(QStringLiteral("SplashPicture"));
    if (stored.isNull())
        return;
    const QPixmap pm = readPicture(stored.toByteArray());
    if (!pm.isNull()) { // an unreadable picture keeps the built-in one
        m_picture = pm;
        m_pictureSource = 1;
    }
}

// Either starts Timer1, which leads to handOver a second later, or shows the news panel and leaves
// the timer stopped, so that the news stays up until the user acts.
void frmSplash::CheckForRelease()
{
    ProgramVersion = ReleaseVersion;
    const QString reply = fetchReleaseReply();
    if (!hasNews(reply)) {
        Timer1->start();
        return;
    }
    Timer1->stop();
    const ReleaseNews news = readReleaseReply(reply);
    lblProduct->setText(programFileName() + QStringLiteral("  # ") + ProgramVersion);
    lblCurrentVersion->setText(QStringLiteral("Current Version:     ") + ProgramVersion);
    // A reply without records leaves these four labels blank, yet the links and the show-to value
    // below are still taken over, since they decide about the panel and its buttons.
    if (news.records > 0) {
        lblTitle->setText(news.title);
        lblWhatsNew->setText(news.whatsNew);
        lblNewVersion->setText(news.version);
        lblReleaseDate->setText(QStringLiteral("Release Date:      ") + news.releaseDate);
    }
    lblMoreInfoLink = news.httpLink;
    lblDownloadLink = news.downloadLink;
    lblShowTo = news.showTo;
    setupSize = news.setupSize;
    pictureFileName = news.jpgFileName;

    if (!showsNewsPanel(lblShowTo)) {
        Timer1->start();
        return;
    }
    // The splash itself is not on screen yet while the constructor runs; the panel appears
    // together with it.
    fraNewVersion->show();
    fraNewVersion->raise();
    // The name comes from the release reply, so it is checked before being joined to the Updates
    // folder. Only a picture already lying there is shown.
    if (isPlainFileName(pictureFileName)) {
        const QString file = platform::appPath(QStringLiteral("Updates/") + pictureFileName);
        if (QFileInfo::exists(file))
            Image1->setPixmap(QPixmap(file)); // a file that is no picture leaves it empty
    }
    // Hiding the button also switches off the click on the picture, because eventFilter tests this
    // button's state.
    cmdMoreInfo->setVisible(!lblMoreInfoLink.isEmpty());
    cmdUpdateSoftware->setVisible(!lblDownloadLink.isEmpty());
}

// The timer and a click can both lead here. The flag is set before any window opens, so a second
// call returns at once, and close() comes last because it gives up the object.
void frmSplash::handOver()
{
    if (m_handedOver)
        return;
    m_handedOver = true;
    Timer1->stop();
    showMainWindow();
    ui::openWindow(QStringLiteral("frmCompanyMaster"));
    close();
}

void frmSplash::cmdMoreInfo_Click()
{
    if (!shell::openWebAddress(QUrl(lblMoreInfoLink)))
        ui::message(QStringLiteral("Please consult your software vendor for more info"));
}

void frmSplash::cmdUpdateSoftware_Click()
{
    // The setup is fetched in the browser; the program does not download and run it.
    shell::openWebAddress(QUrl(lblDownloadLink));
}

// The picture is stretched to the window whatever its own size, so one with other proportions than
// 649 by 405 appears distorted.
void frmSplash::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawPixmap(rect(), m_picture);
}

void frmSplash::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        handOver();
}

bool frmSplash::eventFilter(QObject *watched, QEvent *event)
{
    // Everything but a press goes on to the watched widget; swallowing paint or layout events here
    // would stop the panel from drawing itself.
    if (event->type() != QEvent::MouseButtonPress)
        return QWidget::eventFilter(watched, event);
    if (watched == lblClose || watched == lblClose1)
        handOver();
    else if (watched == Image1 && !cmdMoreInfo->isHidden())
        cmdMoreInfo_Click();
    // The news panel covers the splash: other clicks on it lead nowhere.
    return true;
}

} // namespace shell
