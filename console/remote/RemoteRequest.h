// The requests a script sends to the running console: one JSON object per
// line, {"command": "save", "args": ["--camera", "1", ...], "yes": false,
// "id": 7}, read into a checked request or refused with a reason. The
// arguments are those of the command line of tarvo-remote, so the program
// and a script speaking JSON say the same things.
//
// Contract: parsing never throws and never trusts the input: a request is
// either complete and within its ranges, or there is an error text. "id",
// when it is a string or a number, is handed back with every reply.
#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

namespace remote {

// The longest request line, newline included.
inline constexpr int kMaxRequestBytes = 64 * 1024;
// A wait without SECONDS, and the longest one.
inline constexpr double kDefaultWaitSeconds = 60;
inline constexpr double kLongestWaitSeconds = 24 * 60 * 60;
// The camera's comment is a short text.
inline constexpr int kLongestComment = 255;

enum class Command {
    Status,
    View,
    Arm,
    Trigger,
    Stop,
    Connect,
    Recover,
    Select,
    Frame,
    Wait,
    Set,
    Save,
    Segments,
    Quit,
    Track,
};

enum class Setting {
    FrameRate,
    Shutter,
    Segment,
    Segments,     // the number of memory segments
    Trigger,      // the trigger position
    Calibration,  // the tools' scale and unit
    Origin,       // the tools' grid centre
    Comment,
    ImageTrigger,
};

// The entries of the trigger position list, in its order.
enum class TriggerPosition { Start, Center, End, Custom };

enum class SaveType { Avi, Bmp, Tif, Jpg, Bin, TiffStack };

enum class Codec { Uncompressed, Mjpeg, Ffv1, Mpeg4, H264 };

struct SaveArguments {
    int camera = 0;  // position 1..4
    SaveType type = SaveType::Avi;
    std::optional<Codec> codec;            // AVI only; none: the remembered codec
    std::optional<std::int32_t> from, to;  // none: the marks
    QString path;  // the file (AVI, BIN, TIFF stack) or the base name (images), as given
};

// set image-trigger on|off [--region L,T,R,B] [--level N] [--area P]: what
// is not given stays as it is. The region is in sensor pixels, right and
// bottom exclusive; whether it fits the camera's window is the console's
// to say.
struct ImageTriggerArguments {
    bool on = false;
    std::optional<std::array<std::int32_t, 4>> region;
    std::optional<std::int32_t> level;  // 1..255
    std::optional<std::int32_t> area;   // percent, 1..100
};

// track add|run|export|clear --camera N ...: the motion analysis of a
// camera's recording (TrackRequest.h).
enum class TrackAction { Add, Run, Export, Clear };

struct TrackArguments {
    TrackAction action = TrackAction::Add;
    int camera = 0;                            // position 1..4
    std::int32_t frame = 0;                    // add: the frame the point is placed on
    double x = 0, y = 0;                       // add: where, in picture pixels
    std::optional<std::int32_t> size, search;  // add: template and search box; none: the defaults
    std::optional<std::int32_t> from, to;      // run: none: the marks
    QString path;                              // export: the CSV file, as given
};

// set trigger start|center|end|custom [--after N]: N frames after the
// trigger, for custom only.
struct TriggerArguments {
    TriggerPosition position = TriggerPosition::Start;
    std::optional<std::int32_t> after;
};

// set calibration --scale UNITS_PER_PIXEL --unit NAME: whether the unit is
// one the calibration offers is the console's to say.
struct CalibrationArguments {
    double scale = 1.0;  // above 0
    QString unit;
};

struct Request {
    Command command = Command::Status;
    bool yes = false;  // questions of the console are answered Yes
    // select POSITION, frame N, set framerate/shutter/segment/segments N,
    // segments --camera N
    std::int32_t number = 0;
    Setting setting = Setting::FrameRate;
    QString text;  // wait STATE, set comment TEXT
    double seconds = kDefaultWaitSeconds;
    SaveArguments save;
    ImageTriggerArguments imageTrigger;
    TrackArguments track;
    TriggerArguments trigger;
    CalibrationArguments calibration;
    std::array<std::int32_t, 2> origin{};  // set origin X Y, image pixels
};

struct ParsedRequest {
    std::optional<Request> request;  // set exactly when error is empty
    QString error;
    QJsonValue id{QJsonValue::Undefined};  // undefined when the request carried none
};

// One request line (without or with its newline).
ParsedRequest ParseRequestLine(const QByteArray &line);

// A command and its arguments as typed after tarvo-remote.
ParsedRequest ParseCommand(const QString &command, const QStringList &args);

// The request line tarvo-remote sends for a command line.
QByteArray RequestLine(const QString &command, const QStringList &args);

// The command's word ("status", "save", ...).
QString CommandWord(Command command);

// The file types and codecs by their words ("avi", "h264").
QString SaveTypeWord(SaveType type);
QString CodecWord(Codec codec);
QString TriggerPositionWord(TriggerPosition position);

// The memory segment counts "set segments" takes: the entries of the Memory
// Segmentation dialog's count list.
inline constexpr std::array<int, 5> kSegmentCounts = {1, 2, 4, 8, 16};

}  // namespace remote
