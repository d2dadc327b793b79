// The slider driven through its dispatch interface with host-given texts
// and numbers, then painted. The input's lines are: "type begin end trigger
// current", the block list, the block event list, and a plain event list
// applied after the block mode has been painted. Whatever they hold, the
// current frame stays in the range, the bar paints exactly the marks its
// lists call for, and every tooltip text can be made.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QWidget>

#include "FuzzCheck.h"
#include "common/TextNumbers.h"
#include "control/CadraCtrl.h"
#include "model/TooltipText.h"

using namespace cadra;

namespace {

std::vector<std::string> lines(const std::string &input) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at <= input.size() && out.size() < 4) {
        const size_t end = std::min(input.find('\n', at), input.size());
        out.push_back(input.substr(at, end - at));
        at = end + 1;
    }
    out.resize(4);
    return out;
}

size_t marksOf(const FrameSliderWidget &bar, MarkPicture kind) {
    size_t n = 0;
    for (const auto &m : bar.drawnMarks()) {
        FUZZ_CHECK(m.rect.left <= m.rect.right && m.rect.top <= m.rect.bottom);
        n += m.kind == kind;
    }
    return n;
}

// Paints the bar and checks its marks against the model's lists.
void paintAndCheck(CadraCtrl &control) {
    FrameSliderWidget &bar = *control.window()->slider();
    const FrameSliderModel &model = control.model().slider();
    QImage image(control.window()->size(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&image);
        control.window()->render(&painter);
    }
    FUZZ_CHECK(bar.drawnMarks().size() >= 2);
    FUZZ_CHECK(marksOf(bar, MarkPicture::SubRangeBegin) == 1);
    FUZZ_CHECK(marksOf(bar, MarkPicture::SubRangeEnd) == 1);

    const BlockList &blocks = model.blocks();
    size_t events = 0, blockEnds = 0, triggers = 0;
    if (model.eventMarksEnabled()) {
        for (const EventMark &e : model.events()) {
            if (!model.blockMode()) {
                events += e.frame >= model.rangeBegin() && e.frame <= model.rangeEnd();
            } else {
                const auto pos = blocks.positionOf(e.block, e.frame);
                events += pos && *pos < model.rangeEnd();
            }
        }
        if (model.blockMode())
            for (const LaidBlock &b : blocks.firstBlocksByNumber())
                blockEnds += SaturateInt32(b.end()) < model.rangeEnd();
    }
    if (model.triggerShown()) {
        if (!model.blockMode())
            triggers = 1;
        else
            for (const LaidBlock &b : blocks.firstBlocksByNumber())
                triggers += b.firstFrame <= 0 && b.lastFrame >= 0;
    }
    FUZZ_CHECK(marksOf(bar, MarkPicture::Event) == events);
    FUZZ_CHECK(marksOf(bar, MarkPicture::BlockEnd) == blockEnds);
    FUZZ_CHECK(marksOf(bar, MarkPicture::Trigger) == triggers);

    const TrackbarState &tb = bar.trackbarState();
    for (std::int32_t v :
         {tb.min, tb.max, tb.pos, model.trackbarSubBegin(), model.trackbarSubEnd()})
        FUZZ_CHECK(!TooltipText(model, v).empty());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    StartOffscreenApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const auto line = lines(std::string(reinterpret_cast<const char *>(data), size));
    const auto numbers = SplitRuns(line[0], ' ');
    auto number = [&](size_t i) { return i < numbers.size() ? ReadLeadingInt(numbers[i]) : 0; };

    QWidget host;
    auto *control = new CadraCtrl();
    control->CreateControlWindow(&host)->resize(300, 40);
    control->SetBlockInfo(SaturateInt16(number(0)), line[1].c_str());
    control->SetFrameRange(number(1), number(2));
    control->SetSubRange(number(1), number(2));
    control->SetTrigger(number(3));
    control->SetCurrent(number(4));
    control->SetEventFrameList2(line[2].c_str());

    LONG begin = 0, end = 0, current = 0;
    control->GetRange(&begin, &end);
    control->GetCurrent(&current);
    FUZZ_CHECK(begin <= end && current >= begin && current <= end);
    paintAndCheck(*control);

    control->SetEventFrameList(line[3].c_str());
    FUZZ_CHECK(!control->model().slider().blockMode());
    paintAndCheck(*control);
    control->Release();
    return 0;
}
