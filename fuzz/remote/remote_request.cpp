// Request lines on arbitrary bytes, cut into pieces as a socket delivers
// them. Properties:
//  - reading and parsing never fault; every line gives a request or a
//    reason, never both and never neither;
//  - a request holds only values within its ranges;
//  - the refusal, sent back as a reply line, is one line of JSON that reads
//    back to the same reason;
//  - a line never exceeds the limit, and the reader stops at the first that
//    would.
#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "remote/LineReader.h"
#include "remote/RemoteReply.h"
#include "remote/RemoteRequest.h"

namespace {

void check(bool holds) {
    if (!holds)
        std::abort();
}

void checkRequest(const remote::ParsedRequest &p) {
    using namespace remote;
    check(p.request.has_value() != !p.error.isEmpty());
    if (!p.request) {
        const QByteArray reply = ReplyLine(ErrorObject(p.error), p.id);
        check(reply.endsWith('\n') && reply.count('\n') == 1);
        const QJsonObject back = QJsonDocument::fromJson(reply).object();
        check(back.value("error").toString() == p.error);
        return;
    }
    const Request &r = *p.request;
    switch (r.command) {
        case Command::Select:
            check(r.number >= 1 && r.number <= 4);
            break;
        case Command::Wait:
            check(!r.text.isEmpty() && r.text.size() <= 40);
            check(r.seconds > 0 && r.seconds <= kLongestWaitSeconds && std::isfinite(r.seconds));
            break;
        case Command::Set:
            if (r.setting == Setting::Comment) {
                check(r.text.size() <= kLongestComment && !r.text.contains(u'\n'));
            } else if (r.setting == Setting::ImageTrigger) {
                const ImageTriggerArguments &t = r.imageTrigger;
                check(!t.level || (*t.level >= 1 && *t.level <= 255));
                check(!t.area || (*t.area >= 1 && *t.area <= 100));
                if (t.region)
                    for (const std::int32_t v : *t.region)
                        check(v >= 0);
            } else if (r.setting == Setting::Trigger) {
                check(r.trigger.after.has_value() ==
                      (r.trigger.position == TriggerPosition::Custom));
                check(!r.trigger.after || *r.trigger.after >= 0);
            } else if (r.setting == Setting::Calibration) {
                check(std::isfinite(r.calibration.scale) && r.calibration.scale > 0);
                check(!r.calibration.unit.isEmpty() && !r.calibration.unit.contains(u'\n'));
            } else if (r.setting == Setting::Origin) {
                check(r.origin[0] >= 0 && r.origin[1] >= 0);
            } else if (r.setting == Setting::Segments) {
                check(std::find(kSegmentCounts.begin(), kSegmentCounts.end(), r.number) !=
                      kSegmentCounts.end());
            } else
                check(r.number >= 1);
            break;
        case Command::Segments:
            check(r.number >= 1 && r.number <= 4);
            break;
        case Command::Save:
            check(r.save.camera >= 1 && r.save.camera <= 4);
            check(!r.save.path.isEmpty() && !r.save.path.contains(u'\n') &&
                  !r.save.path.contains(QChar(0)));
            check(!r.save.codec || r.save.type == SaveType::Avi);
            check(!(r.save.from && r.save.to) || *r.save.from <= *r.save.to);
            break;
        default:
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    // The first byte chooses the size of the pieces.
    if (size == 0)
        return 0;
    const std::size_t piece = 1 + data[0] % 64;
    remote::LineReader reader(remote::kMaxRequestBytes);
    for (std::size_t at = 1; at < size; at += piece) {
        const std::size_t n = std::min(piece, size - at);
        if (!reader.Append(QByteArray(reinterpret_cast<const char *>(data + at), qsizetype(n))))
            break;
        while (const auto line = reader.NextLine()) {
            check(line->size() < remote::kMaxRequestBytes);
            checkRequest(remote::ParseRequestLine(*line));
        }
    }
    // The whole input as one line too.
    checkRequest(remote::ParseRequestLine(
        QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1))));
    return 0;
}
