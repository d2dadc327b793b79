// The parts of the main window that several subsystems share: its named
// components and the window state, without any behaviour. Subsystems take
// the window as this type, so they depend on its parts and not on the shell
// that builds and wires it.
#pragma once

#include <QColor>
#include <QMainWindow>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;
class QLabel;
class QPainter;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QSplitter;
class QTabWidget;
class QTreeWidget;

namespace platform {
class ImageView;
}

namespace window {

// Acquisition mode shared by the subsystems.
enum class CaptureModes { Idle = 0, View = 1, Arm = 2 };

class MainWindowParts : public QMainWindow {
  public:
    using QMainWindow::QMainWindow;

    // Window state shared by several subsystems.
    CaptureModes CaptureMode = CaptureModes::Idle;
    bool StopFlag = false;
    bool Busy = false;
    bool MemoryKept = false;
    bool Warned = false;      // the unsaved-recording question was answered Yes
    bool Connecting = false;  // the connect command runs (its steps process window events)
    // Auto Run has connected the cameras and arms them next, from the event
    // queue; cleared once that arming has begun or could not.
    bool AutoRunArmPending = false;
    QString DistanceUnit = QStringLiteral("Pixels");
    double DistanceFactor = 1.0;
    QColor CrossHairColor;
    bool CrossHairOn = false;  // the cross-hair option of the tools
    // The full-screen picture window and its image, set when the program
    // creates them (absent in windows built on their own, as in tests).
    QWidget *FullScreenWindow = nullptr;
    platform::ImageView *FullScreenImage = nullptr;

    // Components, named as in the original design.
    QWidget *VideoPanel = nullptr;
    platform::ImageView *Image1 = nullptr;
    QWidget *SidePanel = nullptr;
    QTabWidget *SidePC = nullptr;
    QWidget *Selection = nullptr;
    QWidget *Measure = nullptr;
    QWidget *PixelAnalysis = nullptr;
    QWidget *DebugPage = nullptr;
    QPlainTextEdit *DebugMemo = nullptr;
    QGroupBox *CamVidConGB = nullptr;
    QTreeWidget *InputGrid = nullptr;
    QPushButton *ConnectBut = nullptr;
    QPushButton *editBtn = nullptr;
    QPushButton *delBtn = nullptr;
    QGroupBox *SaveOutGB = nullptr;
    QGroupBox *RecInfoGB = nullptr;
    QGroupBox *AOIGroup = nullptr;
    QGroupBox *cutresradio = nullptr;
    QRadioButton *CutResButtons[3] = {};
    QComboBox *preCB = nullptr;
    QLabel *PresetSizeLabel = nullptr;
    QLabel *ImSize = nullptr;
    QGroupBox *Calibrate = nullptr;
    QGroupBox *GridGroup = nullptr;
    QGroupBox *MeasureGB = nullptr;
    QGroupBox *PixPeakGB = nullptr;
    QGroupBox *PixValGB = nullptr;
    QWidget *BottomPanel = nullptr;
    QGroupBox *PlayGB = nullptr;
    QGroupBox *ZoomGB = nullptr;
    QGroupBox *ImgQuality = nullptr;
    QGroupBox *RecordedInfoGB = nullptr;
    QGroupBox *RecGroupBox = nullptr;
    QComboBox *FrameRateCombo = nullptr;
    QComboBox *ShutterCombo = nullptr;
    QToolButton *CustShutBut = nullptr;
    QComboBox *TRiggerCombo = nullptr;
    QToolButton *BitBtn1 = nullptr;
    QToolButton *LowLightSpeed = nullptr;
    QComboBox *GainCombo = nullptr;
    QComboBox *PreGammaCombo = nullptr;
    QComboBox *WBCombo = nullptr;
    QComboBox *MemSegCB = nullptr;
    QLabel *SegmentLabel = nullptr;
    QLineEdit *RecTimeEdit = nullptr;
    QComboBox *PostRecWB = nullptr;
    QComboBox *PostGammaCombo = nullptr;
    QPushButton *SnapBut = nullptr;
    QMenu *ImageQuality1 = nullptr;
    QAction *GainItems[4] = {};   // N0db1 .. N18db1
    QAction *GammaItems[4] = {};  // N11, N141, N181, N221
    QAction *WBItems[4] = {};     // Off1, Tungsten1, Daylight1, UserDefined1
    QLabel *BuffStatus = nullptr;
    // Says how the last record setting change set a value other than asked
    // (a shutter kept within one frame, a size snapped); hidden when empty.
    QLabel *SettingsNote = nullptr;
    QPushButton *SettingsBtn = nullptr;
    QPushButton *AboutBtn = nullptr;
    QAction *OpenCamera1 = nullptr;
    QAction *DefaultSettings1 = nullptr;
    QAction *KeldaSettings1 = nullptr;
    QAction *Close1 = nullptr;
    QAction *WhatsNew1 = nullptr;
    QAction *About1 = nullptr;
    QTimer *Playtimer = nullptr;
    QTimer *Autopilottimer = nullptr;

