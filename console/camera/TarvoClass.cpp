/*
 * TSonOfLumoCam drives one camera at positions 1..4, with the head at head_ addressed by the unit
 * bit from UnitMaskFor. The first object constructed opens the grabber library, and the last one
 * destroyed closes it. Register writes go through head_. Window, segment, DAC and timing work is
 * handed to free functions in camera. Bitmap is rendered under BitmapLock and may be shared with
 * viewers through BitmapShared. ProgramTiming resets the head before writing timing, and
 * SendSettings then rewrites the DACs and balance after it.
 */
#include "TarvoClass.h"

#include <lumopci.h>

#include <QMutexLocker>
#include <utility>

#include "DacWriter.h"
#include "ImageAdjustment.h"
#include "InfoMemory.h"
#include "ModelConstants.h"
#include "TimingRegisters.h"
#include "TimingWriter.h"
#include "platform/ImageEnhance.h"
#include "platform/MessageBox.h"
#include "platform/Pause.h"
#include "state/CameraInventoryFile.h"
#include "state/DebugLog.h"
#include "state/Globals.h"
#include "state/Settings.h"

namespace camera {

namespace {

// This counts constructed objects, not filled slots; the library is closed when the count returns
// to zero.
int g_liveObjects = 0;

// The three further values of the enhancement: red, green and blue gain in
// tenths, left unchanged.
constexpr int kEnhanceGain = 10;

// Driver options of the camera object's own open (one blank before -DM).
constexpr const char *kOpenOptions[] = {" -IM 4096 -DM 15", " -IM 4096 -DM 7", " -IM 4096 -DM 3",
                                        " -IM 4096 -DM 1", ""};

bool firstInventoryRecordIsColour() {
    state::CameraInventory records{};
    const QString path = state::State().ProgramDir + QStringLiteral("CameraInv.bin");
    // Only a complete read counts; any other read result makes the first record count as not
    // colour.
    return state::ReadCameraInventory(path, records) == state::InventoryRead::Read &&
           records[0].Colour != 0;
}

void openLibrary() {
    const QString file = FormatFileFor(state::Lumoreg().DefCamType, firstInventoryRecordIsColour());
    // An empty file name is passed on as a null path.
    const QByteArray path =
        file.isEmpty() ? QByteArray() : (state::State().ProgramDir + file).toLocal8Bit();
    // The option sets are tried in order, ending with none. If all of them fail, LibraryOpen stays
    // false, so the next constructed object tries again.
    for (const char *options : kOpenOptions) {
        if (pxd_PIXCIopen(options, "", path.constData()) == 0) {
            state::State().LibraryOpen = true;
            return;
        }
    }
    platform::ShowError(QStringLiteral("Error opening fmt file"));
}

}  // namespace

int UnitMaskFor(int position) {
    // Example: position 3 gives bit 4. Any position outside 1..4 gives 0.
    return position >= 1 && position <= 4 ? 1 << (position - 1) : 0;
}

QString FormatFileFor(int defCamType, bool firstRecordColour) {
    switch (defCamType) {
        case 0:
            return firstRecordColour ? QStringLiteral("ColTarvo.fmt")
                                     : QStringLiteral("MonTarvo.fmt");
        case 1:
            return QStringLiteral("quen512colour.fmt");
        default:
            return {};
    }
}

int LiveCameraObjects() {
    return g_liveObjects;
}

std::array<std::unique_ptr<TSonOfLumoCam>, 4> &Cameras() {
    // Four slots, each owning at most one camera. CameraInSlot returns null outside 0..3.
    static std::array<std::unique_ptr<TSonOfLumoCam>, 4> table;
    return table;
}

int &CurrentCamera() {
    static int slot = 0;
    return slot;
}

TSonOfLumoCam *CameraInSlot(int slot) {
    return slot >= 0 && slot < 4 ? Cameras()[static_cast<size_t>(slot)].get() : nullptr;
}

TSonOfLumoCam::TSonOfLumoCam(int position) : Position(position), head_(UnitMaskFor(position)) {
    ++g_liveObjects;
    GainMode = 0;
    if (!state::State().LibraryOpen)
        openLibrary();
    Recovering = false;
    Bitmap = QImage(1280, 1024, QImage::Format_BGR888);
    Bitmap.fill(Qt::black);
    const state::TLumoregistry &reg = state::Lumoreg();
    ColumnOffset = reg.CRFC;
    MinRowClocks = reg.CRRate;
    Slave = SyncFalling = false;
    NewTimingScheme = true;
    DacGeo = InitialDacGeometry();
    InfoBytes.assign(kInfoMemorySize, 0);
    if (!ConfigureSerial())
        platform::ShowError(QStringLiteral("can't configure"));
}

TSonOfLumoCam::~TSonOfLumoCam() {
    --g_liveObjects;
    DebugMemo = {};
    // Only the last object closes the library and clears LibraryOpen, so a later object reopens
    // it.
    if (g_liveObjects == 0) {
        pxd_PIXCIclose();
        state::State().LibraryOpen = false;
    }
}

bool TSonOfLumoCam::ConfigureSerial() {
    return head_.ConfigureSerial();
}

void TSonOfLumoCam::SetModelDefaults() {
    const auto m = ModelDefaults(ModelType);
    // If there are no defaults for the ModelType, the sensor fields stay as they were.
    if (!m)
        return;
    SensorClock = m->SensorClock;
    SensorWidth = m->SensorWidth;
    SensorHeight = m->SensorHeight;
    FullFrameRate = m->FullFrameRate;
    ColumnStep = m->ColumnStep;
    MinRowClocks = m->MinRowClocks;
    DacFileName = m->DacFileName;
    DacGeo.DacChannels = m->DacChannels;
}

void TSonOfLumoCam::ResetHead() {
    // Register 0 is pulsed high and then low. SetMasterSlave then writes register 0 again with the
    // stored Slave and SyncFalling bits.
    head_.SetRegister(0, 1);
    head_.SetRegister(0, 0);
    SetModelDefaults();
    SetMasterSlave(Slave);
}

bool TSonOfLumoCam::SetMasterSlave(bool slave) {
    Slave = slave;
    // Slave adds 4 and falling sync adds 16; for example, a slave on falling edges writes 20.
    return head_.SetRegister(0, (slave ? 4 : 0) + (SyncFalling ? 16 : 0));
}

void TSonOfLumoCam::LoadDefaults() {
    // The table is read once per object; its failure is reported once.
    const bool firstRead = !Dacs.DacLoaded();
    const QString path = state::State().ProgramDir + DacFileName;
    if (!LoadDacFile(path) && firstRead)
        platform::ShowError(QStringLiteral("Error opening ") + path);
    ResetHead();
    platform::Pause(100);
    WriteAllDacs();
    const state::TLumoregistry &reg = state::Lumoreg();
    // These values are only stored here; ProgramTiming and ApplyBalance send them.
    FrameRate = reg.DFPS;
    Shutter = reg.DSHUT;
    WhiteBalance = reg.WBMode;
}

bool TSonOfLumoCam::SnapFrame(int buffer) {
    // While recovering, nothing is snapped or rendered, and success is reported.
    if (Recovering)
        return true;
    const bool snapped = pxd_goSnap(UnitMask(), buffer) == 0;
    // The buffer is rendered whether or not the snap succeeded.
    RenderBuffer(buffer);
    return snapped;
}

bool TSonOfLumoCam::BoardPresent() const {
    return pxd_goneLive(UnitMask(), 0) >= 0;
}

QImage &TSonOfLumoCam::renderTarget() {
    // isDetached holds when no other QImage shares the data, so rendering in place cannot change a
    // picture a viewer holds.
    if (Bitmap.isDetached())
        return Bitmap;
    // A view still shows Bitmap: render beside it. The render fills every
    // pixel, so a fresh image needs no copy of the old picture.
    if (spareBitmap_.size() != Bitmap.size() || spareBitmap_.format() != Bitmap.format() ||
        !spareBitmap_.isDetached())
        spareBitmap_ = QImage(Bitmap.size(), Bitmap.format());
    return spareBitmap_;
}

bool TSonOfLumoCam::RenderBuffer(int buffer) {
    if (state::Lumoreg().dbon)
        state::DebugLog(QStringLiteral("Cam") + QString::number(Position) +
                        QStringLiteral(" Render Frame Buffer : ") + QString::number(buffer));
    // The lock covers the render, the swap and the enhancement, so BitmapCopy and BitmapShared
    // never see a half-rendered or unenhanced picture.
    QMutexLocker lock(&BitmapLock);
    if (Bitmap.isNull())
        return false;
    CurrentBuffer = buffer;
    QImage &target = renderTarget();
    if (target.isNull())
        return false;  // no memory for a second picture
    pxd_dib dib{target.bits(), target.width(), target.height(),
                static_cast<int>(target.bytesPerLine())};
    if (pxd_renderStretchDIBits(UnitMask(), buffer, 0, 0, -1, -1, 0, &dib, 0, 0, dib.width,
                                dib.height, 0) < 0)
        return false;
    if (&target != &Bitmap)
        std::swap(Bitmap, spareBitmap_);
    // Only a fresh render is enhanced, so the adjustment never compounds.
    platform::Enhance(Bitmap, {Brightness, Contrast, kEnhanceGain, kEnhanceGain, kEnhanceGain});
    return true;
}

QImage TSonOfLumoCam::BitmapCopy() {
    QMutexLocker lock(&BitmapLock);
    return Bitmap.copy();
}

QImage TSonOfLumoCam::BitmapShared() {
    QMutexLocker lock(&BitmapLock);
    // The returned image shares its data with Bitmap; while a caller keeps it, RenderBuffer
    // renders into the spare image.
    return Bitmap;
}

bool TSonOfLumoCam::ReadInfoMemory() {
    InfoRead = head_.ReadInfoMemory(InfoBytes);
    return InfoRead;
}

void TSonOfLumoCam::DecideModel() {
    ModelType = static_cast<std::uint8_t>(camera::DecideModel(InfoBytes));
    const QString warning = ModelWarning(ModelType, state::Lumoreg().DefCamType);
    if (!warning.isEmpty())
        platform::ShowInformation(warning);
}

SensorGeometry TSonOfLumoCam::geometry() const {
    return {SensorWidth, SensorHeight, ColumnStep, FullFrameRate};
}

TWindowRect TSonOfLumoCam::MaxWindowForRate() {
    const TWindowRect w = camera::MaxWindowForRate(FrameRate, CutRes, CutResMode,
                                                   state::Lumoreg().DefCamType, geometry());
    // AoiWidth and AoiHeight come from the window currently stored in the Aoi fields, not from w.
    // PresetSizes calls this to refresh them.
    AoiWidth = AoiRight - AoiLeft;
    AoiHeight = AoiBottom - AoiTop + (AoiTop == 0 ? 1 : 0);
    return w;
}

void TSonOfLumoCam::ApplyMaxWindow() {
    const TWindowRect w = MaxWindowForRate();
    AoiLeft = w.Left;
    AoiTop = w.Top;
    AoiRight = w.Right;
    AoiBottom = w.Bottom;
    ApplyWindow();
}

void TSonOfLumoCam::ApplyWindow() {
    const TWindowRect w = ClampWindow({AoiLeft, AoiTop, AoiRight, AoiBottom}, geometry());
    AoiLeft = w.Left;
    AoiTop = w.Top;
    AoiRight = w.Right;
    AoiBottom = w.Bottom;
    const ImageSize size = CapturedSize(w);
    // The captured size, not the window, sets the video size, so a Top of 0 adds one row.
    pxd_setVideoSize(size.Width, size.Width, 0, size.Height, size.Height, 0, 1);
    ImageWidth = size.Width;
    ImageHeight = size.Height;
    const int buffers = pxd_imageZdim();
    // A negative buffer count becomes 0. The segment length is reset to the whole memory; the
    // segment records are not redivided here.
    Memory.BufferTotal = buffers > 0 ? buffers : 0;
    Memory.SegmentLength = Memory.BufferTotal;
    // The live view renders into the bitmap from its own thread.
    QMutexLocker lock(&BitmapLock);
    if (Bitmap.width() != ImageWidth || Bitmap.height() != ImageHeight) {
        // The bitmap is at least 1 x 1, so it never becomes null because of a zero size.
        Bitmap = QImage(std::max(ImageWidth, 1), std::max(ImageHeight, 1), QImage::Format_BGR888);
        Bitmap.fill(Qt::black);
    }
}

void TSonOfLumoCam::CentreWindow(int width, int height) {
    const TWindowRect w = camera::CentreWindow(width, height, geometry());
    SetWindow(w.Left, w.Top, w.Right, w.Bottom);
}

void TSonOfLumoCam::SetWindow(int left, int top, int right, int bottom) {
    AoiLeft = left;
    AoiTop = top;
    AoiRight = right;
    AoiBottom = bottom;
    ApplyWindow();
}

QStringList TSonOfLumoCam::PresetSizes() {
    MaxWindowForRate();
    return camera::PresetSizes(AoiWidth, AoiHeight, ColumnStep);
}

int TSonOfLumoCam::MaxRows1280() const {
    return camera::MaxRows1280(FrameRate);
}

int TSonOfLumoCam::ProgramTiming() {
    ResetHead();
    TimingInputs in;
    in.AoiLeft = AoiLeft;
    in.AoiTop = AoiTop;
    in.AoiRight = AoiRight;
    in.AoiBottom = AoiBottom;
    in.ColumnStep = ColumnStep;
    in.ColumnOffset = ColumnOffset;
    in.SensorClock = SensorClock;
    in.MinRowClocks = MinRowClocks;
    in.FrameRate = FrameRate;
    in.Shutter = Shutter;
    in.LowLight = LowLight;
    in.ModelType = ModelType;
    in.GainMode = GainMode;
    // The timing inputs are copied from the current fields after the head reset.
    const TimingPlan plan = NewTimingScheme ? NewerSchemeTiming(in) : OlderSchemeTiming(in);
    return WriteTimingPlan(head_, plan, state::Lumoreg().dbon);
}

bool TSonOfLumoCam::HeadAnswers() {
    return head_.Answers();
}

bool TSonOfLumoCam::SendSettings() {
    // Only the timing result is returned. DAC and balance failures do not change it.
    const bool timed = ProgramTiming() == 0;
    WriteAllDacs();
    ApplyBalance();
    return timed;
}

void TSonOfLumoCam::DivideSegments(std::int64_t length) {
    camera::DivideSegments(Memory, length, CameraName);
}

void TSonOfLumoCam::SegmentsByCount(int n) {
    camera::SegmentsByCount(Memory, n, CameraName);
}

void TSonOfLumoCam::SegmentsBySeconds(double seconds) {
    camera::SegmentsBySeconds(Memory, seconds, FrameRate, CameraName);
}

bool TSonOfLumoCam::LoadDacFile(const QString &path) {
    return Dacs.LoadDacFile(path, DacGeo.DacChannels);
}

int TSonOfLumoCam::DacCode(int channel) const {
    return Dacs.DacCode(channel, DacGeo);
}

bool TSonOfLumoCam::WriteDacChannel(int k) {
    return camera::WriteDacChannel(head_, Dacs, DacGeo, k);
}

bool TSonOfLumoCam::WriteAllDacs() {
    return camera::WriteAllDacs(head_, Dacs, DacGeo);
}

void TSonOfLumoCam::SetGain(int index) {
    // ModelType 0 rewrites the DAC channels that ApplyGain1280 returns, ModelType 1 reprograms the
    // timing with the new GainMode, and any other model is left unchanged.
    if (ModelType == 0) {
        for (int channel : ApplyGain1280(Dacs, index))
            WriteDacChannel(channel);
    } else if (ModelType == 1) {
        GainMode = index;
        ProgramTiming();
    }
}

bool TSonOfLumoCam::ApplyBalance() {
    return camera::ApplyBalance(UnitMask(), WhiteBalance, Mono == 1, UserWbRed, UserWbGreen,
                                UserWbBlue, Gamma);
}

}  // namespace camera
