// The control's small dialogs: the about box, the empty "General" property
// page and the frame that shows it, and the toolbox picture.
#pragma once

#include <QDialog>
#include <QImage>

namespace cadra {

inline constexpr const char *kAboutTitle = "About Cadra Control";
inline constexpr const char *kAboutText = "Cadra Control, Version 1.0";
inline constexpr const char *kPropertyPageCaption = "General";
inline constexpr const char *kPropertiesTitle = "Cadra Control Properties";

// The 16 x 15 toolbox picture: a bar with a thumb.
QImage ToolboxPicture();

class AboutDialog : public QDialog {
    Q_OBJECT

  public:
    explicit AboutDialog(QWidget *parent = nullptr);
};

// The property page: a caption and no controls.
class PropertyPageWidget : public QWidget {
    Q_OBJECT

  public:
    explicit PropertyPageWidget(QWidget *parent = nullptr);
};

// The frame holding the control's pages, with OK, Cancel and Apply.
class PropertiesDialog : public QDialog {
    Q_OBJECT

  public:
    explicit PropertiesDialog(QWidget *parent = nullptr);
};

}  // namespace cadra