    // Hooks later subsystems use to take part in the close sequence: each
    // runs at its step and may be empty.
    std::function<void()> StopAcquisition;   // step 1
    std::function<void()> ReleaseCameras;    // step 3
    std::function<void()> ReleaseReticle;    // step 4
    std::function<void()> ReleaseVideos;     // step 5
    std::function<void()> ReleaseAnalysis;   // step 6
    std::function<void()> CloseReticleFile;  // step 7

    // Acquisition
    QPushButton *VABut = nullptr;  // "View/Arm"; its image in the property "image"
    QPushButton *TriggerBut = nullptr;
    QPushButton *StopBut = nullptr;
    QLabel *ViewLabel = nullptr;  // indicators, lit by enabling them
    QLabel *ArmLabel = nullptr;
    QLabel *TrigLabel = nullptr;
    QLabel *TrigImage = nullptr;  // picture Wait or Good; its name in the property "picture"
    QProgressBar *ArmingProgress = nullptr;
    QMenu *Control1 = nullptr;
    QAction *View2 = nullptr;
    QAction *Arm1 = nullptr;
    QAction *Trigger1 = nullptr;
    QAction *Stop1 = nullptr;         // menu Control, "Stop": the Stop button
    QAction *SaveAs1 = nullptr;       // menu File, "Save As": the Save As button
    QAction *Information1 = nullptr;  // menu File, "Information": the Information button
    QTimer *DelayForArm = nullptr;
    // Loads the frame slider from a camera's selected segment; empty until the
    // slider is hosted.
    std::function<void(int slot)> LoadSliderFromSegment;

    // Frame display
    QToolButton *ZoomInBut = nullptr;
    QToolButton *ZoomOutBut = nullptr;
    QToolButton *NoZoomBut = nullptr;
    QLabel *ZoomLabel = nullptr;
    QAction *ZoomIn1 = nullptr;   // menu View, Zoom In
    QAction *ZoomOut1 = nullptr;  // menu View, Zoom Out
    QSpinBox *BrightSpin = nullptr;
    QSpinBox *ContrastSpin = nullptr;
    QTimer *Timer1 = nullptr;  // one-shot debounce of brightness and contrast
    // Painters of the main image (grid, reticle): its paint hook runs them in
    // order, over the picture, while cameras are listed.
    std::vector<std::function<void(QPainter &)>> Image1Painters;

    // Playback
    // The slider control's window; null when the control could not be created.
    QWidget *Cadra1 = nullptr;
    QToolButton *RewindBtn = nullptr;  // hint "Rewind"
    QToolButton *StepBBut = nullptr;   // "Step Backwards"
    QToolButton *PlayBackBut = nullptr;
    QToolButton *PlayBut = nullptr;
    QToolButton *StepFBut = nullptr;
    QToolButton *EndBut = nullptr;  // "To End"
    QToolButton *Markinbut = nullptr;
    QToolButton *Markoutbut = nullptr;
    QLineEdit *MarkinEdit = nullptr;
    QLineEdit *Markoutedit = nullptr;
    QLabel *playimage = nullptr;  // its picture's name in the property "picture"
    QSpinBox *Playratespin = nullptr;
    QCheckBox *SkipFramesCheck = nullptr;  // "Lock"
    QLineEdit *CurrentFrameEdit = nullptr;
    QLineEdit *CurMSEdit = nullptr;
    QLineEdit *FileSizeEdit = nullptr;
    // Moves the slider to a frame; its frame change shows the frame. Empty
    // without the slider.
    std::function<void(std::int32_t frame)> SetSliderFrame;
    // Ctrl+C: copies the shown frame; set by the save-out.
    std::function<void()> CopyFrame;

