// Writes the seed files of the console harnesses into the folder given:
// valid files made by the console's own writers, and information memories
// read from simulated heads through the head protocol.
#include <lumopci.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "camera/HeadProtocol.h"
#include "camera/SegmentFile.h"
#include "cameraui/CifFile.h"
#include "setup/FirstRun.h"
#include "state/CameraInventoryFile.h"

namespace {

// Each harness's seeds go into a subfolder named after it; a failure is reported on stderr and
// returned so main can still write the remaining seeds.
bool writeSeed(const QDir &root, const QString &harness, const QString &name,
               const QByteArray &bytes) {
    if (!root.mkpath(harness))
        return false;
    QFile file(root.filePath(harness + QLatin1Char('/') + name));
    const bool ok =
        file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    if (!ok)
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
    return ok;
}

// Positions are counted from 1; positions not listed keep value-initialised records.
QByteArray inventory(std::initializer_list<std::pair<int, state::TCamInvRecord>> records) {
    state::CameraInventory inv{};
    for (const auto &[position, record] : records)
        inv[static_cast<std::size_t>(position - 1)] = record;
    return state::CameraInventoryBytes(inv);
}

// A memory of `buffers` divided into `count` segments as the console leaves
// them after some recordings: a recording centred on its trigger in the first
// segment, the second armed and stopped before a trigger, a saved recording
// triggered at its start in the third, the rest never recorded into.
camera::CameraSegmentTable table(int position, int buffers, int count) {
    // Segment i covers buffers i*n+1 to (i+1)*n, with n = buffers / count; 4096 buffers in 4
    // segments give n = 1024, so segment 1 spans 1025..2048.
    camera::CameraSegmentTable t{position, 500, 1000, {}};
    const int n = buffers / count;
    for (int i = 0; i < count; ++i) {
        camera::SegmentRecord s;
        s.FirstBuffer = i * n + 1;
        s.LastBuffer = (i + 1) * n;
        s.TriggerBuffer = s.FirstBuffer + 1;
        if (i == 0) {
            // FirstFrame..LastFrame spans exactly n frames: with n = 100, delay is 50, newest
            // buffer 76, trigger 26, oldest 77 and frames run -49..50.
            const int delay = n / 2;
            s.Recorded = 1;
            s.TriggerDelay = delay;
            s.NewestBuffer = s.FirstBuffer + n * 3 / 4;
            s.TriggerBuffer = s.NewestBuffer - delay;
            s.OldestBuffer = s.NewestBuffer + 1;
            s.FirstFrame = delay - n + 1;
            s.LastFrame = delay;
        } else if (i == 1) {
            s.TriggerBuffer = -999;
        } else if (i == 2) {
            // With n = 1024 and first buffer 2049, newest is 2390 and trigger 2391, the same as
            // oldest, while frames run 0..1023.
            const int delay = n - 1;
            s.Recorded = 2;
            s.TriggerDelay = delay + s.FirstBuffer;
            s.NewestBuffer = s.FirstBuffer + n / 3;
            s.TriggerBuffer = s.NewestBuffer - delay + n;
            s.OldestBuffer = s.NewestBuffer + 1;
            s.FirstFrame = 0;
            s.LastFrame = delay;
        }
        t.Segments.push_back(s);
    }
    return t;
}

// The information memory of the simulated head an INI text describes.
QByteArray infoMemory(const QTemporaryDir &dir, const std::string &ini) {
    const QString config = dir.filePath(QStringLiteral("sim.ini"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write(ini.data(), static_cast<qint64>(ini.size()));
    file.close();
    // Both variables name files inside the same temporary folder, so each call overwrites the
    // previous sim.ini before the board is opened.
    qputenv("LUMOPCI_CONFIG", config.toLocal8Bit());
    qputenv("LUMOPCI_CONTROL", dir.filePath(QStringLiteral("ctl.sock")).toLocal8Bit());
    // A non-zero result from the open counts as failure and yields an empty memory.
    if (pxd_PIXCIopen(" -IM 64 -DM 1", "", "") != 0)
        return {};
    camera::HeadProtocol head(1);
    std::vector<int> info;
    // The memory is read only after the serial setup succeeds; the board is closed just after,
    // whether or not reading worked.
    const bool read = head.ConfigureSerial() && head.ReadInfoMemory(info);
    pxd_PIXCIclose();
    QByteArray bytes;
    if (read)
        for (int b : info)
            bytes.append(static_cast<char>(b));
    return bytes;
}

}  // namespace

int main(int argc, char **argv) {
    // Exit code 2 marks wrong usage, apart from 1 for a seed that could not be made.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SEEDS_FOLDER\n", argv[0]);
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    // Results are combined with &=, so a failed seed does not stop the ones after it.
    bool ok = true;

    const QString longName(300, QChar(0x00E9));  // cut to 254 bytes on writing
    ok &= writeSeed(root, "camera_inventory_file", "one_camera.bin",
                    inventory({{1, {"Left", 0, 1, 0, 1}}}));
    // The name at position 3 is 300 characters of two UTF-8 bytes each, 600 bytes in all, well
    // past its slot.
    ok &= writeSeed(root, "camera_inventory_file", "four_cameras.bin",
                    inventory({{1, {"Left", 0, 1, 0, 1}},
                               {2, {QStringLiteral("Kamera S\u00fcd"), 1, 0, 0, 1}},
                               {3, {longName, 1, 1, 0, 1}},
                               {4, {"", 0, 0, 0, 0}}}));

    // Tables the recovering connection takes back.
    const std::vector<camera::CameraSegmentTable> one = {table(1, 100, 1)};
    const std::vector<camera::CameraSegmentTable> two = {table(1, 4096, 4), table(2, 4096, 4)};
    // Each table must fit a camera at its own position whose buffer count is its last segment's
    // last buffer, 100 for the one-segment table; any misfit text clears ok.
    for (const auto &t : {one[0], two[0], two[1]}) {
        const int buffers = t.Segments.back().LastBuffer;
        ok &= camera::SegmentTableMisfit(t, {QStringLiteral("Cam"), t.Position, buffers}).isEmpty();
    }
    ok &= writeSeed(root, "segment_table_file", "one_camera_one_segment.bin",
                    camera::SegmentTableBytes(one));
    ok &= writeSeed(root, "segment_table_file", "two_cameras_four_segments.bin",
                    camera::SegmentTableBytes(two));

    ok &= writeSeed(root, "dac_table_file", "DefaultDac1280.bin", setup::DefaultDac1280());
    ok &= writeSeed(root, "dac_table_file", "DefaultDac512.bin", setup::DefaultDac512());

    QTemporaryDir dir;
    // An empty INI leaves the simulated head with its default configuration.
    const QByteArray colour1280 = infoMemory(dir, "");
    const QByteArray mono512 =
        infoMemory(dir,
                   "[board1]\npresent=1\nmodel=512\ncolour=0\nmodel_name=QUENX\nserial=X042\n"
                   "date=2004-12-31\n");
    // A memory that failed to read comes back empty, which fails this size check, though the seed
    // file is still written.
    ok &= colour1280.size() == camera::kInfoMemorySize && mono512.size() == camera::kInfoMemorySize;
    ok &= writeSeed(root, "info_memory", "head_1280_colour.bin", colour1280);
    ok &= writeSeed(root, "info_memory", "head_512_mono.bin", mono512);

    for (const auto &[name, memory] :
         {std::pair{"head_1280_colour.CIF", colour1280}, std::pair{"head_512_mono.CIF", mono512}}) {
        std::vector<int> bytes;
        // Bytes pass through unsigned char so each value stays in 0..255, as the CIF writer's
        // values must be.
        for (const char c : memory)
            bytes.push_back(static_cast<unsigned char>(c));
        ok &= writeSeed(root, "camera_info_file", QString::fromLatin1(name),
                        cameraui::CifBytes(bytes));
    }
    // Non-zero when any seed, table fit or memory read failed.
    return ok ? 0 : 1;
}
