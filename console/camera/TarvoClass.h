// The camera object: one connected head on its grabber board. It owns the
// head's identity (read from its information memory), the model constants,
// the sensor window and timing, the image adjustment values, the memory
// segments and the display bitmap.
//
// The first object opens the grabber library, the last one closes it.
#pragma once

#include <QDate>
#include <QImage>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "DacTable.h"
#include "HeadProtocol.h"
#include "Segments.h"
#include "SensorWindow.h"

namespace camera {

// Unit mask of a camera position 1..4 (1, 2, 4, 8); 0 for any other.
int UnitMaskFor(int position);

// What a camera's board and head last showed of themselves: working, its
// board is not open in the grabber library, or the head gave no answer or
// no picture.
enum class DeviceState { Working, NoBoard, NotResponding };
// The two kinds of operation a head can fail at: its control line (register
// writes, information memory) and its pictures (snap, capture).
enum class DeviceOperation { Control, Video };

class TSonOfLumoCam {
  public:
    // Create(position): opens the grabber library when no camera has it open,
    // configures the serial line ("can't configure" on failure).
    explicit TSonOfLumoCam(int position);
    // Closes the grabber library when this was the last camera object.
    ~TSonOfLumoCam();
    TSonOfLumoCam(const TSonOfLumoCam &) = delete;
    TSonOfLumoCam &operator=(const TSonOfLumoCam &) = delete;

    int UnitMask() const { return UnitMaskFor(Position); }
    HeadProtocol &Head() { return head_; }

    bool ConfigureSerial();
    void SetModelDefaults();
    void ResetHead();
    bool SetMasterSlave(bool slave);
    // Reads the DAC file once, resets the head, programs the DACs and takes
    // the default frame rate, shutter and white balance.
    void LoadDefaults();
    // Snaps one frame into the buffer and renders it into Bitmap; nothing
    // while Recovering. False when the board delivered no frame.
    bool SnapFrame(int buffer);
    // Whether the grabber library has this camera's board open.
    bool BoardPresent() const;
    // The render step: renders a whole buffer into Bitmap under the bitmap
    // lock, then applies the post-record brightness and contrast (on every
    // render, also at 0 and 0). False when the grabber could not render it;
    // Bitmap then keeps its picture.
    bool RenderBuffer(int buffer);
    // A copy of Bitmap taken under its lock, for showing in a view.
    QImage BitmapCopy();
    // Bitmap as it is now, taken under its lock without copying the pixels:
    // the two share them until one is written. The render step then draws
    // into a second image while the shown one is still in use, so a view can
    // hold the picture while the next frame is rendered, with no copy.
    QImage BitmapShared();

    // Information memory, and the model decision with its warning.
    bool ReadInfoMemory();
    void DecideModel();

    // Sensor window and timing.
    TWindowRect MaxWindowForRate();
    void ApplyMaxWindow();
    void ApplyWindow();
    void CentreWindow(int width, int height);
    void SetWindow(int left, int top, int right, int bottom);
    QStringList PresetSizes();
    int MaxRows1280() const;
    // 0 when every register group was written, -1 otherwise.
    int ProgramTiming();
    // Whether the head answers a command (HeadProtocol::Answers).
    bool HeadAnswers();
    // Sends the console's current settings to the head in full: timing
    // and window (after a head reset, with master or slave and the 512
    // model's gain register), every DAC channel (the 1280 model's gain is in
    // the DAC table), then white balance and gamma to the grabber. The
    // grabber's own window and memory are untouched. True when the timing
    // went out.
    bool SendSettings();

    // Memory segments.
    void DivideSegments(std::int64_t length);
    void SegmentsByCount(int n);
    void SegmentsBySeconds(double seconds);

    // Image adjustment.
    bool LoadDacFile(const QString &path);
    int DacCode(int channel) const;
    bool WriteDacChannel(int k);
    bool WriteAllDacs();
    void SetGain(int index);
    bool ApplyBalance();

