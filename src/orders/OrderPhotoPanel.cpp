/*
 * Keeps an order's photo attachments as title and path rows in a popup list, and that list is
 * where they live while the form is open: photos() reads the rows out, setPhotos() replaces them,
 * and nothing here touches the database. "+" moves the two text boxes into a new row; a double
 * click or Enter moves a row back into the boxes for editing. Browsing, clicking a row and
 * stepping with the keys feed the picture preview. The caller's toggle button shows and hides the
 * frame.
 */
#include "orders/OrderPhotoPanel.h"

#include "orders/OrderPopups.h"
#include "platform/ui/Dialogs.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>

using namespace orders;

// The panel keeps the toggle pointer and uses it again in close(), so the button must live as long
// as the panel.
OrderPhotoPanel::OrderPhotoPanel(QWidget *parent, QPushButton *toggle)
    : QObject(parent), m_toggle(toggle)
{
    fraPhoto = orderPopup(QColor(255, 255, 0), parent, "fraPhoto");
    txtPhotoTitle = new QLineEdit(fraPhoto);
    txtPhotoTitle->setObjectName(QStringLiteral("txtPhotoTitle"));
    cmdBrowse = new QPushButton(QStringLiteral("..."), fraPhoto);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    txtPath = new QLineEdit(fraPhoto);
    txtPath->setObjectName(QStringLiteral("txtPath"));
    cmdAddPhoto = new QPushButton(QStringLiteral("+"), fraPhoto);
    cmdAddPhoto->setObjectName(QStringLiteral("cmdAddPhoto"));
    LV6 = orderListView({"Photo Title", "Path"}, fraPhoto, "LV6");
    LV6->setToolTip(QStringLiteral("Double Click to edit.  Press <Delete> to Delete."));
    imgDocument = new QLabel(fraPhoto);
    imgDocument->setObjectName(QStringLiteral("imgDocument"));
    imgDocument->setMinimumSize(200, 150);
    imgDocument->setScaledContents(true);
    auto *closePhoto = new QPushButton(QStringLiteral("X"), fraPhoto);
    closePhoto->setObjectName(QStringLiteral("lblClosePhoto"));
    connect(closePhoto, &QPushButton::clicked, this, &OrderPhotoPanel::close);
    auto *ph = new QGridLayout(fraPhoto);
    ph->addWidget(new QLabel(QStringLiteral("Photo Title"), fraPhoto), 0, 0);
    ph->addWidget(txtPhotoTitle, 0, 1);
    ph->addWidget(closePhoto, 0, 3);
    ph->addWidget(new QLabel(QStringLiteral("Photo Path"), fraPhoto), 1, 0);
    ph->addWidget(txtPath, 1, 1);
    ph->addWidget(cmdBrowse, 1, 2);
    ph->addWidget(cmdAddPhoto, 1, 3);
    ph->addWidget(LV6, 2, 0, 1, 2);
    ph->addWidget(imgDocument, 2, 2, 1, 2);
    fraPhoto->setGeometry(100, 120, 700, 320);

    // Programmatic changes of the button arrive here too, which is how close() and a click end the
    // same way.
    connect(m_toggle, &QPushButton::toggled, this, [this](bool on) {
        if (on) {
            showPopupInside(fraPhoto);
            txtPhotoTitle->setFocus(); // the frame's first box
        } else
            fraPhoto->hide();
    });
    connect(cmdBrowse, &QPushButton::clicked, this, &OrderPhotoPanel::cmdBrowse_Click);
    connect(cmdAddPhoto, &QPushButton::clicked, this, &OrderPhotoPanel::cmdAddPhoto_Click);
    connect(LV6, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { ShowPhoto(item->text(1)); });
    // The first click of the pair has already made the row current, and takeBackPhoto() relies on
    // that.
    connect(LV6, &QTreeWidget::itemDoubleClicked, this, &OrderPhotoPanel::takeBackPhoto);
    LV6->installEventFilter(this);
}

bool OrderPhotoPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != LV6)
        return false;
    // The list moves its current row on the key press, so at the release currentItem() is already
    // the row arrived at.
    if (event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Stepping through the photos previews each one.
        if (LV6->currentItem() &&
            (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Space))
            ShowPhoto(LV6->currentItem()->text(1));
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The question comes up only when a row is current; answering No lets the key go on to the
        // list.
        if (key == Qt::Key_Delete && LV6->currentItem() &&
            ui::message(QStringLiteral("Are you sure to delete this Photo attachment..?"),
                        ui::Buttons::YesNo, ui::Icon::Question,
                        QStringLiteral("Confirm Delete")) == ui::Answer::Yes) {
            delete LV6->currentItem();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            takeBackPhoto();
            return true;
        }
    }
    return false;
}

// Rows come in list order. A photo taken back for editing is missing here until "+" adds it again.
QList<Photo> OrderPhotoPanel::photos() const
{
    QList<Photo> all;
    for (int i = 0; i < LV6->topLevelItemCount(); ++i)
        all.append({LV6->topLevelItem(i)->text(0), LV6->topLevelItem(i)->text(1)});
    return all;
}

void OrderPhotoPanel::setPhotos(const QList<Photo> &photos)
{
    LV6->clear();
    for (const Photo &photo : photos)
        new QTreeWidgetItem(LV6, {photo.title, photo.path});
}

void OrderPhotoPanel::clear()
{
    LV6->clear();
    txtPhotoTitle->clear();
    txtPath->clear();
    ShowPhoto(QString());
}

void OrderPhotoPanel::close()
{
    // Unchecking hides the frame through the toggled handler, but a button already unchecked emits
    // nothing, hence the direct hide as well.
    m_toggle->setChecked(false);
    fraPhoto->hide();
}

void OrderPhotoPanel::cmdBrowse_Click()
{
    const QString file = ui::openFile(QString());
    if (file.isEmpty())
        return;
    txtPath->setText(file);
    ShowPhoto(file);
    txtPath->setFocus();
}

void OrderPhotoPanel::cmdAddPhoto_Click()
{
    // A photo needs a title; its path may be empty.
    if (txtPhotoTitle->text().isEmpty())
        return;
    // The row goes to the end: the first of three photos, edited and added again, becomes the
    // third.
    new QTreeWidgetItem(LV6, {txtPhotoTitle->text(), txtPath->text()});
    txtPhotoTitle->clear();
    txtPath->clear();
    txtPhotoTitle->setFocus();
}

void OrderPhotoPanel::ShowPhoto(const QString &path)
{
    if (path.isEmpty()) {
        imgDocument->clear();
        return;
    }
    QPixmap picture;
    if (picture.load(path))
        imgDocument->setPixmap(picture);
}

void OrderPhotoPanel::takeBackPhoto()
{
    QTreeWidgetItem *item = LV6->currentItem();
    if (!item)
        return;
    txtPhotoTitle->setText(item->text(0));
    txtPath->setText(item->text(1));
    // Deleting the item removes its row from the list, so both texts are copied out first.
    delete item;
    txtPhotoTitle->setFocus();
    txtPhotoTitle->selectAll();
}
