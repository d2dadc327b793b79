// The "Saving Out Options" dialog of the Save As command: whether the
// cameras are saved one by one or two joined into one video, the frame
// size (keeping the aspect ratio if asked) and a comment. Two pages without
// tabs: the second is shown first; the first chooses the joined cameras.
#pragma once

#include <QDialog>
#include <QSize>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace saveout {

// What the dialog hands the command when it closes with OK.
struct SaveOptions {
    bool joined = false;
    QSize output;           // size of the saved frames
    QSize reference;        // the size the aspect ratio is kept from
    int orientation = 0;    // 0 "Horizontal", 1 "Vertical"
    QString first, second;  // the joined cameras
    QString comment;
    bool burnTracks = false;  // "Burn In Tracks"
};

class TComForm : public QDialog {
    Q_OBJECT
  public:
    // joinedAvailable: the joined save exists; cameraRows: rows in the
    // camera list (the choice of joining needs more than one).
    TComForm(bool joinedAvailable, int cameraRows, QWidget *parent = nullptr);

    // Lists a connected camera and takes its picture size into the size
    // fields and as the reference, so the last camera listed sets them.
    void AddCamera(const QString &name, const QSize &picture);

    void MCoptionsClick();
    void BitBtn3Click();  // OK of the first page shown
    void BitBtn1Click();  // OK of the joined page
    // A size field was finished (Enter or leaving it).
    void SizeFieldDone(QLineEdit *field);

    // The choices; the output size is the reference size where a field is
    // empty.
    SaveOptions Options() const;

    QStackedWidget *Pages = nullptr;
    // Page shown first.
    QGroupBox *MCoptions = nullptr;
    QRadioButton *IndividualRB = nullptr;
    QRadioButton *JoinedRB = nullptr;
    QGroupBox *IndSize = nullptr;
    QLineEdit *IndRedW = nullptr;
    QLineEdit *IndRedH = nullptr;
    QCheckBox *IndRedKeep = nullptr;
    QLineEdit *CommentEdit = nullptr;
    QCheckBox *BurnTracksCB = nullptr;  // "Burn In Tracks"
    QPushButton *BitBtn3 = nullptr;
    QPushButton *BitBtn4 = nullptr;  // Cancel
    // Joined page.
    QGroupBox *RGorient = nullptr;
    QRadioButton *HorizontalRB = nullptr;
    QRadioButton *VerticalRB = nullptr;
    QListWidget *RGFiles = nullptr;
    QLineEdit *ComRedW = nullptr;
    QLineEdit *ComRedH = nullptr;
    QCheckBox *ComRedCB = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;  // Cancel

  private:
    QWidget *buildFirstPage(bool joinedAvailable, int cameraRows);
    QWidget *buildJoinedPage();

    QSize reference_;
    bool joined_ = false;
    QString first_, second_;
};

}  // namespace saveout