    int GetAoiBottom() const { return AoiBottom; }
    int GetAoiLeft() const { return AoiLeft; }
    int GetAoiRight() const { return AoiRight; }
    int GetAoiTop() const { return AoiTop; }

    // Fields of the camera object.
    int AoiLeft = 0, AoiTop = 0, AoiRight = 0, AoiBottom = 0;
    bool NewTimingScheme = true;
    std::uint8_t ModelType = 0;
    SegmentMemory Memory;  // BufferTotal, SegmentLength, SegmentCount, Segments
    int Position = 0;
    QDate BuildDate;
    // Lines for the main window's debug text box; set at connect.
    std::function<void(const QString &)> DebugMemo;
    QString ColourText, ModelText, ProductIdText, CameraName, SerialText;
    int VersionNumber = 0;
    bool LowLight = false;
    int CurrentBuffer = 0;
    QImage OverlayBitmap;
    int Mono = 0;
    bool EightBitMono = false;
    int Brightness = 0, Contrast = 0;
    QString Comment;
    int TriggerIndex = 0;
    int CutRes = 0;
    int CutResMode = 0;
    double Gamma = 0;
    int GainIndex = 0;
    int WhiteBalance = 0;
    int FirstFrame = 0, LastFrame = 0, StartFrame = 0, CurrentFrame = 0;
    QString FrameInfoText;
    int MarkIn = 0, MarkOut = 0;
    int UserWbRed = 0, UserWbGreen = 0, UserWbBlue = 0;
    int AoiWidth = 0, AoiHeight = 0;
    double SensorClock = 0;
    double SecondClock = 0;  // never set; only the exposure fallback reads it
    int FrameRate = 0;
    int Shutter = 0;
    int SensorWidth = 0;
    int GainMode = 0;
    QString DacFileName;
    int SensorHeight = 0;
    int ColumnStep = 10;
    int FullFrameRate = 0;
    int MinRowClocks = 0;
    int ColumnOffset = 0;
    int ImageWidth = 0, ImageHeight = 0;
    QImage Bitmap;  // 24-bit BGR display image; guarded by BitmapLock
    QMutex BitmapLock;
    bool Connected = false;
    bool SaveCancel = false;
    bool Slave = false, SyncFalling = false;
    DacTable Dacs;
    DacGeometry DacGeo;
    bool Recovering = false;
    std::vector<int> InfoBytes;
    double Zoom = 1.0;
    bool InfoRead = false;  // the last information-memory read worked
    DeviceState Health = DeviceState::Working;
    // The kind of operation whose failure set Health; only a success of the
    // same kind clears it (a mute control line may still deliver pictures).
    DeviceOperation HealthCause = DeviceOperation::Control;

    // Convenience views of the segment memory.
    std::int32_t BufferTotal() const { return Memory.BufferTotal; }
    std::int32_t SegmentLength() const { return Memory.SegmentLength; }
    std::int32_t SegmentCount() const { return Memory.SegmentCount; }
    std::vector<SegmentRecord> &Segments() { return Memory.Segments; }
    const std::vector<SegmentRecord> &Segments() const { return Memory.Segments; }

  private:
    SensorGeometry geometry() const;
    // The image the next render draws into: Bitmap when nobody else holds
    // its pixels, else the spare one. Called under BitmapLock.
    QImage &renderTarget();
    HeadProtocol head_;
    QImage spareBitmap_;  // guarded by BitmapLock
};

// Camera objects alive, and the four slots (slot = position - 1).
int LiveCameraObjects();
std::array<std::unique_ptr<TSonOfLumoCam>, 4> &Cameras();
// Slot of the selected camera.
int &CurrentCamera();
// The camera in a slot, or null.
TSonOfLumoCam *CameraInSlot(int slot);

// The format file a new camera object opens the library with: by DefCamType
// and, for the 1280 model, the colour of the first inventory record. Empty
// for an unknown model.
QString FormatFileFor(int defCamType, bool firstRecordColour);

}  // namespace camera
