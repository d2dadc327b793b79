/*
 * Reads the words after "track" into TrackArguments: the action word, its options and, for export,
 * one PATH. Options are checked in the order given, each value as soon as it is read, so the first
 * bad one becomes the error. After the loop come the options each action needs, the count of PATHs
 * and the order of --from and --to. Only the form of each value is checked here. kActions ties
 * words to actions both for parsing and for TrackActionWord.
 */
#include "TrackRequest.h"

#include <QRegularExpression>
#include <array>
#include <limits>
#include <utility>

#include "RequestArguments.h"

namespace remote {

namespace {

// Sizes far beyond any picture are refused here; the console says which
// sizes suit.
constexpr std::int32_t kLargestBox = 100000;

// One table serves both directions: word to action in ParseTrack and action to word in
// TrackActionWord.
const std::array<std::pair<const char *, TrackAction>, 4> kActions = {{
    {"add", TrackAction::Add},
    {"run", TrackAction::Run},
    {"export", TrackAction::Export},
    {"clear", TrackAction::Clear},
}};

const QString &trackUsage() {
    static const QString usage = QStringLiteral(
        "usage: track add --camera N --frame F --x X --y Y [--size S] [--search S] | "
        "track run --camera N [--from F] [--to T] | track export --camera N PATH | "
        "track clear --camera N");
    return usage;
}

// A position in pixels: a decimal number, perhaps with a fraction.
std::optional<double> pixelNumber(const QString &text, const QString &what, QString &error) {
    static const QRegularExpression decimal(
        QRegularExpression::anchoredPattern(QStringLiteral("[+-]?[0-9]{1,7}(\\.[0-9]{1,6})?")));
    bool ok = decimal.match(text).hasMatch();
    // ok first holds the pattern's result and then the conversion's result. The value is 0
    // whenever the pattern fails.
    const double value = ok ? text.toDouble(&ok) : 0;
    if (!ok) {
        error = QStringLiteral("%1 must be a number of pixels (such as 640 or 640.5), not \"%2\"")
                    .arg(what, text.left(64));
        return std::nullopt;
    }
    return value;
}

}  // namespace

QString TrackActionWord(TrackAction action) {
    for (const auto &[word, value] : kActions)
        if (value == action)
            return QString::fromLatin1(word);
    // Empty only for an action missing from kActions.
    return {};
}

bool ParseTrack(const QStringList &args, TrackArguments &t, QString &error) {
    if (args.isEmpty()) {
        error = trackUsage();
        return false;
    }
    bool known = false;
    for (const auto &[word, value] : kActions)
        if (args[0] == QLatin1String(word)) {
            t.action = value;
            known = true;
        }
    if (!known) {
        error =
            QStringLiteral("unknown track command \"%1\"; ").arg(args[0].left(64)) + trackUsage();
        return false;
    }
    // --camera is allowed, and also needed, for every action; the other names depend on the
    // action.
    QStringList allowed = {QStringLiteral("--camera")};
    switch (t.action) {
        case TrackAction::Add:
            allowed << QStringLiteral("--frame") << QStringLiteral("--x") << QStringLiteral("--y")
                    << QStringLiteral("--size") << QStringLiteral("--search");
            break;
        case TrackAction::Run:
            allowed << QStringLiteral("--from") << QStringLiteral("--to");
            break;
        case TrackAction::Export:
        case TrackAction::Clear:
            break;
    }
    QStringList given, paths;
    bool optionsEnded = false;
    // Unlike ReadOptions, a lone "--" ends the options, so a PATH that starts with "--" can follow
    // it. A second "--" becomes a PATH itself.
    for (int i = 1; i < args.size(); ++i) {
        QString option = args[i], value;
        if (optionsEnded || !option.startsWith(QStringLiteral("--")) ||
            option == QStringLiteral("--")) {
            if (option == QStringLiteral("--") && !optionsEnded)
                optionsEnded = true;
            else
                paths << option;
            continue;
        }
        // Otherwise the next argument is the value. It is taken before the name is checked, so
        // "track run --frame 5" is refused for naming --frame, and 5 is consumed with it.
        if (const int eq = option.indexOf(u'='); eq > 2) {
            value = option.mid(eq + 1);
            option = option.left(eq);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            error = QStringLiteral("%1 needs a value; ").arg(option.left(64)) + trackUsage();
            return false;
        }
        if (!allowed.contains(option)) {
            error = QStringLiteral("track %1 takes no option \"%2\"; ")
                        .arg(TrackActionWord(t.action), option.left(64)) +
                    trackUsage();
            return false;
        }
        if (given.contains(option)) {
            error = QStringLiteral("%1 is given twice").arg(option);
            return false;
        }
        given << option;
        // --frame, --from and --to accept the whole 32-bit range; whether those frames lie in the
        // recording is left to the console.
        constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
        constexpr std::int32_t highest = std::numeric_limits<std::int32_t>::max();
        std::optional<double> pixel;
        std::optional<std::int32_t> n;
        if (option == QStringLiteral("--camera")) {
            // When NumberArgument fails, error already holds its reason, and the check after this
            // chain returns false.
            n = NumberArgument(value, option, 1, 4, error);
            t.camera = n.value_or(0);
        } else if (option == QStringLiteral("--frame")) {
            n = NumberArgument(value, option, lowest, highest, error);
            t.frame = n.value_or(0);
        } else if (option == QStringLiteral("--from") || option == QStringLiteral("--to")) {
            n = NumberArgument(value, option, lowest, highest, error);
            (option == QStringLiteral("--from") ? t.from : t.to) = n;
        } else if (option == QStringLiteral("--size") || option == QStringLiteral("--search")) {
            n = NumberArgument(value, option, 1, kLargestBox, error);
            (option == QStringLiteral("--size") ? t.size : t.search) = n;
        } else {
            // Only --x and --y reach this branch, since allowed holds no other name.
            pixel = pixelNumber(value, option, error);
            (option == QStringLiteral("--x") ? t.x : t.y) = pixel.value_or(0);
            if (!pixel)
                return false;
            // The pixel branch has either returned or continued, so the check below sees only the
            // integer options.
            continue;
        }
        if (!n)
            return false;
    }
    const QString action = TrackActionWord(t.action);
    QStringList needed = {QStringLiteral("--camera")};
    if (t.action == TrackAction::Add)
        needed << QStringLiteral("--frame") << QStringLiteral("--x") << QStringLiteral("--y");
    for (const QString &option : needed)
        if (!given.contains(option)) {
            error = QStringLiteral("track %1 needs %2; ").arg(action, option) + trackUsage();
            return false;
        }
    // Export needs exactly one PATH, and the other actions need none. The PATH is checked only for
    // its characters and length.
    if (t.action == TrackAction::Export) {
        if (paths.size() != 1) {
            error = (paths.isEmpty() ? QStringLiteral("track export needs the PATH of the CSV; ")
                                     : QStringLiteral("only one PATH may be given; ")) +
                    trackUsage();
            return false;
        }
        t.path = paths.front();
        if (const QString problem = PathProblem(t.path); !problem.isEmpty()) {
            error = problem;
            return false;
        }
    } else if (!paths.isEmpty()) {
        error = QStringLiteral("track %1 takes no \"%2\"; ").arg(action, paths.front().left(64)) +
                trackUsage();
        return false;
    }
    // Both bounds are optional. When both are given, --from 50 --to 10 is refused, while equal
    // bounds pass.
    if (t.from && t.to && *t.from > *t.to) {
        error = QStringLiteral("--from %1 comes after --to %2").arg(*t.from).arg(*t.to);
        return false;
    }
    return true;
}

}  // namespace remote
