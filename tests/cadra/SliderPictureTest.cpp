// The painted bar of a representative block list, pixel for pixel against a
// stored picture, and its marks in drawing order. The list mixes what a host
// may send: unsorted and negative block numbers, a number used twice, an
// invalid block, a block dropped for its time, blocks without frame 0, and
// one-frame blocks whose marks overlap on the narrow bar (so the drawing
// order shows in the pixels).
#include <QDir>

#include "WidgetFixture.h"

namespace {

using cadra::MarkPicture;

// Positions: 3 -> 0..49, 1 -> 50..59, 5 invalid, 1 again -> 60..79,
// -2 -> 80..99, 9 dropped (month 13), 12 -> 100..499, 10 -> 500, 8 -> 501,
// 6 -> 502, 4 -> 503..517.
const char *kBlocks =
    "11/3 040101120000 0 0 -20.29/1 040101120000 0 0 0.9/5 040101120000 0 0 5.2"
    "/1 040101120000 0 0 0.19/-2 040101120000 0 0 -5.14/9 041301120000 0 0 0.9"
    "/12 040101120000 0 0 0.399/10 040101120000 0 0 0.0/8 040101120000 0 0 0.0"
    "/6 040101120000 0 0 0.0/4 040101120000 0 0 10.24";
const char *kEvents = "3:0 1:5 1:15 -2:0 12:200 4:12 4:24 7:1 3:29 10:0 6:0";
constexpr std::int32_t kLastPosition = 517;

QString pictureFile() {
    return QStringLiteral(CADRA_TEST_PICTURES) + "/block-list.png";
}

class CadraSliderPicture : public cadratest::ControlOnScreen {
  protected:
    void SetUp() override {
        ControlOnScreen::SetUp();
        ASSERT_TRUE(ctrl->SetBlockInfo(0, kBlocks));
        ctrl->SetFrameRange(0, kLastPosition);
        ctrl->SetSubRange(40, 480);
        ASSERT_TRUE(ctrl->SetTrigger(0));
        ctrl->SetEventFrameList2(kEvents);
    }

    // "kind@left,top,right,bottom" of the marks the last paint drew.
    std::vector<std::string> drawn() const {
        std::vector<std::string> out;
        for (const auto &m : bar->drawnMarks())
            out.push_back(describe(m.kind, m.rect));
        return out;
    }
    // The same for a mark of `kind` centred at trackbar position `pos`.
    std::string centred(MarkPicture kind, std::int32_t pos) const {
        const QImage &pic = kind == MarkPicture::Trigger ? bar->pictures().trigger
                            : kind == MarkPicture::Event ? bar->pictures().event
                                                         : bar->pictures().blockEnd;
        cadra::BarRect r =
            cadra::MarkRect(bar->barLayout(), pos, pic.width(), cadra::MarkAlign::Centred);
        if (kind == MarkPicture::BlockEnd)
            r.bottom = r.top + r.height() / 4;
        return describe(kind, r);
    }
    static std::string describe(MarkPicture kind, const cadra::BarRect &r) {
        return std::to_string(static_cast<int>(kind)) + "@" + std::to_string(r.left) + "," +
               std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom);
    }
};

TEST_F(CadraSliderPicture, MarksOfABlockListInDrawingOrder) {
    picture();
    const auto E = MarkPicture::Event, B = MarkPicture::BlockEnd, T = MarkPicture::Trigger;
    std::vector<std::string> expected;
    expected.push_back(describe(MarkPicture::SubRangeBegin, bar->subBeginMarkRect()));
    expected.push_back(describe(MarkPicture::SubRangeEnd, bar->subEndMarkRect()));
    // Events in list order; those outside their block or at the range end
    // are left out.
    for (std::int32_t pos : {20, 55, 85, 300, 505, 49, 500, 502})
        expected.push_back(centred(E, pos));
    // Block ends by rising block number, the first block of each number; the
    // end of block 4 lies at the range end.
    for (std::int32_t pos : {99, 59, 49, 502, 501, 500, 499})
        expected.push_back(centred(B, pos));
    // A trigger at frame 0 of every block that holds it, by block number.
    for (std::int32_t pos : {85, 50, 20, 502, 501, 500, 100})
        expected.push_back(centred(T, pos));
    EXPECT_EQ(drawn(), expected);
}

TEST_F(CadraSliderPicture, PaintsTheStoredPicture) {
    const QImage actual = picture().convertToFormat(QImage::Format_RGB32);
    const QImage stored = QImage(pictureFile()).convertToFormat(QImage::Format_RGB32);
    int differing = actual.width() * actual.height();
    if (!stored.isNull() && stored.size() == actual.size()) {
        differing = 0;
        for (int y = 0; y < actual.height(); ++y)
            for (int x = 0; x < actual.width(); ++x)
                differing += actual.pixel(x, y) != stored.pixel(x, y);
    }
    if (differing > 0) {
        // Kept for a look next to the stored one.
        const QString saved = QDir::temp().filePath("cadra-block-list-actual.png");
        actual.save(saved);
        ADD_FAILURE() << differing << " pixels differ from " << pictureFile().toStdString()
                      << "; the painted picture is in " << saved.toStdString();
    }
}

}  // namespace
