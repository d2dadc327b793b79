/*
 * Turns one request line from a script into a Request, or into an error text. ParseRequestLine
 * checks the raw size, the JSON shape, the id, the field names, the argument types and "yes", then
 * hands the command word and arguments to ParseCommand. ParseCommand finds the command, takes
 * "--yes" out of the arguments and sends the rest to a parser for that command, which fills the
 * matching Request fields. The word tables serve three purposes: parsing, the ...Word functions
 * that name an enum value, and the lists of allowed words in error texts. RequestLine builds the
 * opposite, a request line from a command and its arguments.
 */
#include "RemoteRequest.h"

#include "RequestArguments.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

#include "TrackRequest.h"

namespace remote {

namespace {

// Each word maps to one enum value. The listed order is the order wordsOf shows in error texts,
// and the template count must equal the number of entries.
const std::array<std::pair<const char *, Command>, 15> kCommands = {{
    {"status", Command::Status},
    {"view", Command::View},
    {"arm", Command::Arm},
    {"trigger", Command::Trigger},
    {"stop", Command::Stop},
    {"connect", Command::Connect},
    {"recover", Command::Recover},
    {"select", Command::Select},
    {"frame", Command::Frame},
    {"wait", Command::Wait},
    {"set", Command::Set},
    {"save", Command::Save},
    {"segments", Command::Segments},
    {"quit", Command::Quit},
    {"track", Command::Track},
}};

const std::array<std::pair<const char *, SaveType>, 6> kTypes = {{
    {"avi", SaveType::Avi},
    {"bmp", SaveType::Bmp},
    {"tif", SaveType::Tif},
    {"jpg", SaveType::Jpg},
    {"bin", SaveType::Bin},
    {"tiff-stack", SaveType::TiffStack},
}};

const std::array<std::pair<const char *, Codec>, 5> kCodecs = {{
    {"uncompressed", Codec::Uncompressed},
    {"mjpeg", Codec::Mjpeg},
    {"ffv1", Codec::Ffv1},
    {"mpeg4", Codec::Mpeg4},
    {"h264", Codec::H264},
}};

const std::array<std::pair<const char *, TriggerPosition>, 4> kTriggerPositions = {{
    {"start", TriggerPosition::Start},
    {"center", TriggerPosition::Center},
    {"end", TriggerPosition::End},
    {"custom", TriggerPosition::Custom},
}};

// Joins the table's words in table order, so kTriggerPositions gives "start, center, end, custom".
template <typename Table>
QString wordsOf(const Table &table) {
    QStringList words;
    for (const auto &[word, value] : table)
        words << QString::fromLatin1(word);
    return words.join(QStringLiteral(", "));
}

template <typename Table, typename Value>
std::optional<Value> lookUp(const Table &table, const QString &word) {
    for (const auto &[name, value] : table)
        if (word == QLatin1String(name))
            return value;
    return std::nullopt;
}

// A ParsedRequest that carries only the error text; its request stays unset.
ParsedRequest failed(const QString &error) {
    ParsedRequest out;
    out.error = error;
    return out;
}

QString noArguments(const QString &command) {
    return QStringLiteral("\"%1\" takes no arguments").arg(command);
}

// Expects STATE and an optional SECONDS. When SECONDS is omitted, r.seconds keeps its default.
bool parseWait(const QStringList &args, Request &r, QString &error) {
    if (args.isEmpty() || args.size() > 2) {
        error = QStringLiteral("usage: wait STATE [SECONDS]");
        return false;
    }
    // The trimmed state must be 1 to 40 characters long and pass TextProblem.
    r.text = args[0].trimmed();
    if (r.text.isEmpty() || r.text.size() > 40 || !TextProblem(r.text).isEmpty()) {
        error = QStringLiteral("wait needs the state to wait for, as the Status column shows it");
        return false;
    }
    if (args.size() == 2) {
        static const QRegularExpression seconds(
            QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,6}(\\.[0-9]{1,6})?")));
        bool ok = false;
        const double s = seconds.match(args[1]).hasMatch() ? args[1].toDouble(&ok) : 0;
        // The check !(s > 0) refuses "0" and "0.000"; the upper bound refuses anything above
        // kLongestWaitSeconds.
        if (!ok || !(s > 0) || s > kLongestWaitSeconds) {
            error = QStringLiteral("SECONDS must be a number above 0 and at most %1, not \"%2\"")
                        .arg(kLongestWaitSeconds)
                        .arg(args[1]);
            return false;
        }
        r.seconds = s;
    }
    return true;
}

const QString &imageTriggerUsage() {
    static const QString usage = QStringLiteral(
        "usage: set image-trigger on|off [--region LEFT,TOP,RIGHT,BOTTOM] [--level N] "
        "[--area P]");
    return usage;
}

// LEFT,TOP,RIGHT,BOTTOM: four whole numbers of 0 or more.
std::optional<std::array<std::int32_t, 4>> regionOf(const QString &text, QString &error) {
    // Splitting must give exactly four parts, each a whole number of 0 or more. "10,20,300,400"
    // gives {10, 20, 300, 400}, while "10,20,300" or "10,-1,5,5" is refused. The loop stops at the
    // first bad part.
    const QStringList parts = text.split(u',');
    std::array<std::int32_t, 4> region{};
    bool ok = parts.size() == 4;
    for (int i = 0; ok && i < 4; ++i) {
        const std::optional<std::int32_t> n = IntegerOf(parts[i]);
        ok = n && *n >= 0;
        region[i] = n.value_or(0);
    }
    if (!ok) {
        error = QStringLiteral(
                    "--region must be LEFT,TOP,RIGHT,BOTTOM: four whole numbers of 0 or more "
                    "(sensor pixels), not \"%1\"")
                    .arg(text.left(64));
        return std::nullopt;
    }
    return region;
}

// The first argument must be "on" or "off". Options follow in either "--opt=value" or "--opt
// value" form, each at most once.
bool parseImageTrigger(const QStringList &args, ImageTriggerArguments &t, QString &error) {
    if (args.isEmpty() || (args[0] != QStringLiteral("on") && args[0] != QStringLiteral("off"))) {
        error = imageTriggerUsage();
        return false;
    }
    t.on = args[0] == QStringLiteral("on");
    for (int i = 1; i < args.size(); ++i) {
        QString option = args[i], value;
        // eq > 2 requires a name between "--" and "=", so "--=5" is not split and ends up as an
        // unknown argument.
        if (const int eq = option.indexOf(u'=');
            option.startsWith(QStringLiteral("--")) && eq > 2) {
            value = option.mid(eq + 1);
            option = option.left(eq);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else if (option == QStringLiteral("--region") || option == QStringLiteral("--level") ||
                   option == QStringLiteral("--area")) {
            error = QStringLiteral("%1 needs a value; ").arg(option) + imageTriggerUsage();
            return false;
        }
        // Refuses a repeated option and names it in the error.
        auto once = [&](bool given) {
            if (given)
                error = QStringLiteral("%1 is given twice").arg(option);
            return !given;
        };
        if (option == QStringLiteral("--region")) {
            if (!once(t.region.has_value()))
                return false;
            t.region = regionOf(value, error);
            if (!t.region)
                return false;
        } else if (option == QStringLiteral("--level")) {
            if (!once(t.level.has_value()))
                return false;
            // --level must lie in 1..255 and --area in 1..100 percent.
            t.level = NumberArgument(value, QStringLiteral("--level"), 1, 255, error);
            if (!t.level)
                return false;
        } else if (option == QStringLiteral("--area")) {
            if (!once(t.area.has_value()))
                return false;
            t.area = NumberArgument(value, QStringLiteral("--area (percent)"), 1, 100, error);
            if (!t.area)
                return false;
        } else {
            error = QStringLiteral("unknown argument \"%1\"; ").arg(option.left(64)) +
                    imageTriggerUsage();
            return false;
        }
    }
    return true;
}

const QString &setUsage() {
    static const QString usage = QStringLiteral(
        "usage: set framerate N | set shutter N | set segment N | set segments N | "
        "set trigger start|center|end|custom [--after N] | "
        "set calibration --scale UNITS_PER_PIXEL --unit NAME | set origin X Y | "
        "set comment TEXT | "
        "set image-trigger on|off [--region LEFT,TOP,RIGHT,BOTTOM] [--level N] [--area P]");
    return usage;
}

// ReadOptions separates "--after" from the plain words, and exactly one plain word must name a
// position. "custom --after 100" gives Custom with after 100; "end" gives End with after unset;
// "center --after 5" and a bare "custom" are refused.
bool parseTrigger(const QStringList &args, TriggerArguments &t, QString &error) {
    static const QString usage =
        QStringLiteral("usage: set trigger start|center|end|custom [--after N]");
    std::map<QString, QString> options;
    QStringList plain;
    if (!ReadOptions(args, {QStringLiteral("--after")}, options, plain, usage, error))
        return false;
    const auto position = plain.size() == 1 ? lookUp<decltype(kTriggerPositions), TriggerPosition>(
                                                  kTriggerPositions, plain[0])
                                            : std::nullopt;
    if (!position) {
        error = usage;
        return false;
    }
    t.position = *position;
    const bool custom = t.position == TriggerPosition::Custom;
    if (options.count(QStringLiteral("--after")) == 0) {
        if (custom)
            error = QStringLiteral(
                "set trigger custom needs --after N, the frames recorded after "
                "the trigger");
        // Succeeds for a non-custom position without --after; an error is written only for custom.
        return !custom;
    }
    if (!custom) {
        error = QStringLiteral("--after applies to set trigger custom only");
        return false;
    }
    // --after may be 0 up to the largest int32.
    t.after = NumberArgument(options[QStringLiteral("--after")], QStringLiteral("--after"), 0,
                             std::numeric_limits<std::int32_t>::max(), error);
    return t.after.has_value();
}

// Both --scale and --unit are required, and no plain word is allowed. The scale goes through
// PositiveDecimalOf, and the unit must be 1 to 32 characters long and pass TextProblem.
bool parseCalibration(const QStringList &args, CalibrationArguments &c, QString &error) {
    static const QString usage =
        QStringLiteral("usage: set calibration --scale UNITS_PER_PIXEL --unit NAME");
    std::map<QString, QString> options;
    QStringList plain;
    if (!ReadOptions(args, {QStringLiteral("--scale"), QStringLiteral("--unit")}, options, plain,
                     usage, error))
        return false;
    if (!plain.isEmpty()) {
        error = QStringLiteral("unknown argument \"%1\"; ").arg(plain[0].left(64)) + usage;
        return false;
    }
    for (const char *needed : {"--scale", "--unit"}) {
        if (options.count(QString::fromLatin1(needed)) == 0) {
            error = QStringLiteral("%1 is missing; ").arg(QLatin1String(needed)) + usage;
            return false;
        }
    }
    const QString scale = options[QStringLiteral("--scale")];
    const std::optional<double> s = PositiveDecimalOf(scale);
    if (!s) {
        error = QStringLiteral(
                    "--scale must be a number above 0, in digits with at most one point (units "
                    "per image pixel), not \"%1\"")
                    .arg(scale.left(64));
        return false;
    }
    c.scale = *s;
    c.unit = options[QStringLiteral("--unit")];
    if (c.unit.isEmpty() || c.unit.size() > 32 || !TextProblem(c.unit).isEmpty()) {
        error =
            QStringLiteral("--unit must be the name of a unit, not \"%1\"").arg(c.unit.left(64));
        return false;
    }
    return true;
}

bool parseSet(const QStringList &args, Request &r, QString &error) {
    const QString &usage = setUsage();
    // args.value(0) gives an empty string when args is empty, so "set" alone gets the full usage,
    // while "set image-trigger" alone gets only its own usage.
    if (args.size() < 2) {
        error = args.value(0) == QStringLiteral("image-trigger") ? imageTriggerUsage() : usage;
        return false;
    }
    const QString what = args[0];
    // image-trigger, comment, trigger, calibration and origin take differing argument counts, so
    // they are handled before the two-argument check below.
    if (what == QStringLiteral("image-trigger")) {
        r.setting = Setting::ImageTrigger;
        return parseImageTrigger(args.mid(1), r.imageTrigger, error);
    }
    if (what == QStringLiteral("comment")) {
        r.setting = Setting::Comment;
        // The remaining words are joined with single spaces: ["comment", "a", "b"] gives "a b".
        // Spaces inside one argument are kept as they are.
        r.text = args.mid(1).join(u' ');
        if (r.text.size() > kLongestComment || !TextProblem(r.text).isEmpty()) {
            error = QStringLiteral(
                        "the comment must be one line of at most %1 characters without "
                        "control characters")
                        .arg(kLongestComment);
            return false;
        }
        return true;
    }
    if (what == QStringLiteral("trigger")) {
        r.setting = Setting::Trigger;
        return parseTrigger(args.mid(1), r.trigger, error);
    }
    if (what == QStringLiteral("calibration")) {
        r.setting = Setting::Calibration;
        return parseCalibration(args.mid(1), r.calibration, error);
    }
    if (what == QStringLiteral("origin")) {
        r.setting = Setting::Origin;
        if (args.size() != 3) {
            error = QStringLiteral("usage: set origin X Y (image pixels)");
            return false;
        }
        // X goes to origin[0] and Y to origin[1], each from 0 up to the largest int32.
        for (int i = 0; i < 2; ++i) {
            const auto n =
                NumberArgument(args[1 + i], i == 0 ? QStringLiteral("X") : QStringLiteral("Y"), 0,
                               std::numeric_limits<std::int32_t>::max(), error);
            if (!n)
                return false;
            r.origin[static_cast<size_t>(i)] = *n;
        }
        return true;
    }
    // The remaining settings take exactly one number.
    if (args.size() != 2) {
        error = usage;
        return false;
    }
    std::optional<std::int32_t> n;
    const auto most = std::numeric_limits<std::int32_t>::max();
    if (what == QStringLiteral("framerate")) {
        r.setting = Setting::FrameRate;
        n = NumberArgument(args[1], QStringLiteral("the frame rate"), 1, most, error);
    } else if (what == QStringLiteral("shutter")) {
        r.setting = Setting::Shutter;
        n = NumberArgument(args[1], QStringLiteral("the shutter (1/N s)"), 1, most, error);
    } else if (what == QStringLiteral("segment")) {
        r.setting = Setting::Segment;
        n = NumberArgument(args[1], QStringLiteral("the memory segment"), 1, most, error);
    } else if (what == QStringLiteral("segments")) {
        r.setting = Setting::Segments;
        // The count must equal one of the entries of kSegmentCounts; the error lists them all.
        n = IntegerOf(args[1]);
        if (!n ||
            std::find(kSegmentCounts.begin(), kSegmentCounts.end(), *n) == kSegmentCounts.end()) {
            QStringList counts;
            for (const int c : kSegmentCounts)
                counts << QString::number(c);
            error = QStringLiteral("the number of memory segments must be one of %1, not \"%2\"")
                        .arg(counts.join(QStringLiteral(", ")), args[1].left(64));
            return false;
        }
    } else {
        error = QStringLiteral("cannot set \"%1\"; ").arg(what.left(64)) + usage;
        return false;
    }
    // An empty n here comes from NumberArgument, which was given error to fill.
    if (!n)
        return false;
    r.number = *n;
    return true;
}

// Accepts exactly "--camera POSITION" with POSITION in 1..4. On failure r.number is set to 0.
bool parseSegments(const QStringList &args, Request &r, QString &error) {
    static const QString usage = QStringLiteral("usage: segments --camera POSITION");
    std::map<QString, QString> options;
    QStringList plain;
    if (!ReadOptions(args, {QStringLiteral("--camera")}, options, plain, usage, error))
        return false;
    if (!plain.isEmpty() || options.count(QStringLiteral("--camera")) == 0) {
        error = usage;
        return false;
    }
    const auto n = NumberArgument(options[QStringLiteral("--camera")], QStringLiteral("--camera"),
                                  1, 4, error);
    r.number = n.value_or(0);
    return n.has_value();
}

// Reads options by hand rather than through ReadOptions, because a PATH may stand among the
// options and "--" ends them.
bool parseSave(const QStringList &args, Request &r, QString &error) {
    static const QString usage = QStringLiteral(
        "usage: save --camera POSITION --type avi|bmp|tif|jpg|bin|tiff-stack "
        "[--codec uncompressed|mjpeg|ffv1|mpeg4|h264] [--from F] [--to T] PATH");
    SaveArguments &s = r.save;
    bool camera = false, type = false, optionsEnded = false;
    QStringList paths;
    for (int i = 0; i < args.size(); ++i) {
        QString arg = args[i];
        // Any word not starting with '-', a lone "-", and every word after "--" count as PATH.
        // With "--camera 1 --type avi -- -out.avi" the path is "-out.avi".
        if (optionsEnded || !arg.startsWith(u'-') || arg == QStringLiteral("-")) {
            paths << arg;
            continue;
        }
        if (arg == QStringLiteral("--")) {
            optionsEnded = true;
            continue;
        }
        QString value;
        bool hasValue = false;
        // Splits the "--type=avi" form; otherwise the value is the next argument.
        if (const int eq = arg.indexOf(u'='); arg.startsWith(QStringLiteral("--")) && eq > 2) {
            value = arg.mid(eq + 1);
            arg = arg.left(eq);
            hasValue = true;
        }
        // Every other dashed word, such as "-x" or "--fps", is refused before any value is read.
        const bool known = arg == QStringLiteral("--camera") || arg == QStringLiteral("--type") ||
                           arg == QStringLiteral("--codec") || arg == QStringLiteral("--from") ||
                           arg == QStringLiteral("--to");
        if (!known) {
            error = QStringLiteral("unknown option \"%1\"; ").arg(arg) + usage;
            return false;
        }
        if (!hasValue) {
            if (i + 1 >= args.size()) {
                error = QStringLiteral("%1 needs a value; ").arg(arg) + usage;
                return false;
            }
            value = args[++i];
        }
        auto once = [&](bool given) {
            if (given)
                error = QStringLiteral("%1 is given twice").arg(arg);
            return !given;
        };
        if (arg == QStringLiteral("--camera")) {
            if (!once(camera))
                return false;
            const auto n = NumberArgument(value, QStringLiteral("--camera"), 1, 4, error);
            if (!n)
                return false;
            s.camera = *n;
            camera = true;
        } else if (arg == QStringLiteral("--type")) {
            if (!once(type))
                return false;
            // Lowercased first, so "AVI" is accepted; an unknown value is refused with the list of
            // allowed words.
            const auto t = lookUp<decltype(kTypes), SaveType>(kTypes, value.toLower());
            if (!t) {
                error = QStringLiteral("--type must be one of %1, not \"%2\"")
                            .arg(wordsOf(kTypes), value);
                return false;
            }
            s.type = *t;
            type = true;
        } else if (arg == QStringLiteral("--codec")) {
            if (!once(s.codec.has_value()))
                return false;
            s.codec = lookUp<decltype(kCodecs), Codec>(kCodecs, value.toLower());
            if (!s.codec) {
                error = QStringLiteral("--codec must be one of %1, not \"%2\"")
                            .arg(wordsOf(kCodecs), value);
                return false;
            }
        } else {
            // A reference to s.from or s.to, so one branch serves both. Either may be any int32,
            // negative values included.
            std::optional<std::int32_t> &frame = arg == QStringLiteral("--from") ? s.from : s.to;
            if (!once(frame.has_value()))
                return false;
            frame = NumberArgument(value, arg, std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max(), error);
            if (!frame)
                return false;
        }
    }
    if (!camera || !type) {
        // When both options are missing, only --camera is named.
        error = QStringLiteral("%1 is missing; ").arg(camera ? "--type" : "--camera") + usage;
        return false;
    }
    if (paths.size() != 1) {
        error = (paths.isEmpty() ? QStringLiteral("PATH is missing; ")
                                 : QStringLiteral("only one PATH may be given; ")) +
                usage;
        return false;
    }
    s.path = paths.front();
    // PathProblem has the last word on the path, and its text becomes the error.
    if (const QString problem = PathProblem(s.path); !problem.isEmpty()) {
        error = problem;
        return false;
    }
    // These checks run only once every option is read, so the order in which options are given
    // does not matter.
    if (s.type == SaveType::Bin && (s.from || s.to)) {
        error = QStringLiteral(
            "a raw (bin) save holds the whole segment; --from and --to do not "
            "apply to it");
        return false;
    }
    if (s.codec && s.type != SaveType::Avi) {
        error = QStringLiteral("--codec applies to --type avi only");
        return false;
    }
    // Equal frames are accepted; "--from 50 --to 10" is refused.
    if (s.from && s.to && *s.from > *s.to) {
        error = QStringLiteral("--from %1 comes after --to %2").arg(*s.from).arg(*s.to);
        return false;
    }
    return true;
}

}  // namespace

// Reverse lookups scan the tables; a value not found in them gives an empty string.
QString CommandWord(Command command) {
    for (const auto &[word, value] : kCommands)
        if (value == command)
            return QString::fromLatin1(word);
    return {};
}

QString SaveTypeWord(SaveType type) {
    for (const auto &[word, value] : kTypes)
        if (value == type)
            return QString::fromLatin1(word);
    return {};
}

QString TriggerPositionWord(TriggerPosition position) {
    for (const auto &[word, value] : kTriggerPositions)
        if (value == position)
            return QString::fromLatin1(word);
    return {};
}

QString CodecWord(Codec codec) {
    for (const auto &[word, value] : kCodecs)
        if (value == codec)
            return QString::fromLatin1(word);
    return {};
}

// The command word must match a table word exactly. The error shows at most 64 characters of it
// and lists all commands.
ParsedRequest ParseCommand(const QString &command, const QStringList &given) {
    const std::optional<Command> c = lookUp<decltype(kCommands), Command>(kCommands, command);
    if (!c)
        return failed(QStringLiteral("unknown command \"%1\"; the commands are %2")
                          .arg(command.left(64), wordsOf(kCommands)));
    Request r;
    r.command = *c;
    // "--yes" may stand anywhere; "--" keeps it as an argument (a file name).
    QStringList args;
    bool optionsEnded = false;
    // "--" stays in args, so parseSave sees where its options end. A "--yes" after it is kept as
    // an argument: ["--yes", "--", "--yes"] gives yes = true and args ["--", "--yes"].
    for (const QString &a : given) {
        if (!optionsEnded && a == QStringLiteral("--yes")) {
            r.yes = true;
            continue;
        }
        if (a == QStringLiteral("--"))
            optionsEnded = true;
        args << a;
    }
    QString error;
    bool ok = true;
    switch (r.command) {
        case Command::Status:
        case Command::View:
        case Command::Arm:
        case Command::Trigger:
        case Command::Stop:
        case Command::Connect:
        case Command::Recover:
        case Command::Quit:
            // For these commands any leftover word, "--" included, is refused.
            if (!args.isEmpty()) {
                error = noArguments(command);
                ok = false;
            }
            break;
        case Command::Select: {
            if (args.size() != 1) {
                error = QStringLiteral("usage: select POSITION");
                ok = false;
                break;
            }
            // POSITION must lie in 1..4; the frame number below may be any int32.
            const auto n = NumberArgument(args[0], QStringLiteral("POSITION"), 1, 4, error);
            ok = n.has_value();
            r.number = n.value_or(0);
            break;
        }
        case Command::Frame: {
            if (args.size() != 1) {
                error = QStringLiteral("usage: frame N");
                ok = false;
                break;
            }
            const auto n = NumberArgument(args[0], QStringLiteral("N"),
                                          std::numeric_limits<std::int32_t>::min(),
                                          std::numeric_limits<std::int32_t>::max(), error);
            ok = n.has_value();
            r.number = n.value_or(0);
            break;
        }
        case Command::Wait:
            ok = parseWait(args, r, error);
            break;
        case Command::Set:
            ok = parseSet(args, r, error);
            break;
        case Command::Save:
            ok = parseSave(args, r, error);
            break;
        case Command::Track:
            ok = ParseTrack(args, r.track, error);
            break;
        case Command::Segments:
            ok = parseSegments(args, r, error);
            break;
    }
    // On any parser error the request stays unset and only the error text goes out.
    if (!ok)
        return failed(error);
    ParsedRequest out;
    out.request = r;
    return out;
}

ParsedRequest ParseRequestLine(const QByteArray &line) {
    // Checks the raw byte count before parsing, so an oversized line is never parsed.
    if (line.size() > kMaxRequestBytes)
        return failed(QStringLiteral("the request is longer than %1 bytes").arg(kMaxRequestBytes));
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(line, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return failed(QStringLiteral("the request is not JSON: %1 at byte %2")
                          .arg(parseError.errorString())
                          .arg(parseError.offset));
    if (!doc.isObject())
        return failed(QStringLiteral("the request must be one JSON object"));
    const QJsonObject o = doc.object();

    // Undefined marks "no id", which ReplyLine leaves out. The id is read before the remaining
    // fields so that later errors carry it; an invalid id itself comes back without one.
    QJsonValue id(QJsonValue::Undefined);
    if (o.contains(QStringLiteral("id"))) {
        const QJsonValue given = o.value(QStringLiteral("id"));
        if (!given.isString() && !given.isDouble())
            return failed(QStringLiteral("\"id\" must be a string or a number"));
        if (given.isString() && given.toString().size() > 256)
            return failed(QStringLiteral("\"id\" must be at most 256 characters"));
        id = given;
    }
    auto withId = [&id](ParsedRequest p) {
        p.id = id;
        return p;
    };
    // Any key outside the four known ones refuses the whole request, naming the key.
    for (auto it = o.begin(); it != o.end(); ++it) {
        const QString key = it.key();
        if (key != QStringLiteral("command") && key != QStringLiteral("args") &&
            key != QStringLiteral("yes") && key != QStringLiteral("id"))
            return withId(failed(QStringLiteral("unknown field \"%1\"; a request has \"command\", "
                                                "\"args\", \"yes\" and \"id\"")
                                     .arg(key.left(64))));
    }
    const QJsonValue command = o.value(QStringLiteral("command"));
    if (!command.isString())
        return withId(failed(QStringLiteral("\"command\" must be given as a string")));

    QStringList args;
    if (o.contains(QStringLiteral("args"))) {
        const QJsonValue given = o.value(QStringLiteral("args"));
        if (!given.isArray())
            return withId(failed(QStringLiteral("\"args\" must be an array")));
        // Strings pass as they are; whole numbers of magnitude up to 1e15 become decimal text,
        // well inside the range doubles hold exactly. So 25 and 2.0 become "25" and "2", while
        // 2.5, true or null are refused.
        for (const QJsonValue &a : given.toArray()) {
            if (a.isString()) {
                args << a.toString();
            } else if (a.isDouble() && std::isfinite(a.toDouble()) &&
                       a.toDouble() == std::trunc(a.toDouble()) &&
                       std::fabs(a.toDouble()) <= 1e15) {
                args << QString::number(static_cast<qlonglong>(a.toDouble()));
            } else {
                return withId(
                    failed(QStringLiteral("every argument must be a string or a whole number")));
            }
        }
    }
    bool yes = false;
    // "yes": true sets the flag; false does not clear a "--yes" found among the arguments.
    if (o.contains(QStringLiteral("yes"))) {
        if (!o.value(QStringLiteral("yes")).isBool())
            return withId(failed(QStringLiteral("\"yes\" must be true or false")));
        yes = o.value(QStringLiteral("yes")).toBool();
    }
    ParsedRequest parsed = ParseCommand(command.toString(), args);
    // request is set only when ParseCommand succeeded.
    if (parsed.request && yes)
        parsed.request->yes = true;
    return withId(std::move(parsed));
}

// The reply's counterpart for a client: a compact {"command", "args"} object and a newline, with
// no "id" or "yes" field; a "--yes" has to travel inside args.
QByteArray RequestLine(const QString &command, const QStringList &args) {
    QJsonObject o;
    o.insert(QStringLiteral("command"), command);
    o.insert(QStringLiteral("args"), QJsonArray::fromStringList(args));
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

}  // namespace remote
