#pragma once

#include "orders/OrderLookups.h"

#include <QObject>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// The photos of an order: a title and a picture file each, previewed as they are chosen or
// stepped through, taken back for a change or deleted.
class OrderPhotoPanel : public QObject
{
    Q_OBJECT
public:
    // `toggle` is the form's button that shows and hides the panel.
    OrderPhotoPanel(QWidget *parent, QPushButton *toggle);

    QList<orders::Photo> photos() const;
    void setPhotos(const QList<orders::Photo> &photos);
    void clear();
    void close();

    QFrame *fraPhoto;
    QLineEdit *txtPhotoTitle, *txtPath;
    QPushButton *cmdBrowse, *cmdAddPhoto;
    QTreeWidget *LV6;
    QLabel *imgDocument;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cmdBrowse_Click();
    void cmdAddPhoto_Click();
    void ShowPhoto(const QString &path);
    void takeBackPhoto();

    QPushButton *m_toggle;
};
