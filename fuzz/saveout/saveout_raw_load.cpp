// The check that lets a raw recording load into a camera, followed through
// the grabber library. Input: two bytes giving the header's length, the
// ".HDC" bytes, then the ".BIN" bytes. Properties, for a header the reader
// takes and a camera of the 1280 model:
//  - the check passes exactly when the ".BIN" holds every frame the header
//    names and the sensor captures pictures of its size (stated on their
//    own: the centred window of that size captures that size);
//  - a recording that passes loads whole through the library, buffer by
//    buffer, and saved again gives back the ".BIN" bytes it holds;
//  - a ".BIN" the check finds short does fail the library's load, at the
//    first frame it does not hold whole: the check refuses nothing that
//    would load.
#include <lumopci.h>

#include <QFile>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "camera/SensorWindow.h"
#include "saveout/RawBufferFile.h"
#include "saveout/RawHeader.h"
#include "saveout/RawLoadCheck.h"

namespace {

constexpr int kMostBuffers = 4096;  // loads longer than this are not run
const camera::SensorGeometry kSensor{1280, 1024, 10, 500};

void check(bool holds, const char *what) {
    if (!holds) {
        std::fprintf(stderr, "property violated: %s\n", what);
        std::abort();
    }
}

std::string scratch;

void cleanUp() {
    pxd_PIXCIclose();
    std::filesystem::remove_all(scratch);
}

const std::string &folder() {
    static const std::string path = [] {
        char dir[] = "/dev/shm/saveout-fuzz-XXXXXX";
        char fallback[] = "/tmp/saveout-fuzz-XXXXXX";
        const char *made = mkdtemp(dir);
        if (!made)
            made = mkdtemp(fallback);
        check(made != nullptr, "scratch folder");
        const std::string d = made;
        setenv("LUMOPCI_CONTROL", (d + "/ctl.sock").c_str(), 1);
        unsetenv("LUMOPCI_CONFIG");
        check(pxd_PIXCIopen(" -IM 1 -DM 1", "", "") == 0, "library opens");
        scratch = d;
        std::atexit(cleanUp);
        return d;
    }();
    return path;
}

// The sensor's centred window of the size captures exactly that size.
bool sensorTakes(int width, int height) {
    const int step = kSensor.ColumnStep;
    const int left = (kSensor.SensorWidth / 2 - width / 2) / step * step;
    const int right = (kSensor.SensorWidth / 2 - width / 2 + width) / step * step;
    const int top = kSensor.SensorHeight / 2 - height / 2;
    const bool rowsFit = top >= 0 && (top == 0 ? height <= kSensor.SensorHeight
                                               : top + height <= kSensor.SensorHeight);
    return width >= step && left >= 0 && right - left == width && right <= kSensor.SensorWidth &&
           height >= 1 && rowsFit;
}

bool writeFile(const QString &path, const char *data, qsizetype size) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data, size) == size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 2)
        return 0;
    const std::size_t headerBytes = std::min<std::size_t>(data[0] | (data[1] << 8), size - 2);
    const QByteArray hdc(reinterpret_cast<const char *>(data + 2),
                         static_cast<qsizetype>(headerBytes));
    saveout::HdcHeader header;
    if (!saveout::ReadHdcHeader(hdc, header))
        return 0;
    const char *binData = reinterpret_cast<const char *>(data + 2 + headerBytes);
    const auto binBytes = static_cast<qsizetype>(size - 2 - headerBytes);
    const QString dir = QString::fromStdString(folder());
    const QString bin = dir + "/rec.BIN";
    check(writeFile(bin, binData, binBytes), "raw file written");

    const QString misfit = saveout::RawRecordingMisfit(header, "rec.BIN", binBytes, kSensor, "Cam");
    const std::int64_t needed = saveout::RawFileBytes(header);
    const bool whole = needed >= 0 && binBytes >= needed;
    const bool takes = sensorTakes(header.ImageWidth, header.ImageHeight);
    check(misfit.isEmpty() == (whole && takes), "passes exactly when whole and capturable");
    check(misfit.isEmpty() || misfit.contains("rec.BIN"), "the message names the file");
    if (!takes || header.BufferTotal > kMostBuffers)
        return 0;

    check(pxd_setVideoSize(header.ImageWidth, header.ImageWidth, 0, header.ImageHeight,
                           header.ImageHeight, 0, 1) == 0,
          "window");
    if (pxd_imageZdim() < header.BufferTotal)
        return 0;  // the camera's memory is too small: refused apart from the files
    const saveout::RawTransferResult loaded =
        saveout::LoadRawBufferFile(1, bin, header.BufferTotal);
    if (!whole) {
        const std::int64_t frame = std::int64_t{header.ImageWidth} * header.ImageHeight;
        check(loaded.outcome == saveout::RawTransfer::Failed, "a short file does not load");
        check(loaded.buffer == binBytes / frame + 1, "it fails at the first frame it lacks");
        return 0;
    }
    check(loaded.outcome == saveout::RawTransfer::Done, "a file that passes loads whole");
    const QString again = dir + "/again.BIN";
    QFile::remove(again);  // a save makes its file new: the last input's goes first
    check(saveout::SaveRawBufferFile(1, again, header.BufferTotal).outcome ==
              saveout::RawTransfer::Done,
          "saved again");
    QFile f(again);
    check(f.open(QIODevice::ReadOnly), "saved file readable");
    check(f.readAll() == QByteArray(binData, static_cast<qsizetype>(needed)),
          "the buffers hold the file's frames");
    return 0;
}
