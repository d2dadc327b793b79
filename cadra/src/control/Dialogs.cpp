/*
 * Builds the about box, the property page and the properties frame with Qt layouts, and draws the
 * toolbox picture pixel by pixel. The about box shows that picture at double size beside its text.
 * The frame holds one property page tab and OK, Cancel and Apply buttons; OK accepts and Cancel
 * rejects.
 */
#include "control/Dialogs.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace cadra {

// Grey background with a groove on rows 7 and 8 from x 1 to 14, and a 4 x 10 thumb at x 6 to 9, y
// 3 to 12. The thumb's top and left edges are light and its bottom and right edges dark, so it
// looks raised.
QImage ToolboxPicture() {
    QImage img(16, 15, QImage::Format_RGB32);
    img.fill(QColor(192, 192, 192));
    // Channel across the middle, dark above and light below.
    for (int x = 1; x < 15; ++x) {
        img.setPixelColor(x, 7, QColor(128, 128, 128));
        img.setPixelColor(x, 8, QColor(255, 255, 255));
    }
    // Thumb: a raised block in the middle.
    for (int y = 3; y < 13; ++y)
        for (int x = 6; x < 10; ++x)
            img.setPixelColor(x, y, QColor(192, 192, 192));
    for (int y = 3; y < 13; ++y) {
        img.setPixelColor(6, y, QColor(255, 255, 255));
        img.setPixelColor(9, y, QColor(0, 0, 0));
    }
    for (int x = 6; x < 10; ++x) {
        img.setPixelColor(x, 3, QColor(255, 255, 255));
        img.setPixelColor(x, 12, QColor(0, 0, 0));
    }
    return img;
}

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent) {
    setObjectName("AboutCadraControl");
    setWindowTitle(kAboutTitle);
    auto *picture = new QLabel(this);
    // scaled(32, 30) doubles each side of the 16 x 15 picture.
    picture->setPixmap(QPixmap::fromImage(ToolboxPicture().scaled(32, 30)));
    auto *text = new QLabel(kAboutText, this);
    text->setObjectName("AboutText");
    auto *ok = new QPushButton("OK", this);
    ok->setObjectName("OkButton");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *row = new QHBoxLayout;
    row->addWidget(picture);
    row->addWidget(text, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(ok, 0, Qt::AlignRight);
}

PropertyPageWidget::PropertyPageWidget(QWidget *parent) : QWidget(parent) {
    setObjectName("CadraPropPage");
    setWindowTitle(kPropertyPageCaption);
    setMinimumSize(250, 62);
}

PropertiesDialog::PropertiesDialog(QWidget *parent) : QDialog(parent) {
    setObjectName("CadraProperties");
    setWindowTitle(kPropertiesTitle);
    auto *tabs = new QTabWidget(this);
    // The page's parent is the tab widget, so the page is deleted along with the dialog.
    tabs->addTab(new PropertyPageWidget(tabs), kPropertyPageCaption);
    auto *buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
}

}  // namespace cadra
