#include "LineReader.h"

namespace remote {

LineReader::LineReader(int longestLine) : longest_(longestLine) {}

bool LineReader::Append(const QByteArray &bytes) {
    if (overflowed_)
        return false;
    buffer_.append(bytes);
    checkPartial();
    return !overflowed_;
}

void LineReader::checkPartial() {
    // Every line, its newline counted, must fit; so must the line still
    // arriving. scanned_ is the start of the line being scanned.
    qsizetype at = buffer_.indexOf('\n', scanned_);
    while (at >= 0) {
        if (at - scanned_ + 1 > longest_) {
            overflowed_ = true;
            return;
        }
        scanned_ = at + 1;
        at = buffer_.indexOf('\n', scanned_);
    }
    if (buffer_.size() - scanned_ > longest_)
        overflowed_ = true;
}

std::optional<QByteArray> LineReader::NextLine() {
    for (;;) {
        if (overflowed_)
            return std::nullopt;
        const qsizetype at = buffer_.indexOf('\n', consumed_);
        if (at < 0 || at >= scanned_)
            return std::nullopt;
        QByteArray line = buffer_.mid(consumed_, at - consumed_);
        consumed_ = at + 1;
        // Handed-out bytes are dropped once they are the larger part.
        if (consumed_ > 4096 && consumed_ * 2 > buffer_.size()) {
            buffer_.remove(0, consumed_);
            scanned_ -= consumed_;
            consumed_ = 0;
        }
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            return line;
    }
}

}  // namespace remote
