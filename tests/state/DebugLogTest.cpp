/*
 * Tests DebugLog and LogLine. DebugLog appends one line per call to Tarvo.log in the folder that
 * Lumoreg().dbpath names, and returns whether it wrote. LogLine builds that line from the date and
 * time, a colon and the message.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "SettingsFixture.h"
#include "state/DebugLog.h"

using namespace state;

namespace {

TEST(DebugLog, AppendsOneLinePerCallInOrder) {
    testsupport::SettingsStoreFixture fx;
    testsupport::MessageRecorder boxes;
    // Set after the fixture is built, because its constructor resets Lumoreg().
    state::Lumoreg().dbpath = fx.dir.path().toStdString();
    ASSERT_TRUE(state::DebugLog("first"));
    ASSERT_TRUE(state::DebugLog("second"));
    QFile f(fx.dir.filePath("Tarvo.log"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // SkipEmptyParts drops the empty piece after the last newline, so two calls give exactly two
    // lines.
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(" : first"));
    EXPECT_TRUE(lines[1].endsWith(" : second"));
    EXPECT_TRUE(boxes.texts().empty());
}

TEST(DebugLog, LineHasShortDateLongTimeAndNoZone) {
    const QDateTime when(QDate(2026, 3, 4), QTime(13, 5, 9));
    const QString line = state::LogLine(when, "msg");
    EXPECT_TRUE(line.endsWith(" : msg"));
    EXPECT_TRUE(line.contains("05") && line.contains("09")) << line.toStdString();
    // This check only counts when the zone abbreviation is non-empty.
    EXPECT_FALSE(line.contains(QDateTime::currentDateTime().timeZoneAbbreviation()) &&
                 !QDateTime::currentDateTime().timeZoneAbbreviation().isEmpty())
        << line.toStdString();
    EXPECT_TRUE(line.startsWith(QLocale::system().toString(when.date(), QLocale::ShortFormat)));
}

TEST(DebugLog, UnwritableLogShowsOneErrorAndGoesOn) {
    testsupport::SettingsStoreFixture fx;
    testsupport::MessageRecorder boxes;
    state::Lumoreg().dbpath = fx.dir.filePath("no/such/folder").toStdString();
    EXPECT_FALSE(state::DebugLog("a"));
    EXPECT_FALSE(state::DebugLog("b"));
    // Two failed calls give one box: the error is reported once, not per call.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].first, platform::MessageKind::Error);
    // Logging is not switched off: once the folder exists, lines arrive.
    QDir().mkpath(fx.dir.filePath("no/such/folder"));
    EXPECT_TRUE(state::DebugLog("c"));
}

}  // namespace