    // Record settings
    QToolButton *WBSpeed1 = nullptr;        // white-balance picking, beside WBCombo
    QToolButton *WBspeed2 = nullptr;        // the same, beside PostRecWB
    QToolButton *SelectAOISpeed = nullptr;  // "Select": an area of interest drawn on Image1
    QPushButton *SetAOIButton = nullptr;
    QPushButton *ResetAOIBut = nullptr;

    // Tools
    // The view panel's twins of the tool buttons and the position read-out.
    QToolButton *MeasuringSpeed = nullptr;
    QToolButton *CalibrateSpeed = nullptr;
    QToolButton *ReticleSpeed = nullptr;
    QLabel *XlocStatic = nullptr;
    QLabel *YlocStatic = nullptr;
    // Corners of the rubber band in the "Area of Interest" group.
    QLabel *TLLAb = nullptr;
    QLabel *BRLAb = nullptr;
    // "Tools" page.
    QToolButton *CalibrateSpeed2 = nullptr;
    QLabel *CalStatic = nullptr;
    QLabel *CalStatus = nullptr;
    QToolButton *MeasuringSpeed2 = nullptr;
    QLabel *Measurestatic = nullptr;
    QPushButton *MTcrossColour = nullptr;
    QToolButton *GridOnSpeed = nullptr;
    QGroupBox *GridTypeRadio = nullptr;
    QRadioButton *GridTypeButtons[4] = {};  // "X", "Y", "X and Y", "Polar"
    QLineEdit *FreqSpin = nullptr;
    QLabel *frequnitlab = nullptr;
    QSpinBox *rotategridspin = nullptr;
    QToolButton *SetPolarCentreSpeed = nullptr;
    QPushButton *GRColour = nullptr;
    QGroupBox *CrossHairGB = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QPushButton *CRColour = nullptr;
    QGroupBox *RetGroup = nullptr;
    QToolButton *MeasurereticleSPeed = nullptr;
    QSpinBox *RetNumP = nullptr;
    QCheckBox *RetBurnCB = nullptr;
    QPushButton *RetClear = nullptr;
    QPushButton *RetWrite = nullptr;
    QPushButton *RetReset = nullptr;
    QPushButton *RColour = nullptr;
    // "Pixel Analysis" page.
    QPushButton *PixelPeakbtn = nullptr;
    QGroupBox *PPRBGridSize = nullptr;
    QRadioButton *PPGridSizeButtons[2] = {};  // "Whole Image Size", "Defined Area"
    QComboBox *PPGridSize = nullptr;
    QPushButton *PPColour = nullptr;
    QComboBox *RCDis = nullptr;
    QPushButton *PixelRCpick = nullptr;
    QGroupBox *PixelRCOr = nullptr;
    QRadioButton *PixelRCOrButtons[2] = {};  // "Row", "Coloumn"
    QLabel *pixelRCPos = nullptr;
    QPushButton *PixelOTBut = nullptr;
    QPushButton *PixelOTCancelBut = nullptr;
    QLabel *pixelOTPos = nullptr;
    QLabel *pixelOTSS = nullptr;
    QProgressBar *OTProgress = nullptr;
    QPushButton *PixelAOTBut = nullptr;
    QPushButton *PixelAOTCancelBut = nullptr;
    QGroupBox *AOTor = nullptr;
    QRadioButton *AOTorButtons[3] = {};  // "Row", "Column", "Area of Interest"
    QLabel *pixelAOTPos = nullptr;
    QLabel *pixelAOTSS = nullptr;
    QProgressBar *AOTProgress = nullptr;
    // Hands the cross-hair option to a running live view; false when none
    // runs (the picture is then rendered again). Set by the shell.
    std::function<bool(bool on, const QColor &colour)> LiveViewCrossHair;
    // Step Backwards calls it: the reticle goes back one row. Set by the tools.
    std::function<void()> ReticleStepBack;

    // Save-out
    QPushButton *DownloadConvertBut = nullptr;  // "Save As"
    QPushButton *DownloadMCFF = nullptr;        // "Copy Frame"
    QPushButton *AutoDownloadBut = nullptr;     // the automatic download settings
    // Selects the camera list's selected row again, which shows its camera
    // or video; set by the shell.
    std::function<void()> SelectRowAgain;

    // Camera information
    QPushButton *CamInfo = nullptr;  // "Information": the selected camera's information window

    // Video review
    QPushButton *AddAVIBtn = nullptr;  // "Open Video" under the camera list
    QAction *OpenVideo1 = nullptr;     // menu File, "Open Video"
};

}  // namespace window
